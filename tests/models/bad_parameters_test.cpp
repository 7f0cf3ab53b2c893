// Every parameter that a model reads, set badly in its article, and the model
// run through the Run button: the run ends with the model's own message or
// runs correctly, it never hangs, never lets an exception reach the window
// and never draws an infinite or undefined coordinate.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/char_constants.h"
#include "models/model_window.h"
#include "run/run_control.h"

namespace vantrel {
namespace {

using test::ModelWindow;
using test::Parameters;
using test::RecordingSurface;
using test::SurfaceOp;

// How a parameter is read. The kind sets the upper limit in ReadError and the type name in the
// message; a Text read has neither, because ReadError expects no failure from it.
enum class Read { Double, Integer, Long, Text };

struct ModelCase {
    // Not just a label for traces: ReadFailure compares it with "Beats" to choose the message
    // layout.
    const char* model;
    Parameters base;  // a small run that ends by itself without a message
    // Each name must also stand in base. CheckModel replaces values of existing entries and adds
    // none, so a name missing there would leave the run unchanged and the expected read failure
    // would not come.
    std::vector<std::pair<const char*, Read>> reads;
    std::string prefix;  // how the model's message begins
    std::vector<std::string> arithmetic;  // the failures an in-range number may cause, after the prefix
};

// Defined before the cases because their initializers use it, and objects in one source file are
// initialized in the order of their definitions. As a std::string it also lets a literal be joined
// to it with +.
const std::string crlf(kCrLf);

const ModelCase kBeats{
    "Beats",
    {{"Model ID", "BEATS"},       {"fist_graph_position", "2000"}, {"graph_width", "1000"},
     {"graph_hight", "2000"},     {"y_min", "-2"},                 {"y_max", "2"},
     {"graph_distance", "2200"},  {"graph_color", "65535"},        {"horizontal_nodes", "1000"},
     {"WG", "100"},               {"WB", "110"},                   {"beats_number", "2"}},
    {{"fist_graph_position", Read::Long}, {"graph_width", Read::Long}, {"graph_hight", Read::Long},
     {"y_min", Read::Double},             {"y_max", Read::Double},     {"graph_distance", Read::Long},
     {"graph_color", Read::Long},         {"horizontal_nodes", Read::Long}, {"WG", Read::Double},
     {"WB", Read::Double},                {"beats_number", Read::Long}},
    "Exception in Beats ... " + crlf,
    {"6 Overflow", "11 Division by zero", "9 Subscript out of range"},
};

// Its prefix is neither "exception " nor that of Beats, so ReadFailure gives it the plain layout:
// number, space, detail, and no stage line at the end.
const ModelCase kTwoBodies{
    "Two bodies",
    {{"Model ID", "TWO BODIES IN SPACE"}, {"G", "6.67e-11"},       {"Earth_Sun_Distance", "1.496e11"},
     {"MSun", "1.989e30"},               {"MEarth", "6e24"},       {"tau", "86400"},
     {"m", "6e24"},                      {"x", "1.496e11"},        {"y", "0"},
     {"z", "0"},                         {"Vx", "0"},              {"Vy", "29780"},
     {"Vz", "0"},                        {"t_max", "3.15e7"},      {"x_center", "6000"},
     {"y_center", "4000"},               {"scale_r", "3000"},      {"sun_color", "65535"}},
    {{"G", Read::Double},        {"Earth_Sun_Distance", Read::Double}, {"MSun", Read::Double},
     {"MEarth", Read::Double},   {"tau", Read::Double},                {"m", Read::Double},
     {"x", Read::Double},        {"y", Read::Double},                  {"z", Read::Double},
     {"Vx", Read::Double},       {"Vy", Read::Double},                 {"Vz", Read::Double},
     {"t_max", Read::Double},    {"x_center", Read::Long},             {"y_center", Read::Long},
     {"scale_r", Read::Double},  {"sun_color", Read::Long}},
    "Unknown event entered ... " + crlf,
    {"6 Overflow", "11 Division by zero"},
};

// Here a line break, not a space, stands between number and description. That is why the
// arithmetic entries carry their own crlf and why ReadFailure tests for this prefix. It is also
// the case with an Integer read, view_at_number, for which 40000 is already too large.
const ModelCase kConductivity{
    "Conductivity",
    {{"Model ID", "ONE DIMENTIONAL CONDUCTIVITY"},
     {"x_max", "20"},           {"t_max", "10"},          {"length", "0.2"},
     {"time_length", "1e-9"},   {"conductivity", "1e-3"}, {"beginning_conductivity", "2e-3"},
     {"end_conductivity", "5e-4"}, {"potential", "1"},   {"distributed_charge", "1e-12"},
     {"first_charge", "5e-12"}, {"G_min", "0"},           {"G_max", "4e-3"},
     {"G_color", "65280"},      {"G_title", "Conductivity"}, {"J_min", "-0.1"},
     {"J_max", "0.1"},          {"J_color", "255"},       {"J_title", "Current"},
     {"Q_min", "-1e-11"},       {"Q_max", "1e-11"},       {"Q_color", "65535"},
     {"Q_title", "Charge"},     {"E_min", "-10"},         {"E_max", "10"},
     {"E_color", "16711935"},   {"E_title", "Field"},     {"P_min", "0"},
     {"P_max", "2"},            {"Potential_color", "16776960"}, {"Potential_title", "Potential"},
     {"view_at_number", "5"}},
    {{"x_max", Read::Long},          {"t_max", Read::Long},         {"length", Read::Double},
     {"time_length", Read::Double},  {"conductivity", Read::Double}, {"beginning_conductivity", Read::Double},
     {"end_conductivity", Read::Double}, {"potential", Read::Double}, {"distributed_charge", Read::Double},
     {"first_charge", Read::Double}, {"G_min", Read::Double},       {"G_max", Read::Double},
     {"G_color", Read::Long},        {"G_title", Read::Text},       {"J_min", Read::Double},
     {"J_max", Read::Double},        {"J_color", Read::Long},       {"J_title", Read::Text},
     {"Q_min", Read::Double},        {"Q_max", Read::Double},       {"Q_color", Read::Long},
     {"Q_title", Read::Text},        {"E_min", Read::Double},       {"E_max", Read::Double},
     {"E_color", Read::Long},        {"E_title", Read::Text},       {"P_min", Read::Double},
     {"P_max", Read::Double},        {"Potential_color", Read::Long}, {"Potential_title", Read::Text},
     {"view_at_number", Read::Integer}},
    "exception ",
    {"6" + crlf + "Overflow", "11" + crlf + "Division by zero", "9" + crlf + "Subscript out of range",
     "7" + crlf + "Out of memory"},
};

// The bad values: nullopt leaves the parameter out of the article.
const std::vector<std::optional<std::string>> kBadValues = {
    std::nullopt, "", "abc", "0", "-1", "40000", "3e9", "1e308",
};

const char* TypeName(Read read) {
    switch (read) {
    case Read::Double: return "Double";
    case Read::Integer: return "Integer";
    case Read::Long: return "Long";
    case Read::Text: break;
    }
    // Reached for Text, which has no conversion to name in a message.
    return "";
}

// The error of a typed read, as the model's message shows it.
std::string ReadFailure(const ModelCase& m, const std::string& name, Read read, int number,
                        const std::string& description) {
    // For a missing graph_width the detail is "Type mismatch", then the line about type "Long",
    // then "graph_width ... ", then the user input line. The spaces before the line breaks count,
    // since the message is compared whole.
    const std::string detail = description + crlf + "exception when reading and converting to type \"" +
                               TypeName(read) + "\" " + crlf + name + " ... " + crlf +
                               "possibly from user input ... ";
    if (m.prefix == "exception ") return m.prefix + std::to_string(number) + crlf + detail;
    // The std::string on the right makes this a comparison of text; two const char* would be
    // compared by address.
    if (m.model != std::string("Beats")) return m.prefix + std::to_string(number) + " " + detail;
    // Beats adds the stage it had reached: the size and the waves are read
    // after the graph's geometry.
    const bool begun = name == "horizontal_nodes" || name == "WG" || name == "WB" || name == "beats_number";
    // The line break is added even when no stage has begun, so a message about graph_color ends
    // with a line break and nothing after it.
    return m.prefix + std::to_string(number) + " " + detail + crlf + (begun ? "Beginning Beats ... " : "");
}

// Would the value fail the read itself? Then the message is known exactly.
std::optional<std::pair<int, std::string>> ReadError(const std::optional<std::string>& value, Read read) {
    if (read == Read::Text) return std::nullopt;
    // The test for a missing value comes first, so the value is not dereferenced when absent.
    // Catching "" and "abc" here also keeps std::stod below from throwing on them.
    if (!value || *value == "" || *value == "abc") return std::make_pair(13, std::string("Type mismatch"));
    const double v = std::stod(*value);
    // Only the upper limit is needed, as the lowest bad value is -1. So 40000 overflows an Integer
    // but not a Long, 3e9 overflows both, and 1e308 still fits a Double, whose maximum is about
    // 1.8e308.
    const double limit = read == Read::Integer ? 32767 : read == Read::Long ? 2147483647 : std::numeric_limits<double>::max();
    if (v > limit) return std::make_pair(6, std::string("Overflow"));
    return std::nullopt;
}

// Checks all six numbers of an operation whatever its kind; isfinite rejects NaN as well as both
// infinities.
bool Finite(const SurfaceOp& op) {
    return std::isfinite(op.a) && std::isfinite(op.b) && std::isfinite(op.c) && std::isfinite(op.d) &&
           std::isfinite(op.atX) && std::isfinite(op.atY);
}

// The pointers refer into the window, so the list must not outlive it.
std::vector<RecordingSurface*> Surfaces(ModelWindow& w) {
    std::vector<RecordingSurface*> all = {&w.mainSurface, &w.snapShot};
    for (int i = 0; i < 5; ++i) all.push_back(&w.Enlarged(i));
    return all;
}

// Stop is pressed after this many yields of a run; a run that goes on
// yielding long after it is a run that Stop cannot end.
constexpr long kStopAt = 3000;
// 90000 yields, far enough past the Stop at 3000 that a run still going then has plainly ignored
// it.
constexpr long kGiveUpAt = 30 * kStopAt;

// Thrown from the yield callback to break out of a run that would otherwise hang the test program.
struct RunEndsWithoutStop : std::exception {};

// Takes each parameter with each bad value in a window of its own, so no pair inherits state from
// the one before. For Beats that is 11 parameters times 8 values, 88 windows. The other parameters
// keep their base values, so a message can be traced to the one changed.
void CheckModel(const ModelCase& m) {
    for (const auto& [name, read] : m.reads) {
        for (const std::optional<std::string>& value : kBadValues) {
            SCOPED_TRACE(std::string(m.model) + ": " + name + " = " + (value ? "\"" + *value + "\"" : "missing"));
            Parameters parameters = m.base;
            if (value) {
                for (auto& [n, v] : parameters)
                    if (n == name) v = *value;
            } else {
                parameters = test::Without(parameters, name);
            }
            ModelWindow w(parameters);
            // The bad value must not disable the button, since the check is about what happens
            // once the run starts. A failure here leaves the whole function, not just this pair.
            ASSERT_TRUE(w.c().cmdRun0.Enabled());
            long runYields = 0;
            w.desktop.onEveryYield = [&](long) {
                ++runYields;
                // Equality presses Stop once; the count then goes on towards the limit below.
                if (runYields == kStopAt) w.c().cmdStop.Click();
                if (runYields > kGiveUpAt) throw RunEndsWithoutStop();
            };

            std::string escaped;
            try {
                w.Run();
            } catch (const RunEndsWithoutStop&) {
                // This handler must stand before the one for std::exception, its base class, which
                // would otherwise take it and lose the clear wording.
                escaped = "the run went on after Stop";
            } catch (const AppError& e) {
                escaped = "AppError " + e.Description();
            } catch (const std::exception& e) {
                escaped = e.what();
            }
            EXPECT_EQ(escaped, "");
            // Checked after an escaped exception too: however the run ended, it must no longer
            // count as running.
            EXPECT_FALSE(w.window->Run().Running());
            EXPECT_FALSE(w.desktop.ended);

            const std::vector<std::string> prompts = w.desktop.Prompts();
            // When the read itself must fail, the list has to hold exactly this one message, so a
            // second box or a silent run fails as well.
            if (auto failure = ReadError(value, read)) {
                EXPECT_EQ(prompts, (std::vector<std::string>{
                                       ReadFailure(m, name, read, failure->first, failure->second)}));
            } else {
                // The value was readable, so silence is allowed and so is one message. Being an
                // ASSERT, it ends the function if there are more.
                ASSERT_LE(prompts.size(), 1u);
                if (prompts.size() == 1) {
                    const std::string& p = prompts[0];
                    // The second message ends with the rejected number, so only its beginning is
                    // compared; rfind with position 0 is a test for a prefix.
                    bool known = p == "!!!! Oops ... Probably, the body crashed into gravitation centr ..." ||
                                 p.rfind("horizontal_nodes are out of range: ", 0) == 0;
                    for (const std::string& a : m.arithmetic) known = known || p == m.prefix + a;
                    // Beats names the stage it reached after the error.
                    for (const std::string& a : m.arithmetic)
                        known = known || p == m.prefix + a + crlf + "Beginning Beats ... ";
                    EXPECT_TRUE(known) << p;
                }
            }
            // Done for runs that ended with a message too, because whatever was drawn before the
            // failure must also be finite.
            for (RecordingSurface* s : Surfaces(w))
                for (const SurfaceOp& op : s->Ops())
                    if (!Finite(op)) ADD_FAILURE() << s->Name() << ": " << op.ToString();

            // The window is still usable: the same article runs again, and the
            // good parameters run without a message.
            w.desktop.onEveryYield = nullptr;
            // The boxes of the bad run would otherwise show up in the check after the second run.
            w.desktop.boxes.clear();
            // Restores a replaced value and puts back one that was left out, so a single loop
            // serves both kinds of bad value.
            for (const auto& [n, v] : m.base) w.params().par_ChangeIfExist_AddIfNot(n, v, "");
            w.Run();
            EXPECT_EQ(w.desktop.Prompts(), std::vector<std::string>{});
        }
    }
}

// One test per model, so an ASSERT that ends CheckModel for one does not skip the others.
TEST(BadParameters, BeatsEndsWithItsMessageOrRunsCorrectly) { CheckModel(kBeats); }
TEST(BadParameters, TwoBodiesEndsWithItsMessageOrRunsCorrectly) { CheckModel(kTwoBodies); }
TEST(BadParameters, ConductivityEndsWithItsMessageOrRunsCorrectly) { CheckModel(kConductivity); }

// Values that would make a run endless stop when Stop is pressed, and a run
// that was stopped leaves the window ready for the next one.
TEST(BadParameters, PathologicalTimesRunUntilStop) {
    struct Case {
        const ModelCase& model;
        const char* name;
        const char* value;
    };
    // The zero tau is also among the bad values above, but here more is asked: the run must still
    // be going when Stop comes, and must end without a message.
    const Case cases[] = {
        {kTwoBodies, "tau", "1e-300"}, {kTwoBodies, "t_max", "1e308"}, {kTwoBodies, "tau", "0"},
        {kTwoBodies, "tau", "-86400"}, {kConductivity, "t_max", "1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.value);
        Parameters parameters = c.model.base;
        for (auto& [n, v] : parameters)
            if (n == c.name) v = c.value;
        ModelWindow w(parameters);
        long yields = 0;
        bool stopped = false;
        w.desktop.onEveryYield = [&](long) {
            if (++yields == kStopAt) {
                w.c().cmdStop.Click();
                stopped = true;
            }
            if (yields > kGiveUpAt) throw RunEndsWithoutStop();
        };
        EXPECT_NO_THROW(w.Run());
        // Without this, a run that ended early by itself would pass the checks below and prove
        // nothing about Stop.
        EXPECT_TRUE(stopped);
        // Stop has to work almost at once: at most two further yields, so 3002 in all.
        EXPECT_LE(yields, kStopAt + 2);
        EXPECT_FALSE(w.window->Run().Running());
        // Being stopped is not an error, so no box may appear.
        EXPECT_EQ(w.desktop.Prompts(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace vantrel
