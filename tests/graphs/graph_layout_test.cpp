/*
 * Checks where and how graphs are placed on the main window, the slide and the enlarged tabs,
 * using surfaces that record each drawing call instead of painting. Most drawing checks compare a
 * surface's log with that of the plotter called directly on a fresh surface, so they test the
 * arguments the layout works out, while a few literal lines pin down what those arguments give on
 * screen. The fixture owns the controls and surfaces and connects the tab strip and the clean-up
 * button to the layout. Tabs must be prepared before drawing, since that creates their boxes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "platform/app_error.h"
#include "graphs/enlarged_boxes.h"
#include "graphs/graph_layout.h"
#include "graphs/plotter.h"
#include "support/recording_surface.h"
#include "ui/main_controls.h"

namespace vantrel {
namespace {

using test::RecordingSurface;
using test::SurfaceOp;
using Log = std::vector<std::string>;

// The cast is to a reference, so a surface of another type throws std::bad_cast instead of giving
// an empty log that might pass a check.
Log OpsOf(const Surface& s) {
    Log out;
    for (const SurfaceOp& op : dynamic_cast<const RecordingSurface&>(s).Ops()) out.push_back(op.ToString());
    return out;
}

class GraphLayoutTest : public ::testing::Test {
protected:
    GraphLayoutTest() {
        c.InitDesignState();
        state.GraphsForeColor = 0xEFFFFF;
        state.GraphsBackColor = 0x102030;
        enlarged0.SetGeometry(0, 0, 11295, 6015);
        c.SSTab1.SetWidth(11535);
        // Clicks reach the layout only through these handlers, so selecting a tab in a test runs
        // SSTab1_Click with the number of the tab that was left.
        c.cmdCleanUp0.onClick = [this] { layout.CleanGraphs(); };
        c.SSTab1.onClick = [this](int previous) { layout.SSTab1_Click(previous); };
    }
    // Going from one tab to five makes boxes and cleans the graphs, which leaves entries in the
    // logs. They are cleared here, so a test sees only its own drawing; calling this again also
    // gives a loop a fresh start.
    void PrepareFiveTabs() {
        layout.OrganizeTabs(c.SSTab1, 5);
        for (Surface* s : {static_cast<Surface*>(&frmMain), static_cast<Surface*>(&picSnapShot)})
            dynamic_cast<RecordingSurface&>(*s).ClearLog();
        for (int i = 0; i < boxes.Count(); ++i) dynamic_cast<RecordingSurface&>(boxes[i]).ClearLog();
    }
    RecordingSurface& Box(int i) { return dynamic_cast<RecordingSurface&>(boxes[i]); }

    // What the plotter draws for one set of arguments, on a fresh surface.
    static Log Expected(double x, std::int32_t y, std::int32_t xLength, double yLength, std::int16_t row,
                        bool numbers, const std::vector<double>& f, Color colour, const std::string& legend) {
        // The range 0 to 1 and the foreground colour are fixed here, so this fits only calls that
        // draw with that range and with the fixture's GraphsForeColor.
        RecordingSurface s;
        draw_function(x, y, xLength, yLength, row, s, numbers, f, false, true, true, 0, 1, colour, legend,
                      0xEFFFFF);
        return OpsOf(s);
    }

    AppState state;
    MainControls c;
    RecordingSurface frmMain{"frmMain"}, picSnapShot{"picSnapShot"}, enlarged0{"picEnlarged0"};
    EnlargedBoxes boxes{enlarged0};
    // Declared after everything it is built on, because members are constructed in the order of
    // declaration; boxes likewise follows enlarged0.
    GraphLayout layout{state, {c.SSTab1, c.cmdSnapTab0, c.cmdCleanUp0, c.fraSnapShot}, frmMain, picSnapShot,
                       boxes};

    // Nine values span eight intervals and rise to 1 in the middle, so the greatest value is at
    // neither end.
    const std::vector<double> f{0, 0.25, 0.5, 0.75, 1, 0.75, 0.5, 0.25, 0};
};

TEST_F(GraphLayoutTest, StepZeroDrawsTheCascadeStartTheSlideAndTheEnlargedTab) {
    PrepareFiveTabs();
    layout.OrganizeAndDraw(2, f, 0, 1, 1000, 3000, 0x7F1F00FF, 0, 0, 10, 8, "Charge");

    const Color colour = 0x0F00FF;
    EXPECT_EQ(OpsOf(frmMain), Expected(1000, 3000, 4000, 2000, 2, false, f, colour, ""));
    EXPECT_EQ(OpsOf(picSnapShot), Expected(50, 6000, 8000, 4500, 2, true, f, colour, "Charge"));
    // The plot on a tab is the box less 4000 in width and 2000 in height: 11295 - 4000 = 7295 and
    // 6015 - 2000 = 4015.
    EXPECT_EQ(OpsOf(Box(2)), Expected(50, 4015, 7295, 4015, 1, false, f, colour, ""));
    for (int i : {0, 1, 3, 4}) EXPECT_TRUE(Box(i).Ops().empty()) << i;
    EXPECT_EQ(c.SSTab1.TabCaption(2), "Charge");

    // What that is on screen: every step before the last carries an empty
    // legend line; the slide prints its values on row 2.
    EXPECT_EQ(frmMain.DrawLog().front(), "Circle(1000,3000,10,&H6400)");
    EXPECT_EQ(frmMain.DrawLog().back(), "PrintLn()");
    EXPECT_EQ(frmMain.Ops().back().atY, 3200);
    EXPECT_EQ(picSnapShot.DrawLog().back(), "PrintLn(     * 1   = Charge)");
    // With values printed, the legend lies 200 per row plus 100 below the edge, here 2 * 200 +
    // 100. Without values it lies 200 below, whatever the row.
    EXPECT_EQ(picSnapShot.Ops().back().atY, 6000 + 400 + 100);
    EXPECT_EQ(Box(2).DrawLog().front(), "Circle(50,4015,10,&H6400)");
    // The first segment ends one interval along: 50 + 7295 / 8 = 961.875, rounded to 962.
    EXPECT_EQ(Box(2).DrawLog()[2], "Line(962,3061,50,4015,&HF00FF)");
}

TEST_F(GraphLayoutTest, TheLastStepIsLowerCarriesTheTitleAndPrintsValuesOnTheTab) {
    PrepareFiveTabs();
    layout.OrganizeAndDraw(4, f, 0, 1, 1000, 3000, 0x00FFFF, 10, 3, 10, 8, "Potential");

    // Step 10 with xMax 8 shifts the start by 10 * 2000 / 8 = 2500, and being the last of 10 steps
    // it is lowered by the full 500. The tab gets the same shift from its own start at 50.
    EXPECT_EQ(OpsOf(frmMain), Expected(3500, 3500, 4000, 2000, 4, false, f, 0x00FFFF, "Potential"));
    EXPECT_TRUE(picSnapShot.Ops().empty());
    EXPECT_EQ(OpsOf(Box(4)), Expected(2550, 4515, 7295, 4015, 1, true, f, 0x00FFFF, "Potential"));
    EXPECT_EQ(c.SSTab1.TabCaption(4), "Potential");

    EXPECT_EQ(frmMain.DrawLog().back(), "PrintLn(Potential)");
    EXPECT_EQ(frmMain.Ops().back().atX, 3500);
    EXPECT_EQ(frmMain.Ops().back().atY, 3700);
    EXPECT_EQ(Box(4).DrawLog().back(), "PrintLn(     * 1   = Potential)");
    EXPECT_EQ(Box(4).Ops().back().atY, 4515 + 200 + 100);
}

TEST_F(GraphLayoutTest, TheCascadeShiftsByFloatingStepsAndRoundsOnlyTheBottomEdge) {
    struct Case {
        std::int32_t z, zMax, xMax;
        double x;
        double y;
    };
    // The drop is 500 * z / zMax, rounded with halves going to the even number: step 1 of 1000
    // gives 0.5 and stays at 3000, step 3 gives 1.5 and becomes 3002. The x start keeps its
    // fraction.
    for (Case k : {Case{1, 1000, 8, 1250, 3000}, Case{3, 1000, 7, 1000 + 6000.0 / 7, 3002},
                   Case{5, 10, 3, 1000 + 10000.0 / 3, 3250}}) {
        PrepareFiveTabs();
        layout.OrganizeAndDraw(0, f, 0, 1, 1000, 3000, 0xFF, k.z, -1, k.zMax, k.xMax, "Field");
        // The bare legend's dot sits at the unrounded start, 200 below the edge.
        const SurfaceOp& dot = frmMain.Ops()[frmMain.Ops().size() - 2];
        EXPECT_EQ(dot.kind, SurfaceOp::Circle);
        EXPECT_DOUBLE_EQ(dot.a, k.x) << k.z << "/" << k.zMax;
        EXPECT_EQ(dot.b, k.y + 200) << k.z << "/" << k.zMax;
        EXPECT_TRUE(picSnapShot.Ops().empty());
    }
}

TEST_F(GraphLayoutTest, TheColourLosesItsTopByteAndTheBlueBitOfValueSixteen) {
    struct Case {
        std::int32_t in;
        Color out;
    };
    // 0x7F1F00FF loses its top byte to become 0x1F00FF, and then bit 0x100000, which leaves
    // 0x0F00FF. A colour made of that bit alone turns black.
    for (Case k :
         {Case{0x7F1F00FF, 0x0F00FF}, Case{0x00FFFF, 0x00FFFF}, Case{0x100000, 0}, Case{-1, 0xEFFFFF}}) {
        PrepareFiveTabs();
        layout.OrganizeAndDraw(1, f, 0, 1, 0, 3000, k.in, 0, 0, 10, 8, "Current");
        for (const Surface* s :
             {static_cast<const Surface*>(&frmMain), static_cast<const Surface*>(&picSnapShot),
              static_cast<const Surface*>(&boxes[1])}) {
            const auto& ops = dynamic_cast<const RecordingSurface&>(*s).Ops();
            // The first line is looked for because the circle drawn before it has a fixed colour
            // of its own.
            auto line = std::find_if(ops.begin(), ops.end(),
                                     [](const SurfaceOp& op) { return op.kind == SurfaceOp::Line; });
            ASSERT_NE(line, ops.end());
            EXPECT_EQ(line->color, k.out) << std::hex << k.in;
        }
    }
}

// Floating-point division by zero would quietly give infinity or NaN as a position, so the error
// has to be raised on purpose, for either count.
TEST_F(GraphLayoutTest, ZeroStepCountsAreADivisionByZeroBeforeAnythingIsDrawn) {
    PrepareFiveTabs();
    for (auto [zMax, xMax] : {std::pair{0, 8}, std::pair{10, 0}}) {
        try {
            layout.OrganizeAndDraw(0, f, 0, 1, 0, 3000, 0xFF, 0, 0, zMax, xMax, "Field");
            ADD_FAILURE() << zMax << " " << xMax;
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), err::kDivisionByZero);
        }
    }
    EXPECT_TRUE(frmMain.Ops().empty());
}

TEST_F(GraphLayoutTest, TabsPerRowIsTheStripWidthOverTwoThousandAtLeastOne) {
    struct Case {
        int width;
        int perRow;
    };
    // Halves round to the even number: 5000 / 2000 = 2.5 gives 2, but 7000 / 2000 = 3.5 gives 4. A
    // width of 999 rounds to 0 and is raised to 1.
    for (Case k : {Case{999, 1}, Case{2999, 1}, Case{5000, 2}, Case{7000, 4}, Case{11535, 6}}) {
        c.cmdSnapTab0.SetEnabled(false);
        c.SSTab1.SetWidth(k.width);
        layout.OrganizeTabs(c.SSTab1, 1);
        EXPECT_EQ(c.SSTab1.TabsPerRow(), k.perRow) << k.width;
        EXPECT_TRUE(c.cmdSnapTab0.Enabled());
        EXPECT_EQ(c.SSTab1.Tabs(), 1);
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(frmMain.Ops().empty());
    }
}

TEST_F(GraphLayoutTest, TheFirstPreparationCreatesTheBoxesAndCleansTheGraphsOnce) {
    c.cmdSnapTab0.SetEnabled(false);
    layout.OrganizeTabs(c.SSTab1, 5);

    EXPECT_TRUE(c.cmdSnapTab0.Enabled());
    EXPECT_EQ(c.SSTab1.Tabs(), 5);
    EXPECT_EQ(c.SSTab1.TabsPerRow(), 6);
    ASSERT_EQ(boxes.Count(), 5);
    // Box 0 is the one the fixture supplied; the others take its size and start hidden. A single
    // "Cls" in each log shows that cleaning ran once, after the boxes were made.
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(Box(i).Width(), 11295);
        EXPECT_EQ(Box(i).Height(), 6015);
        EXPECT_FALSE(Box(i).Visible());
        EXPECT_EQ(OpsOf(Box(i)), (Log{"ForeColor(&HEFFFFF)", "BackColor(&H102030)", "Cls"})) << i;
    }
    EXPECT_EQ(OpsOf(frmMain), Log{"Cls"});

    PrepareFiveTabs();
    // Asking for the tab count already in place must neither add boxes nor clean, or the graphs of
    // the last run would be wiped.
    layout.OrganizeTabs(c.SSTab1, 5);
    EXPECT_EQ(boxes.Count(), 5);
    EXPECT_TRUE(frmMain.Ops().empty());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Box(i).Ops().empty()) << i;
}

TEST_F(GraphLayoutTest, CleanGraphsClearsEveryTabTheWindowAndTheSlideInTheGraphColours) {
    // These values differ from both graph colours, so the later checks can pass only if cleaning
    // sets them.
    c.fraSnapShot.SetForeColor(0x1);
    c.fraSnapShot.SetBackColor(0x2);
    layout.CleanGraphs();  // one tab before the first run
    EXPECT_EQ(OpsOf(enlarged0), (Log{"ForeColor(&HEFFFFF)", "BackColor(&H102030)", "Cls"}));
    EXPECT_EQ(OpsOf(frmMain), Log{"Cls"});
    EXPECT_EQ(OpsOf(picSnapShot), (Log{"BackColor(&H102030)", "Cls"}));
    EXPECT_EQ(c.fraSnapShot.ForeColor(), 0xEFFFFFu);
    EXPECT_EQ(c.fraSnapShot.BackColor(), 0x102030u);

    PrepareFiveTabs();
    layout.CleanGraphs();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(OpsOf(Box(i)), (Log{"ForeColor(&HEFFFFF)", "BackColor(&H102030)", "Cls"})) << i;
}

TEST_F(GraphLayoutTest, ChoosingATabHidesThePreviousBoxAndShowsTheChosenOneInFront) {
    PrepareFiveTabs();
    // New boxes are hidden, so box 0 is shown by hand to give the handler something to hide.
    Box(0).SetVisible(true);
    const unsigned long front3 = Box(3).FrontSerial();
    c.SSTab1.UserSelect(3);
    EXPECT_FALSE(Box(0).Visible());
    EXPECT_TRUE(Box(3).Visible());
    EXPECT_EQ(Box(3).FrontSerial(), front3 + 1);

    // Previous and chosen are the same box here, so hiding must come before showing; the other way
    // round would leave the strip with no visible box.
    c.SSTab1.UserSelect(3);  // the current tab again: hidden, then shown
    EXPECT_TRUE(Box(3).Visible());
    EXPECT_EQ(Box(3).FrontSerial(), front3 + 2);
    for (int i : {0, 1, 2, 4}) EXPECT_FALSE(Box(i).Visible()) << i;
}

}  // namespace
}  // namespace vantrel
