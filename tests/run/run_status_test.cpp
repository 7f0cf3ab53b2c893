#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "models/model_context.h"
#include "models/model_registry.h"
#include "platform/app_error.h"
#include "run/run_control.h"
#include "support/core_window.h"

namespace vantrel {
namespace {

// What the status line says while a model that tells its own time runs, and
// what a box of the model has behind it and beside its text.
class RunStatusTest : public ::testing::Test {
protected:
    RunStatusTest() {
        window.State().InitCharConstants();
        c.SSTab1.SetWidth(11535);
        window.Params().par_Add("Model ID", "TIMED", "");
        // Ten steps of half a second of the model, each taking a fifth of a
        // second of the clock; `atStep` runs after the poll of each.
        window.Run().SetClock([this] { return now; });
        window.Models().Add("TIMED", [this](ModelContext& context) {
            context.run.SetTotalSteps(10);
            for (int step = 1; step <= 10; ++step) {
                if (withTime) context.run.SetModelTime(step * 0.5, "s");
                if (context.run.Exit_Suspend_Step_Stop()) return;
                now += 0.2;
                lines.push_back(c.lblRunStatus.Caption());
                if (atStep) atStep(context, step);
            }
        });
        desktop.onBox = [this] { return c.lblRunStatus.Caption(); };
    }

    test::CoreWindow core;
    MainWindow& window = core.Create();
    test::ScriptedDesktop& desktop = core.desktop;
    MainControls& c = window.Controls();
    bool withTime = true;
    double now = 0;
    std::vector<std::string> lines;
    std::function<void(ModelContext&, int)> atStep;
};

// While the run goes the line leads with the model's time and counts the
// steps, never the clock's seconds; those come only with its end.
TEST_F(RunStatusTest, TheLineTellsTheModelsTimeWhileItRunsAndTheClocksOnlyAtTheEnd) {
    struct Case {
        const char* name;
        bool withTime;
        int suspendAt;  // 0: never
        int stopAt;     // 0: never
        std::string atStep3;
        std::string ended;
    };
    const Case cases[] = {
        {"a timed run", true, 0, 0, "Timed: t = 1 s, step 2 of 10", "Finished: 10 steps in 2.0 s"},
        {"stopped", true, 0, 3, "Timed: t = 1 s, step 2 of 10", "Stopped at step 3 of 10, t = 1.5 s"},
        {"suspended, then stopped", true, 3, 0, "Timed: t = 1 s, step 2 of 10",
         "Stopped at step 3 of 10, t = 1.5 s"},
        {"no time of its own", false, 0, 3, "Timed: step 2 of 10", "Stopped at step 3 of 10"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        withTime = k.withTime;
        lines.clear();
        std::string whileSuspended;
        atStep = [&](ModelContext& context, int step) {
            if (step == k.stopAt) context.run.cmdStop_Click();
            if (step == k.suspendAt) context.run.cmd_Suspend_Click();
        };
        desktop.onEveryYield = [&](long) {
            if (!window.Run().SuspendFlagSet) return;
            whileSuspended = c.lblRunStatus.Caption();
            c.cmdStop.Click();
        };
        now = 0;
        c.cmdRun0.Click();
        if (window.Run().SuspendFlagSet) window.Run().cmd_Suspend_Click();
        ASSERT_GE(lines.size(), 3u);
        // The poll shows the steps let through before it.
        EXPECT_EQ(lines[2], k.atStep3);
        if (k.suspendAt) {
            EXPECT_EQ(whileSuspended, "Timed: t = 1.5 s, step 3 of 10, Suspended");
        }
        EXPECT_EQ(c.lblRunStatus.Caption(), k.ended);
        desktop.onEveryYield = nullptr;
    }
}

// A box a model shows for a failure has the run's end behind it, with the
// step and the time it came to, not the step the line last showed; and the
// words beside the box's own text say the same and what to try.
TEST_F(RunStatusTest, AFailureBoxHasTheRunsEndBehindItAndPlainWordsBesideIt) {
    atStep = [this](ModelContext& context, int step) {
        if (step < 4) return;
        try {
            throw AppError(err::kOverflow, "Overflow");
        } catch (const AppError& e) {
            context.run.NoteFailure(e);
            context.desktop.MsgBoxWithWords("exception 6\r\nOverflow",
                                            context.run.FailureWords("halve dt."));
        }
        context.run.cmdStop_Click();
    };
    c.lblCurrentModel0.SetCaption("Timed Model");
    c.cmdRun0.Click();
    ASSERT_EQ(desktop.boxes.size(), 1u);
    const auto& box = desktop.boxes[0];
    EXPECT_EQ(box.prompt, "exception 6\r\nOverflow");
    EXPECT_EQ(box.title, "Vantrel \u2014 Timed Model");
    const std::string ended = "Ended at step 4 (t = 2 s): the values grew past what a number can hold (Overflow).";
    EXPECT_EQ(box.seenBehind, ended);
    EXPECT_EQ(box.words,
              "The run stopped at step 4 of 10 (t = 2 s): the values grew past what a number can hold "
              "(Overflow).\r\n\r\nWhat to try: halve dt.");
    EXPECT_EQ(c.lblRunStatus.Caption(), ended);
}

// Any box shown during a run, as the model's own question, has the step the
// run is at behind it, however briefly the line was refreshed before.
TEST_F(RunStatusTest, AnyBoxOfARunHasTheCurrentStepBehindIt) {
    atStep = [](ModelContext& context, int step) {
        if (step == 5) context.desktop.MsgBox("A question of the model", vbOKOnly);
    };
    c.lblCurrentModel0.SetCaption("");
    c.cmdRun0.Click();
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].seenBehind, "Timed: t = 2.5 s, step 5 of 10");
    // No model shown: the program alone.
    EXPECT_EQ(desktop.boxes[0].title, "Vantrel");
}

}  // namespace
}  // namespace vantrel
