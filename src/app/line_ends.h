#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// A text as its lines and the line end after each: "\r\n", "\n" or a lone
// "\r". The last line has none, so `ends` is one shorter than `lines` (a
// text that ends with a line end has an empty last line).
struct TextLines {
    std::vector<std::string> lines;
    std::vector<std::string> ends;
};

TextLines SplitLines(std::string_view text);

// The line end most of the text's lines have; CR LF wins a tie, then LF.
// `none` when the text has no line end at all.
std::string MainLineEnd(const std::vector<std::string>& ends, const std::string& none);

// The line ends for an edited text, given as its lines: a line the edit kept
// or changed keeps the end its line had in `baseline`, and only the lines the
// user added take `mainEnd`. The lines are paired by a line-wise diff: the
// lines kept unchanged first, then, between two of them, the changed lines
// in their order. The result has one end fewer than `edited` has lines.
std::vector<std::string> EndsForEdit(const TextLines& baseline, const std::vector<std::string>& edited,
                                     const std::string& mainEnd);

}  // namespace vantrel
