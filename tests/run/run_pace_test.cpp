#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "models/model_context.h"
#include "models/model_registry.h"
#include "run/run_control.h"
#include "support/core_window.h"

namespace vantrel {
namespace {

// A model of ten polls that notes the clock when each step starts and
// yields once while it computes.
struct PacedModel {
    std::vector<double> at;
    bool computing = false;
    std::function<double()> clock;
    std::function<void(int step)> work;  // the step's own computing, outside any yield

    void Run(ModelContext& context) {
        context.run.SetTotalSteps(10);
        for (int step = 0; step < 10; ++step) {
            if (context.run.Exit_Suspend_Step_Stop()) return;
            at.push_back(clock());
            if (work) work(step);
            computing = true;
            context.desktop.DoEvents();
            computing = false;
        }
    }
};

// What holds the run once, after its third step, at the fake clock.
enum class Hold { Suspension, QuestionAtThePoll, QuestionDuringThePacedWait, QuestionInTheModelsYield, BriefYield, SlowStep };

struct PacedRun {
    test::CoreWindow core;
    MainWindow& window = core.Create();
    PacedModel model;
    double now = 1000;
    std::vector<std::string> whileHeld;

    explicit PacedRun(Hold hold) {
        window.State().InitCharConstants();
        window.Controls().SSTab1.SetWidth(11535);
        model.clock = [this] { return now; };
        window.Models().Add("PACED", [this](ModelContext& context) { model.Run(context); });
        window.Params().par_Add("Model ID", "PACED", "");
        window.Run().SetClock([this] { return now; });
        // Normal: 20 seconds over ten steps, one step every two seconds.
        window.Controls().mnuSpeedNormal.Click();

        test::ScriptedDesktop& desktop = core.desktop;
        desktop.onWait = [this](int ms) { now += ms / 1000.0; };
        int waitsBeforeStep3 = 0;
        bool held = false;
        desktop.onEveryYield = [this, hold, &desktop, waitsBeforeStep3, held](long) mutable {
            if (held || model.at.size() != 3) return;
            MainControls& c = window.Controls();
            switch (hold) {
            case Hold::Suspension:
                if (model.computing) {
                    c.cmdSuspend.Click();
                } else if (window.Run().SuspendFlagSet) {
                    // A hundred seconds suspended, in ten passes of the wait.
                    now += 10;
                    whileHeld.push_back(c.lblRunStatus.Caption());
                    if (whileHeld.size() == 10) {
                        c.cmdSuspend.Click();
                        held = true;
                    }
                }
                break;
            case Hold::QuestionAtThePoll:
                if (!model.computing) {
                    // The first yield of the poll: a command asks, and the
                    // answer takes thirty seconds.
                    desktop.MsgBox("A question", vbOKOnly);
                    now += 30;
                    held = true;
                }
                break;
            case Hold::QuestionDuringThePacedWait:
                if (!model.computing && ++waitsBeforeStep3 == 10) {
                    desktop.MsgBox("A question", vbOKOnly);
                    now += 30;
                    held = true;
                }
                break;
            case Hold::QuestionInTheModelsYield:
                if (model.computing) {
                    desktop.MsgBox("A question", vbOKOnly);
                    now += 30;
                    held = true;
                }
                break;
            case Hold::BriefYield:
                if (model.computing) {
                    now += 0.1;  // a repaint: part of running, no hold
                    held = true;
                }
                break;
            case Hold::SlowStep: break;
            }
        };
        if (hold == Hold::SlowStep)
            model.work = [this](int step) {
                if (step == 2) now += 10;  // the third step's work takes ten seconds
            };
        window.Controls().cmdRun0.Click();
    }
};

TEST(RunPace, AfterAnythingThatHeldTheRunThePaceGoesOnAtItsIntervalAndTheElapsedTimeLeavesTheHoldOut) {
    struct Case {
        Hold hold;
        const char* name;
        double heldGap;  // between the third and the fourth step
        const char* finished;
    };
    for (const Case& k : {
             // Resume lets the waiting step go at once; the next one comes
             // an interval later.
             Case{Hold::Suspension, "suspension", 100, "Finished: 10 steps in 16.0 s"},
             // The step waits what was left of its interval after the answer.
             Case{Hold::QuestionAtThePoll, "question at the poll", 32, "Finished: 10 steps in 18.0 s"},
             Case{Hold::QuestionDuringThePacedWait, "question in the wait", 32, "Finished: 10 steps in 18.0 s"},
             Case{Hold::QuestionInTheModelsYield, "question in the model's yield", 32,
                  "Finished: 10 steps in 18.0 s"},
             // A brief yield is part of the step: the pace absorbs it.
             Case{Hold::BriefYield, "brief yield", 2, "Finished: 10 steps in 18.0 s"},
             // The slow step ran: its time counts, and the late step goes at
             // once without the steps after it catching up.
             Case{Hold::SlowStep, "slow step", 10, "Finished: 10 steps in 26.0 s"},
         }) {
        PacedRun r(k.hold);
        const std::vector<double>& at = r.model.at;
        ASSERT_EQ(at.size(), 10u) << k.name;
        for (std::size_t i = 1; i < at.size(); ++i) {
            const double expected = i == 3 ? k.heldGap : 2.0;
            EXPECT_NEAR(at[i] - at[i - 1], expected, 0.005) << k.name << ", step " << i;
        }
        EXPECT_EQ(r.window.Controls().lblRunStatus.Caption(), k.finished) << k.name;
        if (k.hold == Hold::Suspension) {
            // While suspended the line stands still at the third step; the
            // clock's seconds, which leave the hold out, come with the end.
            ASSERT_EQ(r.whileHeld.size(), 10u);
            for (const std::string& line : r.whileHeld) EXPECT_EQ(line, "Paced: step 3 of 10, Suspended");
        }
    }
}

}  // namespace
}  // namespace vantrel
