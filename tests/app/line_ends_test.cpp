// An edit of a text with mixed line ends (CR LF, LF, lone CR) keeps every
// line's own end; only the lines the user added take the text's main end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/line_ends.h"
#include "params/article_encoding.h"

namespace vantrel {
namespace {

// The bytes of `edited` (lines ending in "\n", as the text pane shows them)
// as a save writes them after reading `original`.
std::string Saved(const std::string& original, const std::string& edited) {
    const TextLines baseline = SplitLines(original);
    const TextLines shown = SplitLines(edited);
    const std::vector<std::string> ends = EndsForEdit(baseline, shown.lines, MainLineEnd(baseline.ends, "\n"));
    std::string out;
    for (std::size_t j = 0; j < shown.lines.size(); ++j) {
        out += shown.lines[j];
        if (j < ends.size()) out += ends[j];
    }
    return out;
}

TEST(LineEnds, AnEditKeepsEachLinesOwnEnd) {
    // Three CR LF lines, an LF line, a lone CR line: CR LF is the main end.
    const std::string mixed = "<html>\r\n<p>one</p>\r\n<p>two</p>\n<p>three</p>\r<p>four</p>\r\n</html>";
    struct Case {
        const char* what;
        std::string edited;
        std::string saved;
    };
    for (const Case& c : {
             Case{"nothing changed", "<html>\n<p>one</p>\n<p>two</p>\n<p>three</p>\n<p>four</p>\n</html>", mixed},
             Case{"one character in the LF line",
                  "<html>\n<p>one</p>\n<p>twos</p>\n<p>three</p>\n<p>four</p>\n</html>",
                  "<html>\r\n<p>one</p>\r\n<p>twos</p>\n<p>three</p>\r<p>four</p>\r\n</html>"},
             Case{"one character in the lone CR line",
                  "<html>\n<p>one</p>\n<p>two</p>\n<p>thre</p>\n<p>four</p>\n</html>",
                  "<html>\r\n<p>one</p>\r\n<p>two</p>\n<p>thre</p>\r<p>four</p>\r\n</html>"},
             Case{"one character in the last line",
                  "<html>\n<p>one</p>\n<p>two</p>\n<p>three</p>\n<p>four</p>\n</html>x",
                  "<html>\r\n<p>one</p>\r\n<p>two</p>\n<p>three</p>\r<p>four</p>\r\n</html>x"},
             Case{"a line added after the LF line",
                  "<html>\n<p>one</p>\n<p>two</p>\nnew\n<p>three</p>\n<p>four</p>\n</html>",
                  "<html>\r\n<p>one</p>\r\n<p>two</p>\nnew\r\n<p>three</p>\r<p>four</p>\r\n</html>"},
             Case{"a line ended after the last", "<html>\n<p>one</p>\n<p>two</p>\n<p>three</p>\n<p>four</p>\n</html>\n",
                  mixed + "\r\n"},
             Case{"the LF line deleted", "<html>\n<p>one</p>\n<p>three</p>\n<p>four</p>\n</html>",
                  "<html>\r\n<p>one</p>\r\n<p>three</p>\r<p>four</p>\r\n</html>"},
             Case{"two lines changed and one added between kept ones",
                  "<html>\n<p>ONE</p>\n<p>TWO</p>\nadded\n<p>three</p>\n<p>four</p>\n</html>",
                  "<html>\r\n<p>ONE</p>\r\n<p>TWO</p>\nadded\r\n<p>three</p>\r<p>four</p>\r\n</html>"},
             Case{"a line split in two", "<html>\n<p>one</p>\n<p>t\nwo</p>\n<p>three</p>\n<p>four</p>\n</html>",
                  "<html>\r\n<p>one</p>\r\n<p>t\nwo</p>\r\n<p>three</p>\r<p>four</p>\r\n</html>"},
             Case{"everything replaced", "a\nb", "a\r\nb"},
         }) {
        EXPECT_EQ(Saved(mixed, c.edited), c.saved) << c.what;
    }
}

TEST(LineEnds, TheMainEndIsTheOneMostLinesHave) {
    struct Case {
        std::string text;
        std::string main;
    };
    for (const Case& c : {Case{"a\r\nb\nc\r\n", "\r\n"}, Case{"a\nb\nc\r\n", "\n"}, Case{"a\rb\rc\n", "\r"},
                          Case{"a\r\nb\n", "\r\n"}, Case{"a\nb\r", "\n"}, Case{"abc", "none"}})
        EXPECT_EQ(MainLineEnd(SplitLines(c.text).ends, "none"), c.main) << c.text;
}

// The line end a save adds to a text without one at its end is the main one.
TEST(LineEnds, ASaveEndsTheTextInItsMainStyle) {
    struct Case {
        std::string text;
        std::string added;
    };
    for (const Case& c : {Case{"a\r\nb", "\r\n"}, Case{"a\nb", "\n"}, Case{"a\rb\rc", "\r"}, Case{"abc", "\r\n"},
                          Case{"a\nb\nc\r\nd", "\n"}, Case{"a\r\n", ""}, Case{"a\r", ""}, Case{"", "\r\n"}})
        EXPECT_EQ(MissingLineEnd(c.text), c.added) << c.text;
}

// A large text replaced by another of the same number of lines keeps its
// ends in order, without a diff of every line against every other.
TEST(LineEnds, ALargePasteKeepsTheEndsInOrder) {
    std::string original, edited, expected;
    for (int i = 0; i < 5000; ++i) {
        const std::string end = i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r";
        original += "old " + std::to_string(i) + end;
        edited += "new " + std::to_string(i) + "\n";
        expected += "new " + std::to_string(i) + end;
    }
    EXPECT_EQ(Saved(original, edited), expected);
}

}  // namespace
}  // namespace vantrel
