/*
 * Checks what becomes of a number typed with a comma, from the parser to the Run button. The first
 * test sends each typed form through the parser, the warning text, the rows of parameters in use
 * and a click on Run, and expects the same words wherever the warning appears. The second tests on
 * its own the rule that tells number-like units from real ones.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "models/model_parameters.h"
#include "params/parameter_table.h"
#include "params/problem_parser.h"
#include "params/text_helpers.h"
#include "platform/quiet_desktop.h"
#include "support/core_window.h"
#include "ui/parameters_in_use.h"
#include "ui/run_button.h"

namespace vantrel {
namespace {

// A decimal comma as a student types it, wherever it stands: the parser reads
// the digits before it as the value and the rest as the units.
TEST(DecimalComma, EveryFormAStudentTypesIsAskedAboutBeforeTheRunAndMarkedInTheParametersInUse) {
    struct Case {
        const char* typed;
        const char* value;
        const char* units;
        const char* words;
    };
    // "21,5 Hz" and "21,5, Hz" leave different units, yet both lead to the same advice, "21.5,
    // Hz".
    for (const Case& k : {
             Case{"21,5", "21", "5", "WG = 21,5 is read as 21 with the units 5. Write 21.5 for the number 21.5."},
             Case{"21,5 Hz", "21", "5 Hz",
                  "WG = 21,5 Hz is read as 21 with the units 5 Hz. Write 21.5, Hz for the number 21.5 with the "
                  "units Hz."},
             Case{"21,5, Hz", "21", "5, Hz",
                  "WG = 21,5, Hz is read as 21 with the units 5, Hz. Write 21.5, Hz for the number 21.5 with the "
                  "units Hz."},
             Case{"0,05", "0", "05", "WG = 0,05 is read as 0 with the units 05. Write 0.05 for the number 0.05."},
             Case{"1,5E-3", "1", "5E-3",
                  "WG = 1,5E-3 is read as 1 with the units 5E-3. Write 1.5E-3 for the number 1.5E-3."},
         }) {
        SCOPED_TRACE(k.typed);
        ParameterTable t;
        QuietDesktop quiet;
        const std::string block = std::string("<!computer:> Model ID = BEATS; WG = ") + k.typed + "; <!.>";
        ParseProblem(block, t, quiet);
        ASSERT_EQ(t.par_ValueOf("WG"), k.value);
        // Entries count from 1 and Model ID comes first, so WG is entry 2.
        EXPECT_TRUE(UnitsLookLikeNumber(t.Units(2)));
        EXPECT_EQ(RunButton::DecimalCommaWarning(t, BeatsParameters()), k.words);

        ArticleTexts articles;
        articles.problem = articles.shown = block;
        const ParametersInUse in = RowsInUse(t, &BeatsParameters(), articles, {});
        // Without this flag the test would pass even if WG had no row.
        bool found = false;
        for (const ParameterRow& row : in.rows) {
            if (row.name != "WG") continue;
            found = true;
            EXPECT_EQ(row.units, k.units);
            EXPECT_EQ(row.marks, std::vector<std::string>{mark::kNumberUnits});
            EXPECT_EQ(row.words, k.words);
        }
        EXPECT_TRUE(found);

        // Asked at Run, with the same words; Cancel leaves the window as it was.
        test::CoreWindow w;
        w.AddModel("beats", "Model ID = BEATS;");
        w.AddProblem("beats", "first", std::string("Model ID = BEATS; WG = ") + k.typed + ";");
        w.Start();
        // Queued because an unanswered question picks Discard or else the last button, which need
        // not be Cancel.
        w.desktop.questionAnswers.push_back("Cancel");
        // Counted after the start, so that only drawing caused by the click would change it.
        const std::size_t drawn = w.mainSurface.Ops().size();
        w.c().cmdRun0.Click();
        ASSERT_EQ(w.desktop.questions.size(), 1u);
        EXPECT_EQ(w.desktop.questions[0].prompt, k.words);
        EXPECT_EQ(w.mainSurface.Ops().size(), drawn);
    }
}

TEST(DecimalComma, UnitsThatAreWordsOrAPointedNumberAreNotTakenForOne) {
    struct Case {
        const char* units;
        bool number;
    };
    // The number must end at a space, a comma or the end of the text: "5 Hz" passes, "5Hz" and
    // "2nd" do not. "5." and "5E" fail for want of digits after the point or the E, and "E-3" for
    // want of digits before it.
    for (const Case& k : {Case{"5", true}, Case{" 250,000 ", true}, Case{"5.5", true}, Case{"5E-3", true},
                          Case{"5e+12", true}, Case{"5, Hz", true}, Case{"5 Hz", true}, Case{"05,", true},
                          Case{"Hz", false}, Case{"", false}, Case{"   ", false}, Case{"5Hz", false},
                          Case{"m/s2", false}, Case{"E-3", false}, Case{"5E", false}, Case{"5.", false},
                          Case{"2nd", false}, Case{"x 5", false}})
        EXPECT_EQ(UnitsLookLikeNumber(k.units), k.number) << "'" << k.units << "'";
}

}  // namespace
}  // namespace vantrel
