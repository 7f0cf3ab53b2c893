#pragma once

#include <string_view>

namespace vantrel {

inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kLf = "\n";
inline constexpr std::string_view kCr = "\r";
// Separates the lines of every composed message.
inline constexpr std::string_view kCrLf = "\r\n";

}  // namespace vantrel
