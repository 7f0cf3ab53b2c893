/*
 * Changes one value in the text of an article and checks the result against the parser that reads
 * such texts. Most cases pass a text, a parameter and a new value to `WithValue`, compare the
 * edited text byte for byte, then run it through `ParseProblem` into a fresh `ParameterTable` to
 * see that the parser finds the value asked for. Further cases cover edits that are refused, with
 * the reason given, and the byte span that `LocateValue` reports. The tables share nothing between
 * cases, so each case stands alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "params/parameter_table.h"
#include "params/problem_parser.h"
#include "params/value_location.h"
#include "support/scripted_desktop.h"

namespace vantrel {
namespace {

// Reads the value back through the real parser, with a desktop and a table of its own, so no
// earlier case can supply the answer.
std::string ValueOf(const std::string& text, const std::string& name) {
    test::ScriptedDesktop quiet;
    ParameterTable t;
    ParseProblem(text, t, quiet);
    return t.par_ValueOf(name);
}

TEST(ValueLocation, AnEditChangesExactlyTheValuesBytesAndTheParserReadsIt) {
    struct Case {
        const char* name;
        std::string text, parameter, value, edited;
    };
    // When a name is assigned twice, the last assignment is the one edited: 30 becomes 35 while 20
    // and the blank before the comma stay. An empty value is filled in straight after the "=",
    // ahead of the blanks there. A name not found is added at the end of the last block; after "WB
    // = 2 ", which has no ";", the added text begins with one.
    for (const Case& c : {
             Case{"the last of two assignments", "<!computer:> WG = 20, Hz; WG = 30 , Hz; <!.>", "WG", "35",
                  "<!computer:> WG = 20, Hz; WG = 35 , Hz; <!.>"},
             Case{"CR LF and a later block", "a\r\n<!computer:>\r\nWG =\r\n 20;\r\n<!.>\r\nb<!computer:> WB = 1; <!.>\r\n",
                  "WG", "2.5", "a\r\n<!computer:>\r\nWG =\r\n 2.5;\r\n<!.>\r\nb<!computer:> WB = 1; <!.>\r\n"},
             Case{"Windows-1252 around it", "caf\xE9 <!computer:> T = \xB5s, \xB0; <!.>\n", "T", "ms",
                  "caf\xE9 <!computer:> T = ms, \xB0; <!.>\n"},
             Case{"UTF-8 value", "<!computer:> title = Caf\xC3\xA9; <!.>", "title", "Th\xC3\xA9", "<!computer:> title = Th\xC3\xA9; <!.>"},
             Case{"an empty value", "<!computer:> WG =  ; WB = 1; <!.>", "WG", "7", "<!computer:> WG =7  ; WB = 1; <!.>"},
             Case{"added to the last block", "<!computer:> WG = 1; <!.> <!computer:> WB = 2; <!.>", "beats_number", "4",
                  "<!computer:> WG = 1; <!.> <!computer:> WB = 2;  beats_number = 4; <!.>"},
             Case{"added after an open last assignment", "<!computer:> WB = 2 <!.>", "WG", "4",
                  "<!computer:> WB = 2 ; WG = 4; <!.>"},
             Case{"added to a text without blocks", "<html></html>\r\n", "WG", "4",
                  "<html></html>\r\n<!computer:> WG = 4; <!.>\r\n"}}) {
        const std::optional<std::string> edited = WithValue(c.text, c.parameter, c.value);
        // Stops the test here on a refusal, because the next lines dereference the optional.
        ASSERT_TRUE(edited) << c.name;
        EXPECT_EQ(*edited, c.edited) << c.name;
        EXPECT_EQ(ValueOf(*edited, c.parameter), c.value) << c.name;
    }
}

using Entries = std::vector<std::tuple<std::string, std::string, std::string>>;

// Every entry the real parser reads from a text, in order, and how many
// assignments it warned of.
Entries Parsed(const std::string& text, int* warnings = nullptr) {
    test::ScriptedDesktop quiet;
    ParameterTable t;
    ParseProblem(text, t, quiet);
    Entries out;
    // Entries in the table are numbered from 1, so the loop includes `Count()` itself.
    for (int k = 1; k <= t.Count(); ++k) out.emplace_back(t.Name(k), t.Value(k), t.Units(k));
    // Each message box the parser raised on the quiet desktop counts as one warning.
    if (warnings) *warnings = static_cast<int>(quiet.boxes.size());
    return out;
}

TEST(ValueLocation, EntitiesEmptyValuesAndSkippedBlocksAreEditedSoThatTheParserReadsExactlyTheValue) {
    struct Case {
        const char* name;
        std::string text, parameter, value, edited;
    };
    // Entities are decoded before assignments are split at ";", "&amp;" first and once. Typing
    // x&amp plainly would give "x&amp;", whose ";" goes into the entity and no longer ends the
    // assignment; written as "x&amp;amp;" it decodes to "x&amp;", that is the value x&amp and its
    // ";". An empty block ends the reading, so a value in a later block counts as absent and is
    // added before the empty one. A cleared value keeps a blank after "=", since "t=;" is not
    // found as an assignment.
    for (const Case& c : {
             Case{"a value written with an entity", "<!computer:> title = AT&amp;T; WG = 20; <!.>", "title", "AT&T Inc",
                  "<!computer:> title = AT&amp;T Inc; WG = 20; <!.>"},
             Case{"another value of a block with entities", "<!computer:> title = AT&amp;T; WG = 20; <!.>", "WG", "30",
                  "<!computer:> title = AT&amp;T; WG = 30; <!.>"},
             Case{"entities around the value stay", "<!computer:> WG =&nbsp;20&nbsp;, Hz; <!.>", "WG", "25",
                  "<!computer:> WG =&nbsp;25&nbsp;, Hz; <!.>"},
             Case{"an entity the parser decodes twice", "<!computer:> test = a &amp;lt; b; <!.>", "test", "a > b",
                  "<!computer:> test = a &gt; b; <!.>"},
             Case{"an ampersand typed where the author wrote none", "<!computer:> title = Labs; <!.>", "title",
                  "R&D", "<!computer:> title = R&D; <!.>"},
             Case{"an ampersand that would take the \";\" after it", "<!computer:> title = Labs; <!.>", "title",
                  "x&amp", "<!computer:> title = x&amp;amp; <!.>"},
             Case{"a block's end marker typed in a value", "<!computer:> title = Labs; <!.>", "title", "x<!.>",
                  "<!computer:> title = x&lt;!.&gt;; <!.>"},
             Case{"a value cleared keeps a blank after \"=\"", "<!computer:> title=Foo; WG = 1; <!.>", "title", "",
                  "<!computer:> title= ; WG = 1; <!.>"},
             Case{"a value cleared at the block's end", "<!computer:>title=Foo<!.>", "title", "",
                  "<!computer:>title= <!.>"},
             Case{"a value cleared with blanks around it", "<!computer:> title = Foo ; <!.>", "title", "",
                  "<!computer:> title =  ; <!.>"},
             Case{"a block after an empty block is not read: added to the last block read",
                  "<!computer:> WG = 1; <!.><!computer:><!.><!computer:> WB = 2; <!.>", "WB", "5",
                  "<!computer:> WG = 1;  WB = 5; <!.><!computer:><!.><!computer:> WB = 2; <!.>"},
             Case{"the first block empty: a block of its own before it",
                  "x <!computer:><!.> <!computer:> WB = 2; <!.>", "WB", "5",
                  "x <!computer:> WB = 5; <!.><!computer:><!.> <!computer:> WB = 2; <!.>"},
             Case{"a block without a closing marker is the last one read",
                  "<!computer:> WG = 1; <!.> <!computer:> WB = 2;", "beats_number", "4",
                  "<!computer:> WG = 1; <!.> <!computer:> WB = 2; beats_number = 4; "},
             Case{"added after an entity the last block ends with", "<!computer:> title = AT&amp;T <!.>", "WG", "4",
                  "<!computer:> title = AT&amp;T ; WG = 4; <!.>"},
             Case{"added after a value that would become an entity", "<!computer:> title = a&amp<!.>", "WG", "4",
                  "<!computer:> title = a&amp ; WG = 4; <!.>"}}) {
        // Starts with a text that is no reason, so the check for "" below proves that a successful
        // edit clears it.
        std::string why = "unchanged";
        const std::optional<std::string> edited = WithValue(c.text, c.parameter, c.value, &why);
        ASSERT_TRUE(edited) << c.name << ": " << why;
        EXPECT_EQ(*edited, c.edited) << c.name;
        EXPECT_EQ(why, "") << c.name;
        // The real parser reads the same entries, but this one's value.
        Entries expected = Parsed(c.text);
        // Builds the expected list from the entries of the unedited text: the parameter's value is
        // replaced and its units kept, or, when the name was not there, a new entry without units
        // goes last.
        bool had = false;
        for (auto& [n, v, u] : expected)
            if (n == c.parameter) v = c.value, had = true;
        if (!had) expected.emplace_back(c.parameter, c.value, "");
        int warnings = -1;
        // Comparing the whole list catches an edit that reads back well itself but swallows,
        // splits or reorders a neighbour.
        EXPECT_EQ(Parsed(*edited, &warnings), expected) << c.name;
        EXPECT_EQ(warnings, 0) << c.name;
    }
}

TEST(ValueLocation, AnEditThatTheParserWouldNotReadBackIsRefusedWithTheReason) {
    struct Case {
        std::string text, value, why;
    };
    // A second assignment follows the edited one, so a value that loses its closing ";" has
    // something to run into.
    const std::string block = "<!computer:> title = Labs; WG = 1; <!.>";
    // "a&lt;b" is refused for the ";" inside its entity. "Labs\t" has a tab at its end, yet the
    // reason given is the one for tabs, not the one for blanks at the ends. For "&lt" the text
    // would be "title = &lt; WG = 1;", which decodes to "title = < WG = 1;", so the title would
    // take in the whole next assignment.
    for (const Case& c : {Case{block, "one; two", "\";\" ends an assignment"},
                          Case{block, "1,5", "\",\" begins the units"},
                          Case{block, "a&lt;b", "\";\" ends an assignment"},
                          Case{block, "two\r\nlines", "line breaks and tabs are read as blanks"},
                          Case{block, " Labs", "blanks at the ends of a value are dropped"},
                          Case{block, "Labs\t", "line breaks and tabs are read as blanks"},
                          // With the ";" after it, "&lt" becomes an entity,
                          // written plainly or as "&amp;lt".
                          Case{block, "&lt", "the article would read it as \"< WG = 1\""}}) {
        std::string why;
        EXPECT_EQ(WithValue(c.text, "title", c.value, &why), std::nullopt) << c.value;
        EXPECT_EQ(why, c.why) << c.value;
    }
}

TEST(ValueLocation, TheValueFoundIsTheOneTheParserReads) {
    struct Case {
        std::string text;
        ValueFound found;
        std::size_t start, length;
        bool entities;
    };
    // Spans count bytes of the raw text, entities undecoded. The opening marker takes 12 bytes and
    // " t = " 5 more, so the first value starts at 17; "a &amp; b" is 9 bytes long, though it
    // reads as 5 characters. The third case finds the 1, because the empty block hides the later
    // 2.
    for (const Case& c : {Case{"<!computer:> t = a &amp; b; <!.>", ValueFound::At, 17, 9, true},
                          Case{"<!computer:> t = 1; t = 2; <!.>", ValueFound::At, 24, 1, false},
                          Case{"<!computer:> t = 1; <!.><!computer:><!.><!computer:> t = 2; <!.>", ValueFound::At, 17,
                               1, false},
                          Case{"<!computer:><!.><!computer:> t = 2; <!.>", ValueFound::Nowhere, 0, 0, false},
                          Case{"<!computer:> t=; u = 1; <!.>", ValueFound::Nowhere, 0, 0, false}}) {
        const ValueLocation at = LocateValue(c.text, "t");
        EXPECT_EQ(at.found, c.found) << c.text;
        // A value found nowhere has start and length 0, so `found` must be looked at before the
        // span is used.
        EXPECT_EQ(at.span.start, c.start) << c.text;
        EXPECT_EQ(at.span.length, c.length) << c.text;
        EXPECT_EQ(at.entities, c.entities) << c.text;
    }
}

}  // namespace
}  // namespace vantrel
