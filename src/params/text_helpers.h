#pragma once

#include <string>
#include <string_view>

namespace vantrel {

class Desktop;

// Every occurrence of `find` replaced, left to right, never searching a
// replacement again. Yields to events once per scan step. An empty text gives
// the empty text; an empty `find` gives the text unchanged.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement,
                       Desktop& desktop);

// "&amp;", "&lt;", "&gt;" and "&nbsp;" decoded, in that order, each pass on the
// result of the one before.
std::string HtmlToText(std::string_view text, Desktop& desktop);

}  // namespace vantrel
