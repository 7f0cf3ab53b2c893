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

// Units that are a plain number ("5", "250,000", "5E-3", blanks around them),
// or that begin with digits followed by a comma or a blank ("5, Hz" of
// "21,5, Hz", "5 Hz" of "21,5 Hz"), are almost always the rest of a number
// written with a decimal comma.
bool UnitsLookLikeNumber(const std::string& units);

// What a decimal comma made of a value, and what to write instead:
// "WG = 1,5 is read as 1 with the units 5. Write 1.5 for the number 1.5." or,
// where words follow the digits, "WG = 21,5, Hz is read as 21 with the units
// 5, Hz. Write 21.5, Hz for the number 21.5 with the units Hz."
std::string DecimalCommaWords(const std::string& name, const std::string& value, const std::string& units);

}  // namespace vantrel
