/*
 * Fills the table from the marked blocks of an article text. Each block first has its line ends
 * and tabs turned into blanks and its entities decoded; only then is it cut at ";" into segments,
 * and each segment at its first "=" and the comma after that. Decoding has to come first, since
 * the ";" of "&lt;" would otherwise end a segment. LocateValue in value_location.cpp walks the
 * text by the same rules, so a change here needs its counterpart there.
 */
#include "params/problem_parser.h"

#include <string_view>

#include "app/char_constants.h"
#include "params/parameter_table.h"
#include "params/text_helpers.h"
#include "platform/desktop.h"

namespace vantrel {

namespace {

constexpr std::string_view kOpen = "<!computer:>";
constexpr std::string_view kClose = "<!.>";

std::string TrimBlanks(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

void ExamineSegment(std::string_view s, ParameterTable& table, Desktop& desktop) {
    std::size_t p = s.find('=');
    if (p == std::string_view::npos) return;
    // Tested before trimming: "a=" gets the box, but "a= " goes on and writes an empty value, and
    // " =5" is dropped without a box by the empty-name test below.
    if (p == 0 || p + 1 == s.size()) {
        desktop.MsgBox("computer does not understand an assingment ... ", vbOKOnly);
        return;
    }
    std::string name = TrimBlanks(s.substr(0, p));
    if (name.empty()) return;
    // The value ends at the first comma after "=", and later commas stay in the units: "x=21,5,
    // Hz" gives "21" and "5, Hz".
    std::size_t c = s.find(',', p + 1);
    if (c == std::string_view::npos) c = s.size();
    std::string value = TrimBlanks(s.substr(p + 1, c - (p + 1)));
    std::string units;
    // Units only when the comma is not the segment's last character.
    if (c + 1 < s.size()) units = TrimBlanks(s.substr(c + 1));
    table.par_ChangeIfExist_AddIfNot(std::move(name), std::move(value), std::move(units));
}

void SplitBlock(std::string_view block, ParameterTable& table, Desktop& desktop) {
    // Positions are 0-based here; the loop ends as the 1-based rule says: a
    // last stretch after the final ";" is examined only with two or more
    // characters.
    std::size_t start = 0;
    std::size_t end = block.find(';');
    if (end == std::string_view::npos) end = block.size();
    for (;;) {
        desktop.DoEvents();
        ExamineSegment(block.substr(start, end - start), table, desktop);
        start = end + 1;
        // After the last segment start is size + 1; find gives npos there, and the break comes
        // before substr could throw on such a position.
        end = block.find(';', start);
        if (end == std::string_view::npos) end = block.size();
        if (start + 1 >= block.size()) break;
    }
}

}  // namespace

std::string ParseProblem(std::string text, ParameterTable& table, Desktop& desktop) {
    const std::string_view t = text;
    if (t.find(kOpen) == std::string_view::npos) return "empty";
    std::size_t search = 0;
    for (;;) {
        std::size_t open = t.find(kOpen, search);
        if (open == std::string_view::npos) break;
        std::size_t blockStart = open + kOpen.size();
        std::size_t endPos = t.find(kClose, blockStart);
        if (endPos == std::string_view::npos) endPos = t.size();
        std::string block(t.substr(blockStart, endPos - blockStart));
        block = ReplaceAll(std::move(block), std::string(kLf), " ", desktop);
        block = ReplaceAll(std::move(block), std::string(kCr), " ", desktop);
        block = ReplaceAll(std::move(block), std::string(kTab), " ", desktop);
        block = HtmlToText(std::move(block), desktop);
        // Only a block without a single character ends the reading here, leaving later blocks
        // unread; one made of line ends alone has become blanks and goes on.
        if (block.empty()) break;
        SplitBlock(block, table, desktop);
        // 1-based: continue while end + 1 < length, i.e. 0-based end + 2 < size.
        if (endPos + 2 < t.size())
            search = endPos + 1;
        else
            break;
    }
    return "TRUE";
}

}  // namespace vantrel
