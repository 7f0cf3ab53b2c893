/*
 * Switches the article, enlarged and slide panes of a test window through their toggles and menu
 * items, and checks that showing one hides the others. The fixture writes the state words by hand,
 * the tests call Panes or click a menu item, and Now() reads the result back from the controls,
 * comparing captions and VisibleState with what is visible. The words have to be set before a
 * toggle, because the state line, the captions and the choice between browser and text follow
 * them. Tests that loop call SetUp() again so that a case does not inherit the pane shown by the
 * case before it.
 */
#include <gtest/gtest.h>

#include "params/parameter_table.h"
#include "support/core_window.h"
#include "ui/panes.h"

namespace vantrel {
namespace {

// Which of the three panes show: article, enlarged, slide.
struct Shown {
    bool article, enlarged, slide;
    bool operator==(const Shown&) const = default;
};

class PanesTest : public ::testing::Test {
protected:
    // Also called by the tests themselves between cases, so it has to bring back the full starting
    // state: browser view, nothing shown.
    void SetUp() override {
        w.Create();
        w.s().InitCharConstants();
        w.s().SourceState = "PROBLEM";
        w.s().EditState = "VIEW";
        w.s().ViewerState = "BROWSER";
        w.s().VisibleState = "NO";
    }
    Panes& panes() { return w.window->GetPanes(); }
    // Besides returning the three flags, it checks the state word and both captions against them,
    // so a comparison with Now() also fails when a pane is right but its caption is stale. The
    // article counts as shown in either of its two forms, viewer or text box.
    Shown Now() {
        bool article = w.viewer.Visible() || w.c().txtProblemText.Visible();
        bool enlarged = w.c().SSTab1.Visible();
        bool slide = w.c().fraSnapShot.Visible();
        // The enlarged box of the current tab follows the strip.
        EXPECT_EQ(w.enlarged0.Visible(), enlarged);
        EXPECT_EQ(article, w.s().VisibleState == "YES");
        EXPECT_EQ(w.c().cmdSnapTab0.Caption(), enlarged ? "Hide Enlarged" : "Display Enlarged");
        EXPECT_EQ(w.c().cmdDisplaySnapShot0.Caption(), slide ? "Hide Slide" : "Display Slide");
        return {article, enlarged, slide};
    }
    // The calls are toggles: the pane appears only if it was hidden, and a second call with the
    // same number hides it again. Other numbers do nothing.
    void ShowOnly(int which) {
        if (which == 0) panes().cmdHideArticles_Click();
        if (which == 1) panes().ToggleEnlarged();
        if (which == 2) panes().ToggleSlide();
    }
    test::CoreWindow w;
};

// Covers the starting states (nothing or one pane shown) against the three toggles. For {1, 0} the
// enlarged pane is shown first, then the article toggle has to hide it and show the article,
// giving {true, false, false}; for {1, 1} the second toggle leaves nothing.
TEST_F(PanesTest, AtMostOnePaneShowsWhateverWasShownBefore) {
    struct Case { int before; int action; Shown after; };
    // action: 0 article toggle, 1 enlarged toggle, 2 slide toggle
    const Case cases[] = {
        {-1, 0, {true, false, false}}, {1, 0, {true, false, false}}, {2, 0, {true, false, false}},
        {0, 0, {false, false, false}},
        {-1, 1, {false, true, false}}, {0, 1, {false, true, false}}, {2, 1, {false, true, false}},
        {1, 1, {false, false, false}},
        {-1, 2, {false, false, true}}, {0, 2, {false, false, true}}, {1, 2, {false, false, true}},
        {2, 2, {false, false, false}},
    };
    for (const Case& c : cases) {
        SetUp();
        // A before of -1 means that no pane is shown before the action.
        if (c.before >= 0) ShowOnly(c.before);
        ShowOnly(c.action);
        EXPECT_EQ(Now(), c.after) << "before " << c.before << " action " << c.action;
    }
}

TEST_F(PanesTest, ClearFieldWithAnyOtherTextHidesAllThree) {
    for (int before : {0, 1, 2}) {
        SetUp();
        ShowOnly(before);
        long yieldsBefore = w.desktop.yields;
        panes().ClearFieldOnMainFrame("");
        EXPECT_EQ(Now(), (Shown{false, false, false}));
        EXPECT_EQ(w.s().VisibleState, "NO");
        EXPECT_EQ(w.c().cmdHideArticles.Caption(), "Display");
        EXPECT_EQ(w.c().lblState.Caption(), "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: NO");
        // A lower bound, since the count of yields may grow by more than one; what matters is that
        // clearing gives the window a chance to repaint.
        EXPECT_GE(w.desktop.yields, yieldsBefore + 1);
    }
}

// Sets the words directly and calls DisplayState() alone, so the line, the captions and the
// visible pane must come from the words and not from an earlier toggle.
TEST_F(PanesTest, StateLineAndCaptionsFollowTheWords) {
    w.s().SourceState = "MODEL";
    w.s().EditState = "EDIT";
    w.s().ViewerState = "TEXT";
    w.s().VisibleState = "YES";
    panes().DisplayState();
    EXPECT_EQ(w.c().lblState.Caption(), "  Source: MODEL  View/Edit: EDIT  Viewer: TEXT  Visible: YES");
    EXPECT_EQ(w.c().cmdHideArticles.Caption(), "Hide");
    EXPECT_EQ(w.c().cmdSelectViewer.Caption(), "In Browser");
    EXPECT_EQ(w.c().cmdEditOrView.Caption(), "View");
    EXPECT_TRUE(w.c().txtProblemText.Visible());
    EXPECT_FALSE(w.viewer.Visible());
    // The Display button stands beside the article that is not shown.
    EXPECT_EQ(w.c().cmdToggleModelProblem.Top(), w.c().lblCurrentProblem0.Top());
    w.s().SourceState = "PROBLEM";
    w.s().SourceState.clear();
    w.s().EditState.clear();
    // Two words are now empty. They leave gaps in the state line, and the buttons fall back to
    // their other position and caption, while Viewer and Visible keep their values.
    panes().DisplayState();
    EXPECT_EQ(w.c().lblState.Caption(), "  Source:   View/Edit:   Viewer: TEXT  Visible: YES");
    EXPECT_EQ(w.c().cmdToggleModelProblem.Top(), w.c().lblCurrentModel0.Top());
    EXPECT_EQ(w.c().cmdEditOrView.Caption(), "Edit");
}

TEST_F(PanesTest, ArticleToggleTwiceComesBackInTheViewChosenMeanwhile) {
    panes().cmdHideArticles_Click();
    EXPECT_TRUE(w.viewer.Visible());
    panes().cmdHideArticles_Click();
    // Changed while the article is hidden and without a call to DisplayState(), so the next toggle
    // has to read the word anew instead of restoring the viewer it hid.
    w.s().ViewerState = "TEXT";
    panes().cmdHideArticles_Click();
    EXPECT_TRUE(w.c().txtProblemText.Visible());
    EXPECT_FALSE(w.viewer.Visible());
}

TEST_F(PanesTest, SlideCaptionNamesTheTimeNodeAndTitle) {
    panes().ToggleSlide();
    // With neither parameter in the table both places in the caption stay empty, and the fixed
    // text around them remains.
    EXPECT_EQ(w.c().fraSnapShot.Caption(), "View Slide at time node . ");
    panes().ToggleSlide();
    w.window->Params().par_Add("view_at_number", "12", "");
    w.window->Params().par_Add("title", "T", "");
    panes().ToggleSlide();
    EXPECT_EQ(w.c().fraSnapShot.Caption(), "View Slide at time node 12. T");
}

TEST_F(PanesTest, MenuItemsRunTheirButtonOnlyWhileItIsEnabled) {
    // Pointers to members, because SetUp() may replace the controls between cases; they are
    // applied to the current w.c() at each use.
    struct Case { MenuItem MainControls::*item; Button MainControls::*button; };
    for (Case c : {Case{&MainControls::mnuHideArticles, &MainControls::cmdHideArticles},
                   {&MainControls::mnuHideDisplayEnlarged, &MainControls::cmdSnapTab0},
                   {&MainControls::mnuHideDisplaySlide, &MainControls::cmdDisplaySnapShot0}}) {
        SetUp();
        (w.c().*c.button).SetEnabled(false);
        (w.c().*c.item).Click();
        // The click on the menu item must have had no effect while its button was disabled.
        EXPECT_EQ(Now(), (Shown{false, false, false}));
        (w.c().*c.button).SetEnabled(true);
        (w.c().*c.item).Click();
        Shown s = Now();
        EXPECT_TRUE(s.article || s.enlarged || s.slide);
    }
}

TEST_F(PanesTest, EnlargedBoxOfTheCurrentTabIsBroughtToFront) {
    // The serial is compared with its earlier value, as a box brought to the front gets a higher
    // one.
    unsigned long before = w.enlarged0.FrontSerial();
    panes().ToggleEnlarged();
    EXPECT_GT(w.enlarged0.FrontSerial(), before);
}

}  // namespace
}  // namespace vantrel
