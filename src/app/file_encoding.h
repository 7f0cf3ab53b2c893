#pragma once

namespace vantrel {

// How an article file's bytes hold its text. Most articles are 8-bit text
// (UTF-8 or a code page) and are taken byte for byte. UTF-16 and UTF-32
// articles, recognised by their byte order mark, are turned into UTF-8 for
// the text pane and the parser, and written back in their own encoding.
enum class FileEncoding { Bytes, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

}  // namespace vantrel
