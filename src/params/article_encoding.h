#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/file_encoding.h"
#include "app/utf8.h"

namespace vantrel {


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


// The line end that a save adds to a text that does not end with one: the
// end most of its lines have (CR LF when it has no line end at all, or as
// many CR LF pairs as any other end), and nothing when it already ends with
// a line end.
std::string MissingLineEnd(const std::string& text);

// The text with its charset declarations (a meta charset, or the charset of
// a content type) changed to UTF-8; a document without one gets a meta
// charset after its head tag.
std::string DeclareUtf8(const std::string& html);

}  // namespace vantrel
