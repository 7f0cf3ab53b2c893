/*
 * Feeds small comma-separated tables to TabSeparated in two pieces, and compares the text gathered
 * from its callback with the expected tab-separated one.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "graphs/tab_separated.h"

namespace vantrel {
namespace {

struct Case {
    const char* name;
    std::string csv;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class TabSeparatedTest : public ::testing::TestWithParam<Case> {};

// The text is the same however the table is cut into pieces, also where a
// cut falls between the two quotes of a doubled one or between CR and LF.
TEST_P(TabSeparatedTest, IsTheSameForEveryCutOfTheTable) {
    const Case& c = GetParam();
    // The size itself is a cut too: "x" in its quotes, 3 characters, is cut at 0, 1, 2 and 3, the
    // first and last leaving one piece empty. The empty table still gets one round.
    for (std::size_t cut = 0; cut <= c.csv.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::string out;
        TabSeparated text([&](std::string_view piece) { out.append(piece); });
        text.Feed(std::string_view(c.csv).substr(0, cut));
        text.Feed(std::string_view(c.csv).substr(cut));
        // Only the end of the input settles that the last CR of a\rb\r begins no CR LF, so the
        // comparison comes after this.
        text.Finish();
        EXPECT_EQ(out, c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TabSeparatedTest,
    ::testing::Values(Case{"plain rows", "node,G (S/m)\r\n0,0.002\r\n", "node\tG (S/m)\n0\t0.002\n"},
                      Case{"a quoted comma", "\"a,b\",1\r\n", "a,b\t1\n"},
                      Case{"a doubled quote", "\"say \"\"hi\"\"\",2\r\n", "say \"hi\"\t2\n"},
                      Case{"a tab inside quotes", "\"a\tb\",3\r\n", "a b\t3\n"},
                      Case{"a line break inside quotes", "\"a\r\nb\",4\r\n", "a\r\nb\t4\n"},
                      Case{"a lone CR", "a\rb\r", "a\rb\r"},
                      Case{"a quote at the end", "\"x\"", "x"},
                      Case{"nothing", "", ""}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        // GoogleTest takes no spaces in a parameter's name: "a lone CR" becomes a_lone_CR.
        for (const char ch : std::string(info.param.name)) name += ch == ' ' ? '_' : ch;
        return name;
    });

}  // namespace
}  // namespace vantrel
