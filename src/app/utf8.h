#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The code points of valid UTF-8 text; nothing for any other bytes.
std::optional<std::vector<char32_t>> Utf8CodePoints(const std::string& bytes);
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace vantrel
