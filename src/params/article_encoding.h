#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// How an article file's bytes hold its text. Most articles are 8-bit text
// (UTF-8 or a code page) and are taken byte for byte. UTF-16 and UTF-32
// articles, recognised by their byte order mark, are turned into UTF-8 for
// the text pane and the parser, and written back in their own encoding.
enum class FileEncoding { Bytes, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

struct DecodedArticle {
    std::string text;  // the bytes themselves, or UTF-8 for UTF-16 and UTF-32
    FileEncoding encoding = FileEncoding::Bytes;
    // False when the text pane could not show the text and write it back
    // unchanged (a NUL byte, a broken UTF-16 or UTF-32 sequence); `why`
    // then says what is wrong.
    bool faithful = true;
    std::string why;
};

DecodedArticle DecodeArticleFile(const std::string& bytes);

// The file bytes of a text in the given encoding, with its byte order mark.
// The text of a UTF-16 or UTF-32 article must be valid UTF-8.
std::string EncodeArticleFile(const std::string& text, FileEncoding encoding);

const char* EncodingName(FileEncoding encoding);

bool IsValidUtf8Text(const std::string& bytes);

// The code points of valid UTF-8 text; nothing for any other bytes.
std::optional<std::vector<char32_t>> Utf8CodePoints(const std::string& bytes);
void AppendUtf8(std::string& out, char32_t codePoint);

// The line end that a save adds to a text that does not end with one: the
// text's own style (CR LF when it has CR LF pairs or no line end at all, LF
// otherwise), and nothing when it already ends with a line end.
std::string MissingLineEnd(const std::string& text);

// The text with its charset declarations (a meta charset, or the charset of
// a content type) changed to UTF-8; a document without one gets a meta
// charset after its head tag.
std::string DeclareUtf8(const std::string& html);

}  // namespace vantrel
