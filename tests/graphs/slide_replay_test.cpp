/*
 * Runs a small conductivity model in a test window and checks that its slide can be drawn again
 * for another time node once the run has ended. The tests move the slider, or call ShowNode, and
 * compare the operations recorded on the slide with those of a run that drew the slide itself.
 * They also fix when the slider is shown, which nodes it covers and what the frame's caption says.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/conductivity.h"
#include "models/small_runs.h"
#include "run/run_control.h"
#include "graphs/run_record.h"
#include "graphs/slide_replay.h"

namespace vantrel {
namespace {

using test::ModelWindow;
using test::RecordingSurface;
using test::SurfaceOp;

// Everything done to the slide since it was last cleared, printed text with
// the place it starts at.
std::vector<std::string> SinceLastCls(const RecordingSurface& s) {
    std::vector<std::string> out;
    for (const SurfaceOp& op : s.Ops()) {
        // A clear empties the list and is not kept in it, so a run's own drawing and a later
        // redraw can compare equal. With no clear in the log, everything is returned.
        if (op.kind == SurfaceOp::Cls) {
            out.clear();
            continue;
        }
        std::string text = op.ToString();
        // ToString leaves out where printed text starts, so moved text would otherwise go
        // unnoticed.
        if (op.kind == SurfaceOp::Print)
            text += " at " + std::to_string(op.atX) + "," + std::to_string(op.atY);
        out.push_back(text);
    }
    return out;
}

struct SmallRun : ModelWindow {
    explicit SmallRun(const char* view = "5") : ModelWindow(test::kSmallConductor) {
        Set("view_at_number", view);
    }
    SlideReplay& replay() { return window->Replay(); }
    Slider& slider() { return window->Replay().sldSnapShot; }
};

TEST(SlideReplay, TheSlideAtNodeKAfterTheRunIsWhatTheRunDrewWithTheSlideAtK) {
    SmallRun after;
    after.Run();
    ASSERT_TRUE(after.desktop.boxes.empty());
    // Operation counts of the main surface and the five enlarged ones, taken after the run, to
    // show later that moving the slider leaves them alone.
    std::vector<std::size_t> others = {after.mainSurface.Ops().size()};
    for (int tab = 0; tab < 5; ++tab) others.push_back(after.Enlarged(tab).Ops().size());
    for (int k : {0, 1, 2, 4, 5, 7, 8, 10}) {
        SCOPED_TRACE(k);
        SmallRun drawnByTheRun(std::to_string(k).c_str());
        drawnByTheRun.Run();
        const std::vector<std::string> expected = SinceLastCls(drawnByTheRun.snapShot);
        // Two empty lists would compare equal and prove nothing.
        ASSERT_FALSE(expected.empty());

        after.snapShot.ClearLog();
        after.slider().UserChange(k);
        ASSERT_FALSE(after.snapShot.Ops().empty());
        EXPECT_EQ(after.snapShot.Ops().front().kind, SurfaceOp::Cls);
        EXPECT_EQ(SinceLastCls(after.snapShot), expected);
        EXPECT_EQ(after.c().fraSnapShot.Caption(),
                  "View Slide at time node " + std::to_string(k) + ". Small conductor");
        EXPECT_TRUE(after.desktop.boxes.empty());
    }
    // Only the slide is drawn again.
    std::vector<std::size_t> now = {after.mainSurface.Ops().size()};
    for (int tab = 0; tab < 5; ++tab) now.push_back(after.Enlarged(tab).Ops().size());
    EXPECT_EQ(now, others);
}

TEST(SlideReplay, TheSliderOffersTheNodesOfTheLastConductivityRunOnceItHasEnded) {
    struct Case {
        const char* name;
        const char* view;
        int stopAtStep;  // 0: the run ends by itself
        bool offered;
        int last, value;
    };
    // The slider starts at the article's node if that lies in 0..last, else at 0. The step at
    // which the run is stopped does not count: stopping at time node 3 leaves nodes 0..2, so node
    // 5 falls back to 0, and stopping at 1 leaves nothing to offer.
    const Case cases[] = {
        {"complete run", "5", 0, true, 10, 5},
        {"slide node beyond the run", "11", 0, true, 10, 0},
        {"slide node below the run", "-3", 0, true, 10, 0},
        {"slide node at the last step", "10", 0, true, 10, 10},
        {"stopped after two steps", "5", 3, true, 2, 0},
        {"stopped before a step", "5", 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallRun w(c.view);
        EXPECT_FALSE(w.slider().Visible());
        bool shownDuringTheRun = false;
        w.desktop.onEveryYield = [&](long) {
            if (!w.window->Run().Running()) return;
            // Stays true once set, so a slider shown at a single yield is still caught after the
            // run.
            shownDuringTheRun = shownDuringTheRun || w.slider().Visible();
            if (c.stopAtStep && w.window->Conductivity().TimeNode == c.stopAtStep) w.c().cmdStop.Click();
        };
        w.Run();
        EXPECT_FALSE(shownDuringTheRun);
        EXPECT_EQ(w.slider().Visible(), c.offered);
        if (!c.offered) continue;
        EXPECT_EQ(w.slider().Min(), 0);
        EXPECT_EQ(w.slider().Max(), c.last);
        EXPECT_EQ(w.slider().Value(), c.value);
    }
}

TEST(SlideReplay, OtherRunsAndFailedRunsOfferNoNodesAndHideTheSlider) {
    SmallRun w;
    w.Run();
    ASSERT_TRUE(w.slider().Visible());
    // Fewer than five cells: the run fails at the conductivity's slide.
    w.Set("x_max", "3");
    w.Run();
    // The box shows that the run failed, and the slider was visible before, so it is the failed
    // run that hid it.
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    EXPECT_FALSE(w.slider().Visible());
    w.Set("x_max", "20");
    w.Run();
    EXPECT_TRUE(w.slider().Visible());
    w.Set("Model ID", "BEATS");
    w.Run();
    EXPECT_FALSE(w.slider().Visible());
}

TEST(SlideReplay, DuringARunTheSlideIsTheRunsAlone) {
    SmallRun w;
    w.Run();
    // Moves the slider off the article's node 5, so that the last check can see the second run put
    // it back.
    w.slider().UserChange(8);
    // A second run draws on the slide as ever; a move of the slider while it
    // runs draws nothing.
    w.snapShot.ClearLog();
    w.desktop.onEveryYield = [&](long) {
        if (w.window->Run().Running()) w.replay().ShowNode(3);
    };
    w.Run();
    SmallRun fresh;
    fresh.Run();
    EXPECT_EQ(SinceLastCls(w.snapShot), SinceLastCls(fresh.snapShot));
    // A redraw for a node begins with a clear, so a log without one means that none of the
    // ShowNode calls drew.
    EXPECT_EQ(w.snapShot.CountOf(SurfaceOp::Cls), 0u);
    EXPECT_EQ(w.slider().Value(), 5);
}

TEST(SlideReplay, TheFramesCaptionNamesTheNodeShownAlsoWhenTheSlideIsShownAgain) {
    SmallRun w;
    w.Run();
    // Before the slider moves, the slide names the article's node as ever.
    w.c().cmdDisplaySnapShot0.Click();
    EXPECT_EQ(w.c().fraSnapShot.Caption(), "View Slide at time node 5. Small conductor");
    w.slider().UserChange(7);
    EXPECT_EQ(w.c().fraSnapShot.Caption(), "View Slide at time node 7. Small conductor");
    w.c().cmdDisplaySnapShot0.Click();
    // The frame must be hidden here, so that the menu item below really shows it again; the
    // caption then keeps node 7 and does not fall back to 5.
    EXPECT_FALSE(w.c().fraSnapShot.Visible());
    w.c().mnuHideDisplaySlide.Click();
    EXPECT_TRUE(w.c().fraSnapShot.Visible());
    EXPECT_EQ(w.c().fraSnapShot.Caption(), "View Slide at time node 7. Small conductor");
    // Beyond the ends the slider stops at them.
    w.slider().UserChange(99);
    EXPECT_EQ(w.slider().Value(), 10);
    EXPECT_EQ(w.c().fraSnapShot.Caption(), "View Slide at time node 10. Small conductor");
    w.slider().UserChange(-1);
    EXPECT_EQ(w.c().fraSnapShot.Caption(), "View Slide at time node 0. Small conductor");
}

}  // namespace
}  // namespace vantrel
