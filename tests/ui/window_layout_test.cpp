/*
 * Checks where the main window puts its panes and control panel as its size changes, that the
 * check box sets redrawing, and that ending the program throws at once. The fixture creates a new
 * window for each test. Resize sets the form's size and then calls Form_Resize itself, so
 * positions can be compared straight after it.
 */
#include <gtest/gtest.h>

#include "support/core_window.h"

namespace vantrel {
namespace {

struct Rect {
    int left, top, width, height;
    bool operator==(const Rect&) const = default;
};
Rect Of(const Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }
std::ostream& operator<<(std::ostream& o, const Rect& r) {
    return o << r.left << "," << r.top << " " << r.width << "x" << r.height;
}

class WindowLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { w.Create(); }
    void Resize(int width, int height) {
        w.c().frmMain.SetWidth(width);
        w.c().frmMain.SetHeight(height);
        w.window->Form_Resize();
    }
    // These four share one area, so most checks treat them alike.
    std::vector<Control*> Panes() {
        return {&w.viewer, &w.c().txtProblemText, &w.c().fraSnapShot, &w.c().SSTab1};
    }
    test::CoreWindow w;
};

TEST_F(WindowLayoutTest, DesignSizeWithThePanelShownAndHidden) {
    Resize(13350, 8880);
    // The height is 5915 with the panel shown and 7730 with it hidden, when 1815 is no longer
    // taken off.
    for (Control* pane : Panes()) EXPECT_EQ(Of(*pane), (Rect{120, 200, 13000, 8880 - 1150 - 1815}));
    EXPECT_EQ(w.c().fraMain.Top(), 8880 - 1815 - 820);

    w.c().mnuHideControlPanel.Click();
    EXPECT_FALSE(w.c().fraMain.Visible());
    for (Control* pane : Panes()) EXPECT_EQ(Of(*pane), (Rect{120, 200, 13000, 8880 - 1150}));

    w.c().mnuHideControlPanel.Click();
    EXPECT_TRUE(w.c().fraMain.Visible());
    for (Control* pane : Panes()) EXPECT_EQ(Of(*pane).height, 8880 - 1150 - 1815);
}

TEST_F(WindowLayoutTest, ATooLowWindowPutsThePanelAtTheTopAndKeepsPaneHeights) {
    Resize(13350, 8880);
    // The result is -65, so the panes keep the 5915 from the first Resize, which is why that call
    // is needed.
    Resize(13350, 2900);  // 2900 - 1150 - 1815 < 10
    EXPECT_EQ(w.c().fraMain.Top(), 200);
    for (Control* pane : Panes()) EXPECT_EQ(pane->Height(), 8880 - 1150 - 1815);
    EXPECT_EQ(w.viewer.Top(), 180);
    EXPECT_EQ(w.c().txtProblemText.Top(), 180);
    EXPECT_EQ(w.c().SSTab1.Top(), 200);
    Resize(13350, 8880);
    EXPECT_EQ(w.c().fraMain.Top(), 8880 - 1815 - 820);
    EXPECT_EQ(w.viewer.Top(), 200);
}

TEST_F(WindowLayoutTest, ATooNarrowWindowKeepsPaneWidthsAndTheArticleControlsAtLeft30) {
    Resize(13350, 8880);
    Resize(300, 8880);
    for (Control* pane : Panes()) EXPECT_EQ(pane->Width(), 13000);
    EXPECT_EQ(w.viewer.Left(), 30);
    EXPECT_EQ(w.c().txtProblemText.Left(), 30);
    EXPECT_EQ(w.c().fraSnapShot.Left(), 120);
}

TEST_F(WindowLayoutTest, AutoRedrawFollowsTheCheckBox) {
    w.c().chkAutoRedraw.SetValue(0);
    // The value is set before the click so that the handler sees the new one.
    w.c().chkAutoRedraw.Click();
    EXPECT_FALSE(w.mainSurface.AutoRedraw());
    EXPECT_TRUE(w.snapShot.AutoRedraw());
    w.c().chkAutoRedraw.SetValue(1);
    w.c().chkAutoRedraw.Click();
    EXPECT_TRUE(w.mainSurface.AutoRedraw());
}

TEST_F(WindowLayoutTest, EndEndsAtOnce) {
    // Nothing has been edited, so no question comes first.
    EXPECT_THROW(w.c().cmdEnd0.Click(), ProgramEnded);
    EXPECT_THROW(w.c().mnuEnd.Click(), ProgramEnded);
    EXPECT_TRUE(w.desktop.boxes.empty());
}

}  // namespace
}  // namespace vantrel
