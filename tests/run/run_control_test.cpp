/*
 * Presses Run, Suspend, Step, Stop and End on the main window's controls and checks how far a
 * model gets, which controls are enabled, what the status line says and when the graphs are
 * cleaned. The click on Run returns when the model does, so presses during a run are made from
 * desktop.onEveryYield, a hook called in the yields of the model and of its poll,
 * Exit_Suspend_Step_Stop. Hooks tell these yields apart by the computing flag of SteppingModel and
 * measure progress by its done list. The later tests use windows with models of their own and
 * compare the clearing operations that the main surface logs from run to run.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "models/model_context.h"
#include "models/model_registry.h"
#include "run/run_control.h"
#include "graphs/run_record.h"
#include "support/core_window.h"

namespace vantrel {
namespace {

using test::RecordingSurface;

// A model of ten time steps that polls at the start of each step and yields
// once while it computes, as the time-stepping models do.
struct SteppingModel {
    // Raised before the first poll, so a press that starts no model leaves it as it was, and
    // AtPoll stays false in yields that come before the model starts.
    int starts = 0;
    // A step enters the list after its yield, so inside that yield the size is the number of the
    // step under way: two entries with computing set means step 2, the third, is being computed.
    std::vector<int> done;
    bool computing = false;

    void Run(ModelContext& context) {
        ++starts;
        for (int step = 0; step < 10; ++step) {
            // A suspension is waited out inside this call. A true result ends the model before the
            // step is entered, so a stopped step never appears in done.
            if (context.run.Exit_Suspend_Step_Stop()) return;
            computing = true;
            context.desktop.DoEvents();
            computing = false;
            done.push_back(step);
        }
    }
    // Between a poll's first yield and the wait loop there is no difference
    // to the user; both are "not computing".
    bool AtPoll() const { return starts > 0 && !computing; }
};

// Gives each test a fresh window whose Model ID names STEPS, so a press of cmdRun0 runs the
// SteppingModel held here and the test can read its fields during and after the run.
class RunControlTest : public ::testing::Test {
protected:
    RunControlTest() {
        window.State().InitCharConstants();
        window.State().GraphsForeColor = 0xEFFFFF;
        c.SSTab1.SetWidth(11535);
        window.Models().Add("STEPS", [this](ModelContext& context) { model.Run(context); });
        window.Params().par_Add("Model ID", "STEPS", "");
    }
    // The expected done list after n whole steps: Steps(3) is {0, 1, 2}.
    std::vector<int> Steps(int n) {
        std::vector<int> v;
        for (int i = 0; i < n; ++i) v.push_back(i);
        return v;
    }

    // Must stay the first member: the references below are bound from it and from window in the
    // order of declaration.
    test::CoreWindow core;
    MainWindow& window = core.Create();
    test::ScriptedDesktop& desktop = core.desktop;
    RecordingSurface& frmMain = core.mainSurface;
    MainControls& c = window.Controls();
    RunControl& run = window.Run();
    SteppingModel model;
};

TEST_F(RunControlTest, StopWhileRunningEndsTheRunAtItsNextPollAndStaysSetUntilTheNextRun) {
    // The press lands in the yield of step 2. That step is not interrupted: it enters done, and
    // the poll of step 3 then ends the run, which gives three steps.
    desktop.onEveryYield = [this](long) {
        if (model.done.size() == 2 && model.computing) c.cmdStop.Click();
    };
    c.cmdRun0.Click();

    EXPECT_EQ(model.done, Steps(3));
    EXPECT_TRUE(run.StopFlagSet);
    EXPECT_EQ(c.cmdSuspend.Caption(), "Suspend");
    // Nothing was suspended, so the two Step controls still have the states they began with,
    // button off and menu item on. The end of a suspension turns both off, as the next test
    // checks.
    EXPECT_FALSE(c.cmdStep.Enabled());
    EXPECT_TRUE(c.mnuStep.Enabled());

    desktop.onEveryYield = nullptr;
    model.done.clear();
    // Run has to clear the stop flag itself; left set, it would end this run at its first poll
    // with done empty.
    c.cmdRun0.Click();
    EXPECT_EQ(model.done, Steps(10));
    EXPECT_FALSE(run.StopFlagSet);
}

TEST_F(RunControlTest, StopWhileWaitingEndsTheSuspensionAndTheRun) {
    // Keeps the presses apart: Suspend is a toggle, so a second press in a later yield, still with
    // two steps done, would resume the run.
    int phase = 0;
    desktop.onEveryYield = [&](long) {
        if (phase == 0 && model.done.size() == 2 && model.AtPoll()) {
            c.cmdSuspend.Click();
            phase = 1;
        } else if (phase == 1) {
            EXPECT_EQ(c.cmdSuspend.Caption(), "Resume");
            EXPECT_TRUE(c.cmdStep.Enabled());
            EXPECT_TRUE(c.mnuStep.Enabled());
            // Stop has to end the wait as well as the run. The poll returns true out of its wait,
            // step 2 is never computed, and done stays {0, 1}.
            c.cmdStop.Click();
            phase = 2;
        }
    };
    c.cmdRun0.Click();

    EXPECT_EQ(phase, 2);
    EXPECT_EQ(model.done, Steps(2));
    EXPECT_EQ(c.cmdSuspend.Caption(), "Suspend");
    EXPECT_FALSE(c.cmdStep.Enabled());
    EXPECT_FALSE(c.mnuStep.Enabled());
    EXPECT_FALSE(run.SuspendFlagSet);
    EXPECT_TRUE(run.StopFlagSet);
}

TEST_F(RunControlTest, ResumeAndStopInOneYieldOfTheWaitEndTheRunNotSuspended) {
    int phase = 0;
    desktop.onEveryYield = [&](long) {
        if (phase == 0 && model.done.size() == 2 && model.AtPoll()) {
            c.cmdSuspend.Click();
            phase = 1;
        } else if (phase == 1) {
            // Both clicks reach the program in the same pass of the event pump.
            c.cmdSuspend.Click();
            // The click before has already lifted the suspension, and Stop must leave it so: if it
            // toggled the flag, the next run would wait at its first poll.
            c.cmdStop.Click();
            phase = 2;
        }
    };
    c.cmdRun0.Click();

    EXPECT_EQ(phase, 2);
    EXPECT_EQ(model.done, Steps(2));
    EXPECT_FALSE(run.SuspendFlagSet);
    EXPECT_EQ(c.cmdSuspend.Caption(), "Suspend");
    EXPECT_FALSE(c.cmdStep.Enabled());
    EXPECT_FALSE(c.mnuStep.Enabled());

    // The next run does not start by waiting.
    desktop.onEveryYield = nullptr;
    model.done.clear();
    c.cmdRun0.Click();
    EXPECT_EQ(model.done, Steps(10));
}

TEST(RunButtonCheck, ADecimalCommaInAParameterTheModelReadsIsAskedAboutBeforeTheRun) {
    for (const char* answer : {"Cancel", "Run anyway"}) {
        test::CoreWindow w;
        w.AddModel("beats", "Model ID = BEATS; WG = 1,5; WB = 22, Hz; title = 2,5;");
        w.AddProblem("beats", "first", "Model ID = BEATS;");
        w.Start();
        // Queued before the press, because the question is asked and answered within the click.
        w.desktop.questionAnswers.push_back(answer);
        // Whatever was drawn up to here is the base; only operations added by the press count.
        const std::size_t drawn = w.mainSurface.Ops().size();
        w.c().cmdRun0.Click();
        ASSERT_EQ(w.desktop.questions.size(), 1u) << answer;
        // Only WG: the units of WB are a word, title is not read by the model.
        EXPECT_EQ(w.desktop.questions[0].prompt,
                  "WG = 1,5 is read as 1 with the units 5. Write 1.5 for the number 1.5.");
        EXPECT_EQ(w.desktop.questions[0].buttons, (std::vector<std::string>{"Run anyway", "Cancel"}));
        if (std::string(answer) == "Cancel") {
            EXPECT_EQ(w.mainSurface.Ops().size(), drawn) << "nothing is cleared or drawn";
            // A run that gets as far as preparing leaves five tabs, as the test of unmatched IDs
            // shows, so one tab means that the preparation was not begun.
            EXPECT_EQ(w.c().SSTab1.Tabs(), 1);
        } else {
            EXPECT_GT(w.mainSurface.Ops().size(), drawn);
        }
    }
}

TEST_F(RunControlTest, TwoStepsBeforeThePollSeesThemLetOneStepPass) {
    int phase = 0, waitingYields = 0;
    std::size_t doneWhenStopped = 0;
    desktop.onEveryYield = [&](long) {
        if (phase == 0 && model.done.size() == 2 && model.AtPoll()) {
            c.cmdSuspend.Click();
            phase = 1;
        } else if (phase == 1) {
            // Both presses set the same flag, DoStep, which holds no count, so the poll lets step
            // 2 pass once and then waits again.
            c.cmdStep.Click();
            c.mnuStep.Click();
            phase = 2;
        } else if (phase == 2 && model.done.size() == 3 && model.AtPoll() && ++waitingYields == 20) {
            // Reached at the twentieth waiting yield with three steps done. The counter stands
            // last in the condition, so yields before the third step is done do not raise it.
            doneWhenStopped = model.done.size();
            c.cmdStop.Click();
        }
    };
    c.cmdRun0.Click();

    EXPECT_EQ(doneWhenStopped, 3u);
    EXPECT_EQ(model.done, Steps(3));
}

TEST_F(RunControlTest, SuspendAndStepBetweenPollsLetOneStepThroughAtTheFirstPassOfTheWait) {
    // Yield numbers as the hook receives them; zero means not seen yet.
    long pressedAt = 0, thirdStepAt = 0;
    int waitingYields = 0;
    desktop.onEveryYield = [&](long n) {
        if (pressedAt == 0 && model.done.size() == 1 && model.computing) {
            // Pressed while step 1 computes, so the poll of step 2 is the first to see either
            // click. With the press at yield n, that poll yields at n + 1, its wait at n + 2, and
            // step 2 computes at n + 3.
            c.cmdSuspend.Click();
            c.cmdStep.Click();
            pressedAt = n;
        } else if (thirdStepAt == 0 && model.done.size() == 2 && model.computing) {
            thirdStepAt = n;
        } else if (model.done.size() == 3 && model.AtPoll() && ++waitingYields == 20) {
            c.cmdStop.Click();
        }
    };
    c.cmdRun0.Click();

    // The poll's own yield, then one pass of the wait loop, then the step.
    EXPECT_EQ(thirdStepAt, pressedAt + 3);
    EXPECT_EQ(model.done, Steps(3));
}

TEST_F(RunControlTest, SuspendWhileIdleMakesTheNextRunWaitAtItsFirstPoll) {
    c.cmdSuspend.Click();
    EXPECT_EQ(c.cmdSuspend.Caption(), "Resume");
    EXPECT_TRUE(c.cmdStep.Enabled());
    EXPECT_TRUE(c.mnuStep.Enabled());
    c.mnuStep.Click();  // a step given while idle is cleared by the next Run
    EXPECT_TRUE(run.DoStep);

    int waitingYields = 0;
    std::vector<std::size_t> seen;
    desktop.onEveryYield = [&](long) {
        // Takes a sample at each tenth yield outside a computation, which gives the wait time to
        // let a step through by mistake.
        if (!model.AtPoll() || ++waitingYields % 10 != 0) return;
        seen.push_back(model.done.size());
        if (seen.size() == 1) c.cmdStep.Click();
        if (seen.size() == 2) c.cmdSuspend.Click();  // Resume
    };
    c.cmdRun0.Click();

    // The first sample is 0 because Run dropped the step given while idle but kept the suspension.
    // The second is 1 after one Step. Resume comes at waiting yield 20, and the eight polls left
    // yield once each, up to 28, so no third sample is taken.
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(model.done, Steps(10));
    EXPECT_EQ(c.cmdSuspend.Caption(), "Suspend");
    EXPECT_FALSE(c.cmdStep.Enabled());
    EXPECT_FALSE(c.mnuStep.Enabled());
}

TEST_F(RunControlTest, SuspendTogglesTheCaptionAndTheStepControls) {
    struct Case {
        bool suspended;
        const char* caption;
    };
    // The state carries over from click to click, so the order matters; the third case shows that
    // a suspension can follow a Resume.
    for (Case k : {Case{true, "Resume"}, Case{false, "Suspend"}, Case{true, "Resume"}}) {
        c.cmdSuspend.Click();
        EXPECT_EQ(run.SuspendFlagSet, k.suspended);
        EXPECT_EQ(c.cmdSuspend.Caption(), k.caption);
        EXPECT_EQ(c.cmdStep.Enabled(), k.suspended);
        EXPECT_EQ(c.mnuStep.Enabled(), k.suspended);
    }
}

TEST_F(RunControlTest, AModelIdThatMatchesNoModelExactlyRunsNothingAfterPreparing) {
    // The built-in Beats model would show a message or draw if it matched.
    for (const char* id : {"beats", "Beats", "BEATS ", " BEATS", "", "(absent)"}) {
        // The text "(absent)" is a marker for the loop: no Model ID is added at all, which is a
        // different case from an empty one.
        window.Params().par_Clear();
        if (std::string(id) != "(absent)") window.Params().par_Add("Model ID", id, "");
        window.State().VisibleState = "YES";
        // Presses made while no run is on must not carry over: both flags read false after Run,
        // even though no model was found.
        c.cmdStop.Click();
        c.mnuStep.Click();
        c.cmdRun0.Click();
        EXPECT_EQ(model.starts, 0) << id;
        EXPECT_TRUE(desktop.boxes.empty()) << id;
        EXPECT_EQ(window.State().VisibleState, "NO") << id;
        EXPECT_EQ(c.cmdHideArticles.Caption(), "Display") << id;
        EXPECT_EQ(c.cmdSnapTab0.Caption(), "Display Enlarged") << id;
        EXPECT_EQ(c.cmdDisplaySnapShot0.Caption(), "Display Slide") << id;
        EXPECT_EQ(c.SSTab1.Tabs(), 5) << id;
        EXPECT_FALSE(run.StopFlagSet) << id;
        EXPECT_FALSE(run.DoStep) << id;
    }
    EXPECT_TRUE(frmMain.DrawLog().empty());
}

TEST_F(RunControlTest, RunPressedDuringARunStartsNothingAndLeavesTheRunAlone) {
    desktop.onEveryYield = [this](long) {
        if (model.done.size() == 3 && model.computing) {
            // Stop comes first so that a Run wrongly accepted would show: it would clear the flag
            // and the model would go on past step 3. As it is, step 3 finishes and the next poll
            // ends the run with four steps.
            c.cmdStop.Click();
            c.cmdRun0.Click();
            c.mnuRun.Click();
        }
    };
    c.cmdRun0.Click();

    EXPECT_EQ(model.starts, 1);
    EXPECT_EQ(model.done, Steps(4));
    EXPECT_TRUE(run.StopFlagSet);
    EXPECT_FALSE(run.Running());

    desktop.onEveryYield = nullptr;
    c.cmdRun0.Click();  // and the next run is a run again
    EXPECT_EQ(model.starts, 2);
}

TEST_F(RunControlTest, ARunThatFailsOrEndsTheProgramLeavesNoRunInProgress) {
    window.Models().Add("FAILS", [](ModelContext&) { throw AppError(err::kOverflow, "Overflow"); });
    window.Params().par_Add("Model ID", "FAILS", "");
    // The exception passes through the click. Running has to be reset on the way, or the next
    // press would count as one made during a run and start nothing.
    EXPECT_THROW(c.cmdRun0.Click(), AppError);
    EXPECT_FALSE(run.Running());

    window.Params().par_Add("Model ID", "STEPS", "");
    desktop.onEveryYield = [this](long) {
        // The first yield with one step done belongs to the poll of step 1, so the program ends
        // before that step computes.
        if (model.done.size() == 1) c.cmdEnd0.Click();
    };
    EXPECT_THROW(c.cmdRun0.Click(), ProgramEnded);
    EXPECT_EQ(model.done, Steps(1));
    EXPECT_FALSE(run.Running());
}

// The status line's end of a run with totals and times up to the ends of
// the double range: ordinary ones as before, larger ones in 15 significant
// digits, beyond the range in words; never a wrapped counter or a cut text.
TEST_F(RunControlTest, TheEndOfARunIsToldWithTotalsAndTimesAtTheEndsOfTheDoubleRange) {
    struct Case {
        // Handed to SetTotalSteps; with zero the text names no total.
        double total;
        // What the clock reads when the model ends. It reads 0 at the press, so this is also the
        // length of the run.
        double seconds;
        bool stop;
        std::string ended;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {10, 12.34, false, "Finished: 1 step in 12.3 s"},
        {10, 99999999999999.9, false, "Finished: 1 step in 99999999999999.9 s"},
        {10, 1e15, false, "Finished: 1 step in 1E+15 s"},
        {10, std::numeric_limits<double>::max(), false, "Finished: 1 step in 1.79769313486232E+308 s"},
        {2147483647, 0, true, "Stopped at step 1 of 2147483647"},
        {9007199254740992.0, 0, true, "Stopped at step 1 of 9007199254740992"},
        {1e300, 0, true, "Stopped at step 1 of 1E+300"},
        {inf, 0, true, "Stopped at step 1 of more than 1.79769313486232E+308"},
        {0, 0, true, "Stopped at step 1"},
    };
    // The clock and the model read now and current by reference, so setting them before a press
    // steers that run; neither function may be called once this body has ended.
    double now = 0;
    run.SetClock([&now] { return now; });
    const Case* current = nullptr;
    window.Models().Add("LONG", [&](ModelContext& context) {
        context.run.SetTotalSteps(current->total);
        // This one poll is the "1 step" of the finished runs, whose total of 10 does not appear in
        // the text.
        if (context.run.Exit_Suspend_Step_Stop()) return;
        now = current->seconds;
        // The model returns without polling again, so the status line has to learn of the stop
        // from the press and not from a poll that returned true.
        if (current->stop) context.run.cmdStop_Click();
    });
    window.Params().par_Add("Model ID", "LONG", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ended);
        current = &c;
        now = 0;
        // The loop variable c hides the fixture's controls, hence this->.
        this->c.cmdRun0.Click();
        EXPECT_EQ(this->c.lblRunStatus.Caption(), c.ended);
    }
}

TEST_F(RunControlTest, MenuItemsReachTheirButtons) {
    c.mnuStep.Click();  // always, even while the Step button is disabled
    EXPECT_FALSE(c.cmdStep.Enabled());
    EXPECT_TRUE(run.DoStep);

    // Unlike Step, the Run and Clean Up items follow their buttons: they do nothing while the
    // button is disabled.
    c.cmdRun0.SetEnabled(false);
    c.mnuRun.Click();
    EXPECT_EQ(model.starts, 0);
    c.cmdRun0.SetEnabled(true);
    c.mnuRun.Click();
    EXPECT_EQ(model.starts, 1);

    frmMain.ClearLog();
    c.cmdCleanUp0.SetEnabled(false);
    c.mnuCleanUp.Click();
    EXPECT_TRUE(frmMain.Ops().empty());
    c.cmdCleanUp0.SetEnabled(true);
    c.mnuCleanUp.Click();
    EXPECT_EQ(frmMain.CountOf(test::SurfaceOp::Cls), 1u);
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// Runs of one model draw over each other; a run of another model starts on
// clean graphs.
TEST(RunAcrossModels, AnotherModelsRunCleansTheGraphsFirstTheSameModelsDoesNot) {
    test::CoreWindow w;
    w.AddModel("beats", "Model ID = STEPS;");
    w.AddProblem("beats", "first", "Model ID = STEPS;");
    w.Start();
    w.window->Models().Add("STEPS", [](ModelContext& c) { c.frmMain.Line(0, 0, 100, 100, 0xFF); });
    w.window->Models().Add("OTHER", [](ModelContext& c) { c.frmMain.Line(0, 0, 50, 50, 0xFF); });
    // Counts from the creation of the window, so the checks below compare with the count after the
    // first run and not with zero.
    auto clears = [&w] {
        int n = 0;
        for (const test::SurfaceOp& op : w.mainSurface.Ops()) n += op.kind == test::SurfaceOp::Cls ? 1 : 0;
        return n;
    };
    w.c().cmdRun0.Click();
    const int afterFirst = clears();
    w.c().cmdRun0.Click();
    EXPECT_EQ(clears(), afterFirst) << "the same model draws over its last run";
    w.window->Params().par_Set("Model ID", "OTHER", "");
    w.c().cmdRun0.Click();
    EXPECT_EQ(clears(), afterFirst + 1) << "another model starts on clean graphs";
    w.window->Params().par_Set("Model ID", "NONE", "");
    w.c().cmdRun0.Click();
    EXPECT_EQ(clears(), afterFirst + 1) << "an ID that matches no model cleans nothing";
    // The last model that ran is still OTHER, since the press with NONE ran nothing and must not
    // replace it; so this run draws over the old graphs.
    w.window->Params().par_Set("Model ID", "OTHER", "");
    w.c().cmdRun0.Click();
    EXPECT_EQ(clears(), afterFirst + 1);
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// An Apply pressed in the yield at the start of a run changes the model that
// runs; the graphs are cleaned for that model, not for the one named before.
TEST(RunAcrossModels, TheCleaningIsDecidedForTheModelThatRunsAfterAnApplyInTheFirstYield) {
    struct Case {
        const char* lastRun;
        const char* before;  // "Model ID" when Run is pressed
        const char* applied;  // in the first yield of the run
        bool cleaned;
        const char* nextRun;  // then run again without a yield
        bool nextCleaned;
    };
    // In the first case a decision made before the yield would compare STEPS with STEPS and clean
    // nothing, though OTHER runs; in the second it would clean for OTHER, though STEPS runs again.
    // The third changes nothing in the yield and serves as the plain case.
    for (const Case& k : {Case{"STEPS", "STEPS", "OTHER", true, "OTHER", false},
                          Case{"STEPS", "OTHER", "STEPS", false, "STEPS", false},
                          Case{"STEPS", "OTHER", "OTHER", true, "STEPS", true}}) {
        test::CoreWindow w;
        w.AddModel("beats", "Model ID = STEPS;");
        w.AddProblem("beats", "first", "Model ID = STEPS;");
        w.Start();
        std::vector<std::string> ran;
        w.window->Models().Add("STEPS", [&ran](ModelContext& c) {
            ran.push_back("STEPS");
            c.frmMain.Line(0, 0, 100, 100, 0xFF);
        });
        w.window->Models().Add("OTHER", [&ran](ModelContext& c) {
            ran.push_back("OTHER");
            c.frmMain.Line(0, 0, 50, 50, 0xFF);
        });
        w.window->Params().par_Set("Model ID", k.lastRun, "");
        w.c().cmdRun0.Click();
        w.window->Params().par_Set("Model ID", k.before, "");
        w.s().ViewerState = "TEXT";  // Apply parses the text pane
        bool applied = false;
        w.desktop.onEveryYield = [&](long) {
            if (applied) return;
            // Set before the press, so that a yield during Apply could not press it again.
            applied = true;
            w.c().txtProblemText.SetText(std::string("<!computer:> Model ID = ") + k.applied + "; <!.>");
            w.c().cmdApply0.Click();
        };
        // Drops what the first run logged, so the count below belongs to the second run alone.
        w.mainSurface.ClearLog();
        w.c().cmdRun0.Click();
        ASSERT_TRUE(applied);
        ASSERT_EQ(ran.back(), k.applied);
        std::string why = std::string(k.before) + " applied as " + k.applied;
        EXPECT_EQ(w.mainSurface.CountOf(test::SurfaceOp::Cls), k.cleaned ? 1u : 0u) << why;
        // The run's report is made from the parameters the model started with.
        EXPECT_EQ(w.window->Record().ValueOf("Model ID"), std::optional<std::string>(k.applied)) << why;

        w.desktop.onEveryYield = nullptr;
        // Checks which model the run before was remembered as: after STEPS was applied over OTHER,
        // a further STEPS cleans nothing, while STEPS after OTHER cleans once.
        w.window->Params().par_Set("Model ID", k.nextRun, "");
        w.mainSurface.ClearLog();
        w.c().cmdRun0.Click();
        EXPECT_EQ(w.mainSurface.CountOf(test::SurfaceOp::Cls), k.nextCleaned ? 1u : 0u)
            << why << ", then " << k.nextRun;
    }
}

}  // namespace
}  // namespace vantrel
