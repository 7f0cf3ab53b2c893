// A failed read told in plain words, with the parameter's name and the text
// read, in the status line and in the parameters window's row; the model's
// own message box keeps its text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/char_constants.h"
#include "models/model_context.h"
#include "models/model_parameters.h"
#include "models/model_registry.h"
#include "models/model_window.h"
#include "platform/app_error.h"
#include "platform/desktop.h"
#include "run/run_control.h"
#include "ui/parameters_in_use.h"

namespace vantrel {
namespace {

using test::ModelWindow;
using test::Parameters;

// Held as a std::string so that a literal can be joined to it with +, which two plain literals do
// not allow.
const std::string crlf(kCrLf);

// A full set of values that Beats can run with; each case below spoils or removes a single one, so
// the failure can come only from that parameter.
const Parameters kBeats{{"Model ID", "BEATS"},      {"fist_graph_position", "2000"}, {"graph_width", "1000"},
                        {"graph_hight", "2000"},    {"y_min", "-2"},                 {"y_max", "2"},
                        {"graph_distance", "2200"}, {"graph_color", "65535"},        {"horizontal_nodes", "1000"},
                        {"WG", "100"},              {"WB", "110"},                   {"beats_number", "2"}};

// Also a full set, kept short: t_max is ten times tau.
const Parameters kTwoBodies{{"Model ID", "TWO BODIES IN SPACE"}, {"G", "6.67e-11"}, {"Earth_Sun_Distance", "1.496e11"},
                            {"MSun", "1.989e30"},  {"MEarth", "6e24"},    {"tau", "86400"},
                            {"m", "6e24"},         {"x", "1.496e11"},     {"y", "0"},
                            {"z", "0"},            {"Vx", "0"},           {"Vy", "29780"},
                            {"Vz", "0"},           {"t_max", "864000"},   {"x_center", "6000"},
                            {"y_center", "4000"},  {"scale_r", "3000"},   {"sun_color", "65535"}};

// The list is taken by value, so the shared constants stay as they are. A name that is not in the
// list changes nothing, and the case would then run on good values.
Parameters With(Parameters p, const std::string& name, const std::string& value) {
    for (auto& [n, v] : p)
        if (n == name) v = value;
    return p;
}

TEST(PlainWords, AFailedReadIsToldWithTheNameAndTheTextReadWhileTheMessageBoxKeepsItsText) {
    struct Case {
        Parameters parameters;
        const char* name;  // of the parameter whose row tells it
        std::string status;
        std::string box;  // the model's message, as it was
    };
    // The text stops just after the opening quote, and each case adds the type it expects:
    // mismatch + "Long\" " ends in type "Long".
    const std::string mismatch = "13 Type mismatch" + crlf + "exception when reading and converting to type \"";
    // The cases cover text that is no number, values on either side of the limits 10 and 100000, a
    // number too large for 32 bits, a blank inside a number, and an absent parameter. The last
    // shows how the two texts differ: the box still speaks of a type mismatch while the status
    // line says the value is missing.
    for (const Case& k : {
             Case{With(kTwoBodies, "Vy", "33ooo"), "Vy", "Vy = 33ooo is not a number.",
                  "Unknown event entered ... " + crlf + mismatch + "Double\" " + crlf + "Vy ... " + crlf +
                      "possibly from user input ... "},
             Case{With(kBeats, "horizontal_nodes", "5"), "horizontal_nodes", "horizontal_nodes = 5 is below 10.",
                  "horizontal_nodes are out of range: 5"},
             Case{With(kBeats, "horizontal_nodes", "200000"), "horizontal_nodes",
                  "horizontal_nodes = 200000 is above 100000.", "horizontal_nodes are out of range: 200000"},
             Case{With(kBeats, "beats_number", "1e12"), "beats_number",
                  "beats_number = 1e12 is out of range: it must lie between -2147483648 and 2147483647.",
                  "Exception in Beats ... " + crlf + "6 Overflow" + crlf +
                      "exception when reading and converting to type \"Long\" " + crlf + "beats_number ... " + crlf +
                      "possibly from user input ... " + crlf + "Beginning Beats ... "},
             Case{With(kBeats, "graph_hight", "2 000"), "graph_hight", "graph_hight = 2 000 is not a number.",
                  "Exception in Beats ... " + crlf + mismatch + "Long\" " + crlf + "graph_hight ... " + crlf +
                      "possibly from user input ... " + crlf},
             Case{test::Without(kBeats, "WB"), "WB", "WB is missing.",
                  "Exception in Beats ... " + crlf + mismatch + "Double\" " + crlf + "WB ... " + crlf +
                      "possibly from user input ... " + crlf + "Beginning Beats ... "},
         }) {
        SCOPED_TRACE(k.status);
        ModelWindow w(k.parameters);
        w.Run();
        EXPECT_EQ(w.c().lblRunStatus.Caption(), k.status);
        // ModelWindow empties the boxes after starting, so the one counted here comes from the
        // run.
        ASSERT_EQ(w.desktop.boxes.size(), 1u);
        EXPECT_EQ(w.desktop.boxes[0].prompt, k.box);

        const std::string id = w.params().par_ValueOf("Model ID");
        // Any id other than BEATS is taken for two bodies, so a case for a third model needs its
        // own branch here.
        const std::vector<ParameterDeclaration>& declared =
            id == "BEATS" ? BeatsParameters() : TwoBodiesParameters();
        // The rows are built from the table and the declarations without being handed the status
        // line, so the comparison below shows that both places word the failure alike.
        const ParametersInUse in = RowsInUse(w.params(), &declared, {}, {});
        bool found = false;
        for (const ParameterRow& row : in.rows) {
            if (row.name != k.name) continue;
            found = true;
            EXPECT_EQ(row.words, k.status);
            EXPECT_FALSE(row.marks.empty());
        }
        // Without this check, a list lacking the row would pass with nothing compared. It matters
        // most for WB, which must have a row although the table holds no value for it.
        EXPECT_TRUE(found);
    }
}

TEST(PlainWords, ARunWhoseValuesGrowPastTheNumbersRangeEndsAtItsStepInPlainWords) {
    // A model that fails in its arithmetic at its fourth step, as the
    // models do: it notes the failure and shows its message.
    ModelWindow w(kBeats);
    w.window->Models().Add("GROWING", [](ModelContext& c) {
        try {
            for (int step = 0; step < 10; ++step) {
                if (c.run.Exit_Suspend_Step_Stop()) return;
                // The throw comes after the fourth call of Exit_Suspend_Step_Stop, as step counts
                // from 0; that is why the status line says step 4.
                if (step == 3) throw AppError(err::kOverflow, "Overflow");
            }
        } catch (const AppError& e) {
            // The status line takes its words from the failure noted here, not from the text of
            // the box.
            c.run.NoteFailure(e);
            c.desktop.MsgBox("6 Overflow");
        }
    });
    // The run picks its model by this value, so it is changed after the model is added and before
    // Run.
    w.Set("Model ID", "GROWING");
    w.Run();
    EXPECT_EQ(w.c().lblRunStatus.Caption(), "Ended at step 4: the values grew past what a number can hold (Overflow).");

    // Before the first step, as in Beats with frequencies past the range.
    ModelWindow beats(With(With(kBeats, "WG", "1e308"), "WB", "-1e308"));
    beats.Run();
    EXPECT_EQ(beats.c().lblRunStatus.Caption(),
              "Ended before its first step: the values grew past what a number can hold (Overflow).");
    // A failure that is neither a read nor the arithmetic keeps its first line.
    ModelWindow other(kBeats);
    // This model never asks Exit_Suspend_Step_Stop, so no step is counted before it fails. It
    // shows no box either, which leaves NoteFailure as the source of the status text.
    other.window->Models().Add("FAILING", [](ModelContext& c) {
        try {
            throw AppError(err::kSubscriptOutOfRange, "Subscript out of range");
        } catch (const AppError& e) {
            c.run.NoteFailure(e);
        }
    });
    other.Set("Model ID", "FAILING");
    other.Run();
    EXPECT_EQ(other.c().lblRunStatus.Caption(), "Ended before its first step: Subscript out of range");
}

}  // namespace
}  // namespace vantrel
