#pragma once

#include <string>
#include <string_view>

namespace vantrel {

class Desktop;

// Every occurrence of `find` replaced, left to right, never searching a
// replacement again. Yields to events once per scan step. An empty text gives
// the empty text; an empty `find` gives the text unchanged.
//
// The arguments are taken as copies: a handler that runs during a yield may
// change the string the caller passed (a caption, a location, the text pane).
std::string ReplaceAll(std::string text, std::string find, std::string replacement, Desktop& desktop);

// "&amp;", "&lt;", "&gt;" and "&nbsp;" decoded, in that order, each pass on the
// result of the one before.
std::string HtmlToText(std::string text, Desktop& desktop);

// Units that are a plain number ("5", "250,000", blanks around them) are
// almost always the rest of a number written with a decimal comma.
bool UnitsLookLikeNumber(const std::string& units);

}  // namespace vantrel
