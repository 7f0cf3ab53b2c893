#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "params/parameter_table.h"
#include "params/problem_parser.h"
#include "params/value_location.h"
#include "support/scripted_desktop.h"

namespace vantrel {
namespace {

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
        ASSERT_TRUE(edited) << c.name;
        EXPECT_EQ(*edited, c.edited) << c.name;
        EXPECT_EQ(ValueOf(*edited, c.parameter), c.value) << c.name;
    }
}

TEST(ValueLocation, AValueInABlockWithEntitiesIsFoundButNotEditedInPlace) {
    const std::string text = "<!computer:> title = a &amp; b; WG = 20; <!.>";
    EXPECT_EQ(LocateValue(text, "WG").found, ValueFound::NotInPlace);
    EXPECT_EQ(WithValue(text, "WG", "30"), std::nullopt);
    EXPECT_EQ(LocateValue(text, "WB").found, ValueFound::Nowhere);
}

}  // namespace
}  // namespace vantrel
