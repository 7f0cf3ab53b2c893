#pragma once

#include <optional>
#include <string>

namespace vantrel {

// Windows-1252, the code page of articles that are not UTF-8. The five bytes
// the code page leaves free (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the
// control characters of the same number, so that every byte has a character
// and back.
char32_t Windows1252Char(unsigned char byte);
// The byte of a character, or -1 when the code page has none.
int Windows1252Byte(char32_t c);

// Windows-1252 bytes as UTF-8.
std::string Windows1252ToUtf8(const std::string& bytes);
// UTF-8 text as Windows-1252 bytes; nothing when the text is not valid UTF-8
// or holds a character the code page lacks.
std::optional<std::string> Utf8ToWindows1252(const std::string& text);

}  // namespace vantrel
