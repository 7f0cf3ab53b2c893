#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "params/text_helpers.h"
#include "support/scripted_desktop.h"

namespace vantrel {
namespace {

using test::ScriptedDesktop;

TEST(ReplaceAll, ReplacesLeftToRightWithoutSearchingReplacementsAgain) {
    struct Case {
        std::string text, find, replacement, result;
        long yields;  // one per scan step
    };
    const std::vector<Case> cases{
        {"", "_", " ", "", 0},
        {"", "", "x", "", 0},
        {"two_bodies_in_space", "_", " ", "two bodies in space", 4},
        {"BEATS", "_", " ", "BEATS", 1},
        {"beats_", "_", " ", "beats ", 1},  // ends with the find text
        {"_", "_", "--", "--", 1},
        {"__", "_", "", "", 2},
        {"aaa", "aa", "b", "ba", 2},  // no overlapping matches
        {"aaaa", "aa", "b", "bb", 2},
        {"ab", "a", "aa", "aab", 2},  // the replacement is not searched again
        {"&amp;amp;", "&amp;", "&", "&amp;", 2},
        {"aAa", "a", "x", "xAx", 2},  // case-sensitive
        {"line\r\nnext\r\n", "\n", " ", "line\r next\r ", 2},
        {"abc", "abcd", "x", "abc", 1},  // find longer than the text
        {"abc", "", "x", "abc", 0},      // an empty find leaves the text
    };
    for (const Case& c : cases) {
        ScriptedDesktop desktop;
        EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement, desktop), c.result)
            << '"' << c.text << "\" / \"" << c.find << '"';
        EXPECT_EQ(desktop.yields, c.yields) << '"' << c.text << "\" / \"" << c.find << '"';
    }
}

TEST(ReplaceAll, WorksOnTheTextAsItWasWhenCalled) {
    // A caption built from a location that a handler changes during a yield.
    std::string folder = "one_dimentional_conductivity";
    ScriptedDesktop desktop;
    desktop.onEveryYield = [&](long) {
        folder.assign(500, '_');
        folder.shrink_to_fit();
    };
    EXPECT_EQ(ReplaceAll(folder, "_", " ", desktop), "one dimentional conductivity");
}

TEST(HtmlToText, DecodesTheFourEntitiesInOrder) {
    struct Case {
        std::string text, result;
    };
    const std::vector<Case> cases{
        {"a &amp; b", "a & b"},
        {"&lt;b&gt;", "<b>"},
        {"&nbsp;5&nbsp;", " 5 "},
        {"&amp;lt;", "<"},  // "&amp;" first makes "&lt;", which is decoded next
        {"&amp;gt;", ">"},
        {"&amp;nbsp;", " "},
        {"&amp;amp;", "&amp;"},  // one pass of "&amp;" only
        {"&lt;amp;", "<amp;"},
        {"&AMP; &quot; &#60;", "&AMP; &quot; &#60;"},
        {"", ""},
    };
    for (const Case& c : cases) {
        ScriptedDesktop desktop;
        EXPECT_EQ(HtmlToText(c.text, desktop), c.result) << c.text;
    }
}

TEST(HtmlToText, YieldsInEachOfItsFourPasses) {
    ScriptedDesktop desktop;
    HtmlToText("plain", desktop);
    EXPECT_EQ(desktop.yields, 4);
}

}  // namespace
}  // namespace vantrel
