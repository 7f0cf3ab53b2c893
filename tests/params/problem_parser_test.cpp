/*
 * Checks ParseProblem, which copies assignments of the form name = value, units from the marked
 * blocks of an article text into a ParameterTable. Blocks are taken in text order; each is cleaned
 * of line breaks, tabs and entities, cut at semicolons and applied segment by segment. The parser
 * yields to the desktop between steps, so other handlers may run and change the table or the
 * source text meanwhile. A scripted desktop counts those yields, runs hooks during them and
 * records the boxes shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "params/parameter_table.h"
#include "params/problem_parser.h"
#include "platform/app_error.h"
#include "support/scripted_desktop.h"
#include "support/table_entries.h"

namespace vantrel {
namespace {

using test::Entries;
using test::Entry;
using test::ScriptedDesktop;

// Compared whole with the box prompt, so the parser's wording and this text have to change
// together.
const std::string kNotUnderstood = "computer does not understand an assingment ... ";

struct ParseCase {
    const char* what;
    std::string text;
    // Order matters: an overwritten name keeps its first position, and new names go to the end.
    std::vector<Entry> entries;  // the table afterwards, starting empty
    int boxes = 0;               // "computer does not understand" boxes
};

TEST(ParseProblem, ReadsAssignmentsOfEveryBlock) {
    // Decoding has to come before the cut at semicolons, because each entity ends in one. The
    // ampersand is decoded first, so an escaped lt entity is decoded twice and ends as a less-than
    // sign. CR and LF become one blank each, which is why 2 and 3 end up two blanks apart. The
    // test for = at either end looks at the untrimmed segment: "c=" gets a box, while "b= " passes
    // as an empty value.
    const std::vector<ParseCase> cases{
        {"name = value, units",
         "<p>Prose</p><!computer:>speed = 12.5, m/s; Model ID = BEATS;<!.><p>more</p>",
         {{"speed", "12.5", "m/s"}, {"Model ID", "BEATS", ""}}},
        {"blanks trimmed at both ends only",
         "<!computer:>   time  step   =   1 0  ,   s  e  c   ;<!.>",
         {{"time  step", "1 0", "s  e  c"}}},
        {"units keep further commas", "<!computer:>g = 9.81, m, s-2 ,kg;<!.>", {{"g", "9.81", "m, s-2 ,kg"}}},
        {"a lone comma gives empty units",
         "<!computer:>a = 5,;b = 6 ,  ;<!.>",
         {{"a", "5", ""}, {"b", "6", ""}}},
        {"an empty value",
         "<!computer:>title = , text; note =  ;<!.>",
         {{"title", "", "text"}, {"note", "", ""}}},
        {"the first = splits, the first comma after it ends the value",
         "<!computer:>x,y = a = b, c = d, e;<!.>",
         {{"x,y", "a = b", "c = d, e"}}},
        {"segments without = are ignored",
         "<!computer:>Just prose here; ;;a=1;more prose, really;<!.>",
         {{"a", "1", ""}}},
        {"a blank name is skipped silently", "<!computer:>   = 5; a=1;<!.>", {{"a", "1", ""}}},
        {"blocks in text order, later values overwrite",
         "<!computer:>a=1; b=2;<!.> prose a=9; <!computer:>a=3; c=4;<!.>",
         {{"a", "3", ""}, {"b", "2", ""}, {"c", "4", ""}}},
        {"a block ends at the first closing marker",
         "<!computer:>a=1;<!.> b=2; <!.> <!computer:>c=3<!.>",
         {{"a", "1", ""}, {"c", "3", ""}}},
        {"an unclosed block runs to the end of the text",
         "<!computer:>a=1; b=2 <!computer:> c=3, m",
         {{"a", "1", ""}, {"b", "2 <!computer:> c=3", "m"}}},
        {"markers are case-sensitive",
         "<!computer:>a=1;<!.><!COMPUTER:>b=2;<!.><!computer:>c=3<!.>",
         {{"a", "1", ""}, {"c", "3", ""}}},
        {"line breaks and tabs become blanks",
         "<!computer:>\r\na\t=\t1,\tm\r\n;\nb = 2\r\n3, s;<!.>",
         {{"a", "1", "m"}, {"b", "2  3", "s"}}},
        {"entities decoded, &nbsp; trimmed with the blanks",
         "<!computer:>cmp = &amp;lt;b&gt;; amp = 1 &amp; 2; pad=&nbsp;5&nbsp;,&nbsp;m&nbsp;;<!.>",
         {{"cmp", "<b>", ""}, {"amp", "1 & 2", ""}, {"pad", "5", "m"}}},
        {"a tag inside a block is plain text",
         "<!computer:><b>name</b> = <i>1</i>;<!.>",
         {{"<b>name</b>", "<i>1</i>", ""}}},
        {"= first or last: one box per segment, the rest applied",
         "<!computer:>a=1;=2; b= ; c=;=; d=4<!.>",
         {{"a", "1", ""}, {"b", "", ""}, {"d", "4", ""}},
         3},
        {"the last stretch is examined from two characters",
         "<!computer:>a=1;b=2<!.><!computer:>c=3;=x<!.>",
         {{"a", "1", ""}, {"b", "2", ""}, {"c", "3", ""}},
         1},
        {"a single character after the last ; is not examined", "<!computer:>a=1;=<!.>", {{"a", "1", ""}}},
        {"a block of only blanks and line breaks: scanning goes on",
         "<!computer:> \r\n\t \n<!.><!computer:>a=1<!.>",
         {{"a", "1", ""}}},
        {"adjacent markers end the scan",
         "<!computer:>a=1<!.><!computer:><!.><!computer:>b=2<!.>",
         {{"a", "1", ""}}},
        {"the same name twice in one block: one entry, the last value",
         "<!computer:>a=1, m; a=2;<!.>",
         {{"a", "2", ""}}},
    };
    for (const ParseCase& c : cases) {
        // A new table and desktop for each row, so entries and boxes cannot carry over.
        ParameterTable t;
        ScriptedDesktop desktop;
        EXPECT_EQ(ParseProblem(c.text, t, desktop), "TRUE") << c.what;
        EXPECT_EQ(Entries(t), c.entries) << c.what;
        // The parentheses pick the constructor that repeats a text: boxes = 3 expects three equal
        // prompts, 0 expects none.
        EXPECT_EQ(desktop.Prompts(), std::vector<std::string>(c.boxes, kNotUnderstood)) << c.what;
        for (const auto& box : desktop.boxes) EXPECT_EQ(box.style, vbOKOnly) << c.what;
    }
}

TEST(ParseProblem, ALineBreakInsideAValueFailsANumericRead) {
    ParameterTable t;
    ScriptedDesktop desktop;
    ParseProblem("<!computer:>length = 1\r\n0, m;<!.>", t, desktop);
    // CR and LF each leave a blank, so the value has two blanks inside. The numeric read must
    // refuse it instead of taking 1 or 10.
    EXPECT_EQ(t.par_ValueOf("length"), "1  0");
    try {
        t.par_DValueOf("length");
        ADD_FAILURE() << "read as a number";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), err::kTypeMismatch);
    }
}

TEST(ParseProblem, TextWithoutOpeningMarkerIsEmptyAndLeavesTheTable) {
    for (const std::string text :
         {"", "<html>a = 1; b = 2;</html>", "<!COMPUTER:>a=1;<!.>", "<!computer>a=1;<!.>", "a=1;<!.>"}) {
        ParameterTable t;
        // The table holds a = 0 beforehand, so a text parsed by mistake would show as a changed or
        // added entry.
        t.par_Add("a", "0", "m");
        ScriptedDesktop desktop;
        EXPECT_EQ(ParseProblem(text, t, desktop), "empty") << text;
        EXPECT_EQ(Entries(t), (std::vector<Entry>{{"a", "0", "m"}})) << text;
        // No yield at all: the result is settled before any replacement or segment step.
        EXPECT_EQ(desktop.yields, 0) << text;
        EXPECT_TRUE(desktop.boxes.empty()) << text;
    }
}

TEST(ParseProblem, ResultIsTrueWheneverAnOpeningMarkerOccurs) {
    // TRUE tells only that an opening marker was found. These texts store nothing, yet they must
    // not be reported as empty.
    for (const std::string text :
         {"<!computer:>", "<!computer:><!.>", "<!computer:>=;=;=<!.>", "<!computer:>prose only<!.>"}) {
        ParameterTable t;
        ScriptedDesktop desktop;
        EXPECT_EQ(ParseProblem(text, t, desktop), "TRUE") << text;
        EXPECT_EQ(t.Count(), 0) << text;
    }
}

TEST(ParseProblem, OverwritesEntriesItFindsAndAppendsTheRest) {
    // The model article first, then the problem article over it.
    ParameterTable t;
    ScriptedDesktop desktop;
    ParseProblem("<!computer:>Model ID = BEATS; N = 100; WG = 1.0, rad/s;<!.>", t, desktop);
    ParseProblem("<!computer:>WG = 1.1, 1/s; title = Detuned;<!.>", t, desktop);
    // WG stays third while both its value and its units are replaced. The names that the second
    // text leaves out keep their values, and title goes to the end.
    EXPECT_EQ(
        Entries(t),
        (std::vector<Entry>{
            {"Model ID", "BEATS", ""}, {"N", "100", ""}, {"WG", "1.1", "1/s"}, {"title", "Detuned", ""}}));
}

TEST(ParseProblem, SetsEveryDuplicateAndEmptyValuedEntries) {
    ParameterTable t;
    // The duplicates are made with par_Add, because parsing a repeated name overwrites the entry
    // instead of adding a second one.
    t.par_Add("a", "1", "");
    t.par_Add("blank", "", "");
    t.par_Add("a", "2", "");
    ScriptedDesktop desktop;
    ParseProblem("<!computer:>a = 5, m; blank = 6;<!.>", t, desktop);
    // The entry named blank is changed in place: an empty value reads as one blank, which still
    // counts as present.
    EXPECT_EQ(Entries(t), (std::vector<Entry>{{"a", "5", "m"}, {"blank", "6", ""}, {"a", "5", "m"}}));
}

TEST(ParseProblem, ParsingTheSameTextTwiceWritesTheValuesAgain) {
    const std::string text = "<!computer:>a = 1, m; b = 2;<!.><!computer:>c = 3<!.>";
    ParameterTable t;
    ScriptedDesktop desktop;
    ParseProblem(text, t, desktop);
    const std::vector<Entry> once = Entries(t);
    // Without this change, a second parse that skipped known names would pass the comparison too.
    t.par_Set("a", "changed", "");
    ParseProblem(text, t, desktop);
    EXPECT_EQ(t.Count(), 3);
    EXPECT_EQ(Entries(t), once);
}

// Yields: one per scan step of each of the seven replacements of a block
// (LF, CR, tab, then the four entities), one per segment examined.
TEST(ParseProblem, YieldsOncePerSegmentAndPerReplacementStep) {
    struct Case {
        const char* what;
        std::string text;
        long yields;
    };
    // A replacement takes one step per match and one more for what follows the last match, unless
    // the text ends there. In the line breaks row, two LF with nothing behind them take 2 steps
    // and two CR with a rest take 3. With 1 for the tab, 4 for the entities and 3 segments, that
    // makes 13.
    const std::vector<Case> cases{
        // 7 replacements of one step each; segments "a=1" and "b=2".
        {"two segments", "<!computer:>a=1;b=2<!.>", 7 + 2},
        // LF: 2 steps (ends with LF); CR: 3; tab, entities: 1 each; segments
        // "a=1", "  b=2" and "  ".
        {"line breaks", "<!computer:>a=1;\r\nb=2;\r\n<!.>", 2 + 3 + 1 + 4 + 3},
        // &amp;: 2 steps; &lt;: 2; &gt;: 1; &nbsp;: 1 (at the end); one segment.
        {"entities", "<!computer:>a=&amp;lt;&nbsp;<!.>", 3 + 2 + 2 + 1 + 1 + 1},
        {"a blank block still has its segment", "<!computer:>   <!.>", 7 + 1},
        // LF: one step (the text is the LF); the blank that remains: 6 more.
        {"a block of one line feed", "<!computer:>\n<!.>", 7 + 1},
        {"two blocks", "<!computer:>a=1<!.>x<!computer:>b=2<!.>", 8 + 8},
        {"adjacent markers", "<!computer:><!.><!computer:>a=1<!.>", 0},
        {"a boxed segment yields like the others", "<!computer:>=1;b=2;c=<!.>", 7 + 3},
        // The single character after the last ";" is no segment.
        {"one character after the last ;", "<!computer:>a=1;x<!.>", 7 + 1},
        {"no marker", "a=1;b=2", 0},
    };
    for (const Case& c : cases) {
        ParameterTable t;
        ScriptedDesktop desktop;
        ParseProblem(c.text, t, desktop);
        EXPECT_EQ(desktop.yields, c.yields) << c.what;
    }
}

TEST(ParseProblem, HandlersDuringAYieldSeeEarlierSegmentsApplied) {
    ParameterTable t;
    ScriptedDesktop desktop;
    std::vector<std::string> seen;  // the value of "b" at each segment's yield
    desktop.onEveryYield = [&](long n) {
        // The first 7 yields belong to the replacements, so yield 8 is that of the first segment.
        if (n > 7) seen.push_back(t.par_ValueOf("a") + "|" + t.par_ValueOf("b"));
    };
    ParseProblem("<!computer:>a=1;b=2;c=3<!.>", t, desktop);
    // Each yield comes before its segment is applied: nothing is set at a, a is set at b, and both
    // are set at c.
    EXPECT_EQ(seen, (std::vector<std::string>{"|", "1|", "1|2"}));
}

TEST(ParseProblem, ReadsTheTextAsItWasWhenCalled) {
    // The caller passes the text pane's text; a handler during a yield may
    // replace it. The parse goes on with the text it was given.
    std::string pane = "<!computer:>a=1;b=2;c=3;d=4<!.>" + std::string(2000, ' ');
    ParameterTable t;
    ScriptedDesktop desktop;
    // The blanks behind the block make the string long enough to need heap storage. Assigning one
    // character and shrinking may release that storage at the first yield, so a parser still
    // reading through a reference would find x or freed memory.
    desktop.onEveryYield = [&](long) {
        pane.assign("x");
        pane.shrink_to_fit();
    };
    EXPECT_EQ(ParseProblem(pane, t, desktop), "TRUE");
    EXPECT_EQ(Entries(t),
              (std::vector<Entry>{{"a", "1", ""}, {"b", "2", ""}, {"c", "3", ""}, {"d", "4", ""}}));
}

TEST(ParseProblem, AHandlerMayClearTheTableMidParse) {
    ParameterTable t;
    ScriptedDesktop desktop;
    desktop.onEveryYield = [&](long n) {
        // Yields 1 to 7 are replacements and 8 precedes a=1, so 9 falls between a=1 and b=2.
        if (n == 9) t.par_Clear();  // the yield before the second segment
    };
    ParseProblem("<!computer:>a=1;b=2;c=3<!.>", t, desktop);
    // Only a is lost. The parser must look names up afresh after each yield, since a position
    // remembered from before the clear would no longer be valid.
    EXPECT_EQ(Entries(t), (std::vector<Entry>{{"b", "2", ""}, {"c", "3", ""}}));
}

}  // namespace
}  // namespace vantrel
