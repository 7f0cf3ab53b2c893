// The box a run's failure shows: titled with the program and the model, its
// own text as it was, and beside it in plain words what happened, at which
// step and time, and what to try; behind it the status line tells the same
// end, not the step it showed last.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/char_constants.h"
#include "support/core_window.h"
#include "support/location_of.h"
#include "ui/article_pane.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
// Held as a std::string so that the expected texts below can be joined to it with +, literals on
// either side.
const std::string crlf(kCrLf);

// A shipped problem, with some of its values changed as a student would.
struct ShippedProblem : test::CoreWindow {
    // Leaves the window with the problem loaded but not yet run, so a test can still change values
    // before it clicks Run.
    ShippedProblem(const std::string& model, const std::string& problem) {
        // Each window works on its own copy of the shipped library. It is made before Start(), so
        // the files are in place when the window comes up.
        fs::copy(fs::path(VANTREL_LIBRARY_DIR), folder.Path(), fs::copy_options::recursive);
        Start();
        s().CurrentModel = test::LocationOf(ModelsFolder() + "/" + model + "/index.htm");
        window->Article().CleanAndStartModel();
        s().CurrentProblem = test::LocationOf(ModelsFolder() + "/" + model + "/Problems/" + problem + "/index.htm");
        // The click below is a toggle: the state it starts from and the problem's location must
        // both be set before it.
        s().SourceState = "MODEL";
        window->Article().cmdToggleModelProblem_Click();
        // Boxes shown while loading are dropped, so that a test counts only those of the run.
        desktop.boxes.clear();
        // Called while a box is up; the caption it returns is what the test later finds in
        // seenBehind.
        desktop.onBox = [this] { return c().lblRunStatus.Caption(); };
    }
};

TEST(FailureBox, SaysWhatHappenedWhereAndWhatToTryBesideItsOwnText) {
    struct Case {
        const char* model;
        const char* problem;
        // Name and new value, set in this order; an empty list runs the problem as shipped.
        std::vector<std::pair<std::string, std::string>> changes;
        std::string title;
        std::string prompt;
        std::string behind;  // the status line while the box is up, and after
        std::string words;
    };
    // In the first case dt is 500 s, so step 158 is at 158 x 500 = 79000 s, and the 200 steps make
    // a time_length of 100000 s. Keeping that length with dt below 10 s takes a t_max above 10000.
    // The body's first step, in the last case, is at t = 0 instead. The value 2O ends in the
    // letter O, not a zero, which is why it fails as a number.
    const Case cases[] = {
        {"one_dimentional_conductivity", "unstable_time_step", {},
         "Vantrel \u2014 One Dimentional Conductivity",
         "exception 6" + crlf + "Overflow",
         "Ended at step 158 (t = 79000 s): the values grew past what a number can hold (Overflow).",
         "The run stopped at step 158 of 200 (t = 79000 s): the values grew past what a number can hold "
         "(Overflow)." + crlf + crlf +
             "What to try: the time step is too large for this conductivity: halve dt. Here dt = time_length / "
             "t_max = 500 s, and the charge stays bounded only while dt is below 2\u00b7\u03b50/G = 10 s: make "
             "t_max larger or time_length smaller until it is."},
        {"beats", "ten_percent_detuning", {{"WB", "20"}, {"WG", "20"}},
         "Vantrel \u2014 Beats",
         "Exception in Beats ... " + crlf + "11 Division by zero" + crlf + "Beginning Beats ... ",
         "Ended before its first step: a value was divided by zero (Division by zero).",
         "The run stopped before its first step: a value was divided by zero (Division by zero)." + crlf + crlf +
             "What to try: WB equals WG: two equal tones do not beat. Make WB differ from WG (WG = 20 and WB = 22, "
             "say)."},
        {"beats", "ten_percent_detuning", {{"horizontal_nodes", "5"}},
         "Vantrel \u2014 Beats",
         "horizontal_nodes are out of range: 5",
         "horizontal_nodes = 5 is below 10.",
         "The run stopped before its first step: horizontal_nodes = 5 is below 10." + crlf + crlf +
             "What to try: give horizontal_nodes a whole number from 10 to 100000."},
        {"beats", "ten_percent_detuning", {{"WB", "2O"}},
         "Vantrel \u2014 Beats",
         "Exception in Beats ... " + crlf + "13 Type mismatch" + crlf +
             "exception when reading and converting to type \"Double\" " + crlf + "WB ... " + crlf +
             "possibly from user input ... " + crlf + "Beginning Beats ... ",
         "WB = 2O is not a number.",
         "The run stopped before its first step: WB = 2O is not a number." + crlf + crlf +
             "What to try: Correct the value in the problem's parameter block, press Apply Parameters and run "
             "again."},
        {"two_bodies_in_space", "circular_orbit", {{"x", "0"}},
         "Vantrel \u2014 Two Bodies In Space",
         "!!!! Oops ... Probably, the body crashed into gravitation centr ...",
         "Ended at step 1 (t = 0 s): the body reached the centre, where the force has no direction.",
         "The run stopped at step 1 of 225 (t = 0 s): the body reached the centre, where the force has no "
         "direction." + crlf + crlf +
             "What to try: start the body away from the centre (x, y and z not all 0), or give it a speed across "
             "the line to the centre (Vx, Vy)."},
    };
    for (const Case& k : cases) {
        // The prompt names the case, since three of them share one model and problem.
        SCOPED_TRACE(k.prompt);
        // A fresh window for each case, so no changed value or recorded box carries over to the
        // next.
        ShippedProblem w(k.model, k.problem);
        for (const auto& [name, value] : k.changes) w.window->Params().par_Set(name, value, "");
        w.c().cmdRun0.Click();
        // Fatal, because boxes[0] is read next; a failure here also leaves the remaining cases
        // unrun.
        ASSERT_EQ(w.desktop.boxes.size(), 1u);
        const auto& box = w.desktop.boxes[0];
        EXPECT_EQ(box.title, k.title);
        EXPECT_EQ(box.prompt, k.prompt);
        EXPECT_EQ(box.seenBehind, k.behind);
        EXPECT_EQ(box.words, k.words);
        // The same text as behind the box: closing it must not change the status line.
        EXPECT_EQ(w.c().lblRunStatus.Caption(), k.behind);
    }
}

}  // namespace
}  // namespace vantrel
