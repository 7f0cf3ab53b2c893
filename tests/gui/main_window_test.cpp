/*
 * Starts the real window on a small library and checks that the Qt widgets and the core's controls
 * stay in step. Input goes in on one side, as a click, a key, a resize or a value set on a core
 * control, and the result is read on the other, by widget object name or from the core. A shared
 * fixture opens the window and waits for the first problem's page; parameterised fixtures derived
 * from it repeat one check over window sizes, failures and keys. Tests that depend on the page
 * first assert that it has loaded.
 */
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QWebEngineView>

#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "platform/app_error.h"
#include "qt/qt_units.h"
#include "qt/qt_viewer.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

class MainWindowTest : public ::testing::Test {
protected:
    // A fatal GoogleTest assertion cannot be used in a constructor, so the outcome of the wait is
    // kept in loaded and each test that needs the page asserts it. The fixture folder must be
    // filled before StartWindow, which reads the library from it.
    MainWindowTest() {
        folder.CopyFixture("library_basic");
        window = StartWindow(folder.Path());
        loaded = WaitForPage(window->Viewer(), "/Problems/first/index.htm");
    }
    // The core's side of the window. Tests change a control here and look at the Qt widget of the
    // same name, or the other way round.
    MainControls& Controls() { return window->Core().Controls(); }
    std::string StateLine() { return Find<QLabel>(*window, "lblState")->text().toStdString(); }

    // Declared before the window so that it is destroyed after it: the window never outlives the
    // folder it was started on.
    ProgramFolder folder;
    std::unique_ptr<qt::QtMainWindow> window;
    bool loaded = false;
};

// A separator has neither text nor shortcut, so it is written as two empty strings.
struct MenuEntry {
    std::string caption;
    std::string shortcut;
};
// With dropDown false the entry is a command on the bar itself, as Run, Step and End are, and its
// items are not looked at.
struct BarEntry {
    std::string caption;
    bool dropDown;
    std::vector<MenuEntry> items;
};

TEST_F(MainWindowTest, TheMenuBarIsTheMenuTable) {
    const std::vector<BarEntry> expected = {
        {"&File",
         true,
         {{"Select &Model", "Ctrl+M"},
          {"Select &Problem", "Ctrl+P"},
          {"&Save From Text", "F2"},
          {"Save From Text of Browser &As", "F3"},
          // The graphs in view, for a worksheet.
          {"", ""},
          {"Export as P&DF...", "Ctrl+Shift+E"},
          {"P&rint...", "Ctrl+Shift+P"}}},
        {"&View",
         true,
         {{"In &Text", "Ctrl+T"},
          {"In &Browser", ""},
          {"Hide/Display &Articles", ""},
          {"Value&s Beside the Article", "Alt+K"},
          {"&Hide/Display Control Panel", ""},
          {"Hide/Display E&nlarged", ""},
          {"Hide/Display S&lide", ""},
          {"&Clean up Graphs", ""},
          // The binding's own view setting, after a separator.
          {"", ""},
          {"Show Axes and &Values", ""},
          {"Pro&jector Colours", ""},
          {"&Fit Graphs to Window", ""}}},
        {"&Work",
         true,
         {{"as Article &Editor", ""},
          {"as &User", ""},
          {"&Apply Parameters", ""},
          {"Parameters &in Use...", "Ctrl+U"},
          {"Run Re&port...", "Ctrl+R"},
          {"Restore the Library's &Version", ""},
          // The library's models by title, and every model's problems, filled as they open.
          {"", ""},
          {"&Models", ""},
          {"", ""},
          {"P&roblems", ""}}},
        {"&Run", false, {}},
        {"&Step", false, {}},
        {"Spee&d", true, {{"&Full Speed", ""}, {"F&ast", ""}, {"&Normal", ""}, {"S&low", ""}}},
        {"&Help",
         true,
         {{"&Readme", ""},
          {"How To Add &Model and Problems", ""},
          {"&Brief Instructions", "F1"},
          {"How to &Edit Article", "F4"},
          {"", ""},
          {"&About Vantrel", ""}}},
        {"&End", false, {}},
    };
    const QList<QAction*> bar = window->menuBar()->actions();
    // The size is asserted before the loop because both lists are read with the same index; a
    // missing entry would otherwise read past the end.
    ASSERT_EQ(bar.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QAction* top = bar[static_cast<qsizetype>(i)];
        EXPECT_EQ(top->text().toStdString(), expected[i].caption);
        EXPECT_EQ(top->menu() != nullptr, expected[i].dropDown) << expected[i].caption;
        if (!top->menu()) continue;
        const QList<QAction*> items = top->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[i].items.size())) << expected[i].caption;
        for (std::size_t j = 0; j < expected[i].items.size(); ++j) {
            EXPECT_EQ(items[static_cast<qsizetype>(j)]->text().toStdString(), expected[i].items[j].caption);
            // toString gives the portable form by default, so "Ctrl+M" compares the same on each
            // platform, and an action with no shortcut gives an empty string.
            EXPECT_EQ(items[static_cast<qsizetype>(j)]->shortcut().toString().toStdString(),
                      expected[i].items[j].shortcut);
        }
    }
}

// A failure's end line or a long problem's name in the status line is cut
// at the window's edge: the window keeps its width, so on a small screen it
// never reaches past the screen's edge.
TEST_F(MainWindowTest, ALongStatusLineDoesNotWidenTheWindow) {
    ASSERT_TRUE(loaded);
    // Layout requests are posted events. They are delivered before the first measurement, so the
    // width is a settled one, and again after the captions change, so that a widening would have
    // happened by then.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const int width = window->frameGeometry().width();
    // Long enough to matter: at even 5 pixels a letter, 400 letters need 2000 pixels, twice the
    // limit checked on the minimum width below.
    const std::string longLine(400, 'x');
    Controls().lblRunStatus.SetCaption("Ended at step 158 (t = 79000 s): " + longLine);
    Controls().lblRunOf.SetCaption("One Dimentional Conductivity, " + longLine);
    Controls().lblPictureRuns.SetCaption("3 runs in the picture " + longLine);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->frameGeometry().width(), width);
    // The unchanged width alone would not show what the layout demands. The minimum size hint
    // does, and it would grow with the captions if the labels passed on their full text width.
    EXPECT_LT(window->minimumSizeHint().width(), 1000);
}

TEST_F(MainWindowTest, MenuItemsShowTheirEnabledState) {
    ASSERT_TRUE(loaded);
    // Showing an article ends in View mode: both save items are disabled.
    EXPECT_FALSE(Find<QAction>(*window, "mnuSaveFromText")->isEnabled());
    EXPECT_FALSE(Find<QAction>(*window, "mnuSaveAs")->isEnabled());
    EXPECT_TRUE(Find<QAction>(*window, "mnuSelectModel")->isEnabled());
    // Switched off and then on again, so both directions are seen to reach the action whatever
    // state it started in.
    Controls().mnuStep.SetEnabled(false);
    EXPECT_FALSE(Find<QAction>(*window, "mnuStep")->isEnabled());
    Controls().mnuStep.SetEnabled(true);
    EXPECT_TRUE(Find<QAction>(*window, "mnuStep")->isEnabled());
}

TEST_F(MainWindowTest, AMenuCommandRunsItsItem) {
    ASSERT_TRUE(loaded);
    // Triggering the action goes the whole way: menu item, core handler, viewer hidden, then the
    // button's caption and the state line updated to match.
    Find<QAction>(*window, "mnuHideArticles")->trigger();
    EXPECT_TRUE(window->Viewer().View()->isHidden());
    EXPECT_EQ(Find<QPushButton>(*window, "cmdHideArticles")->text().toStdString(), "Display");
    EXPECT_EQ(StateLine(), "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: NO");
}

TEST_F(MainWindowTest, TheDisplayButtonShowsTheOtherArticleAndStandsBesideItsCaption) {
    ASSERT_TRUE(loaded);
    auto* display = Find<QPushButton>(*window, "cmdToggleModelProblem");
    auto* model = Find<QLabel>(*window, "lblCurrentModel0");
    auto* problem = Find<QLabel>(*window, "lblCurrentProblem0");
    // geometry() is relative to the parent widget, so these heights compare only between widgets
    // with the same parent.
    auto middle = [](QWidget* w) { return w->geometry().center().y(); };
    EXPECT_NEAR(middle(display), middle(model), 3);

    // With the problem showing, the button offers the model and stands at the model's caption.
    // After the click the model shows, and the button has moved down or up to the problem's
    // caption.
    display->click();
    ASSERT_TRUE(WaitForPage(window->Viewer(), "/Models/beats/index.htm"));
    EXPECT_EQ(StateLine(), "  Source: MODEL  View/Edit: VIEW  Viewer: BROWSER  Visible: YES");
    EXPECT_NEAR(middle(display), middle(problem), 3);
}

TEST_F(MainWindowTest, TheTextPaneHoldsTheArticleReadOnly) {
    ASSERT_TRUE(loaded);
    auto* text = Find<QPlainTextEdit>(*window, "txtProblemText");
    EXPECT_TRUE(text->toPlainText().contains("How many beats fit in the window?"));
    EXPECT_TRUE(text->isReadOnly());
    // The pane is filled even while the browser is the viewer in use, so its text can be read
    // without being shown.
    EXPECT_TRUE(text->isHidden());
}

// Sizes within the offscreen screen (800 x 600).
struct SizeCase {
    // Also used as the test's name suffix, so it must be unique in the suite and made of letters
    // and digits.
    const char* name;
    QSize size;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class MainWindowLayoutTest : public MainWindowTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(MainWindowLayoutTest, PanesAndPanelFollowTheWindowSize) {
    ASSERT_TRUE(loaded);
    const QSize size = GetParam().size;
    window->resize(size);
    QCoreApplication::processEvents();
    // The outer size, frame and menu bar included; the status line under the
    // main area is the binding's own, and the core lays out what lies above it.
    auto* status = Find<QStatusBar>(*window, "statusBar");
    ASSERT_TRUE(status->isVisible());
    // QRect::bottom() is the last row inside the rectangle, so one more is the row directly below:
    // no gap and no overlap.
    EXPECT_EQ(status->geometry().top(), window->centralWidget()->geometry().bottom() + 1);
    // The core lays out in twips, 15 to a pixel: a frame 780 pixels wide gives W = 11700.
    const int W = window->frameGeometry().width() * 15;
    const int H = (window->frameGeometry().height() - status->height()) * 15;
    EXPECT_GE(W, size.width() * 15);
    const int panel = Controls().fraMain.Height();
    EXPECT_EQ(Controls().frmMain.Width(), W);
    EXPECT_EQ(Controls().frmMain.Height(), H);
    // For W = 11700 the pane is 11350 twips wide, starting 120 twips or 8 pixels from the left.
    // Its lower edge is at 200 + H - 1150 - panel = H - panel - 950, which leaves 130 twips above
    // the panel's top at H - panel - 820.
    const QRect panes(qt::TwipsToPixels(120), qt::TwipsToPixels(200), qt::TwipsToPixels(W - 350),
                      qt::TwipsToPixels(H - 1150 - panel));
    EXPECT_EQ(window->Viewer().View()->geometry(), panes);
    EXPECT_EQ(Find<QGroupBox>(*window, "fraMain")->geometry().top(), qt::TwipsToPixels(H - panel - 820));
}

INSTANTIATE_TEST_SUITE_P(Sizes, MainWindowLayoutTest,
                         ::testing::Values(SizeCase{"Large", QSize(780, 580)},
                                           SizeCase{"Medium", QSize(700, 450)},
                                           SizeCase{"Small", QSize(640, 400)}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                             return std::string(info.param.name);
                         });

// 150 pixels are only 2250 twips, too few for the usual placing from the bottom edge. The panel is
// then expected at 200 twips, where the panes normally begin, and the viewer keeps its earlier
// height instead of shrinking towards zero or below.
TEST_F(MainWindowTest, AWindowTooLowPutsThePanelAtTheTop) {
    ASSERT_TRUE(loaded);
    const QRect before = window->Viewer().View()->geometry();
    window->resize(700, 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(Find<QGroupBox>(*window, "fraMain")->geometry().top(), qt::TwipsToPixels(200));
    EXPECT_EQ(window->Viewer().View()->geometry().height(), before.height());
}

// raise is installed as a button's click handler, and message is the complete text the box must
// show, line breaks included.
struct Failure {
    const char* name;
    std::function<void()> raise;
    std::string message;
};

// Names the case in test listings.
void PrintTo(const Failure& c, std::ostream* os) {
    *os << c.name;
}

class MainWindowFailureTest : public MainWindowTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(MainWindowFailureTest, AFailingHandlerIsReportedAndTheWindowStaysUsable) {
    ASSERT_TRUE(loaded);
    // Replaces the core's own handler, so the click does nothing but throw. The "cmdSuspend_Click"
    // in the expected text is not in the exception and has to be added by whatever catches it.
    Controls().cmdSuspend.onClick = GetParam().raise;
    // Must exist before the click, since the box appears while click() is still running.
    MessageBoxAnswerer boxes;
    Find<QPushButton>(*window, "cmdSuspend")->click();
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], GetParam().message);

    // A second, ordinary command after the failure shows that handlers still run and the state
    // line still follows.
    Find<QPushButton>(*window, "cmdHideArticles")->click();
    EXPECT_EQ(StateLine(), "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: NO");
}

// An AppError keeps its own number and text, here 6. Another standard exception becomes 5 with its
// what() text. bad_alloc becomes 7 with a fixed text, so it must be told apart before a general
// std::exception case takes it.
INSTANTIATE_TEST_SUITE_P(
    Failures, MainWindowFailureTest,
    ::testing::Values(Failure{"ProgramError", [] { throw AppError(err::kOverflow, "Overflow"); },
                              "EXCEPTION 6\r\nOverflow\r\nin cmdSuspend_Click"},
                      Failure{"LibraryError", [] { throw std::runtime_error("disk on fire"); },
                              "EXCEPTION 5\r\ndisk on fire\r\nin cmdSuspend_Click"},
                      Failure{"OutOfMemory", [] { throw std::bad_alloc(); },
                              "EXCEPTION 7\r\nOut of memory\r\nin cmdSuspend_Click"}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // A pointer to member, because the cases are built before a window exists; each test applies
    // it to its own controls.
    MenuItem MainControls::*item;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class MainWindowKeyTest : public MainWindowTest, public ::testing::WithParamInterface<KeyCase> {};

// Keys reach their menu item; an access key that a button shares with a
// menu-bar command ("&Run", "&End") reaches the command once.
TEST_P(MainWindowKeyTest, AKeyReachesItsMenuItem) {
    ASSERT_TRUE(loaded);
    // Qt matches shortcuts only in the active window, so without this the key could go unanswered.
    window->activateWindow();
    int clicks = 0, buttonClicks = 0;
    (Controls().*GetParam().item).onClick = [&] { ++clicks; };
    // Replacing the handlers counts the calls and also keeps Alt+R and Alt+E from really running
    // or ending anything.
    Controls().cmdRun0.onClick = [&] { ++buttonClicks; };
    Controls().cmdEnd0.onClick = [&] { ++buttonClicks; };
    QTest::keyClick(window.get(), GetParam().key, GetParam().modifiers);
    // Exactly one: two would mean the key was handled twice, and none is what Qt gives when two
    // enabled widgets claim the same key, as it then reports an ambiguity instead of triggering.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(buttonClicks, 0);
}

// The Ctrl and function keys are shortcuts of their items, while Alt+R and Alt+E come from the &
// in "&Run" and "&End".
INSTANTIATE_TEST_SUITE_P(
    Keys, MainWindowKeyTest,
    ::testing::Values(KeyCase{"CtrlM", Qt::Key_M, Qt::ControlModifier, &MainControls::mnuSelectModel},
                      KeyCase{"CtrlP", Qt::Key_P, Qt::ControlModifier, &MainControls::mnuSelectProblem},
                      KeyCase{"CtrlT", Qt::Key_T, Qt::ControlModifier, &MainControls::mnuText},
                      KeyCase{"F1", Qt::Key_F1, Qt::NoModifier, &MainControls::mnuBriefInstruction},
                      KeyCase{"F4", Qt::Key_F4, Qt::NoModifier, &MainControls::mnuHowToEditProblem},
                      KeyCase{"AltR", Qt::Key_R, Qt::AltModifier, &MainControls::mnuRun},
                      KeyCase{"AltE", Qt::Key_E, Qt::AltModifier, &MainControls::mnuEnd}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Needs no page, so it does not ask whether one has loaded.
TEST_F(MainWindowTest, TheWindowIsEnabledAsTheFormIs) {
    Controls().frmMain.SetEnabled(false);
    EXPECT_FALSE(window->isEnabled());
    Controls().frmMain.SetEnabled(true);
    EXPECT_TRUE(window->isEnabled());
}

}  // namespace
}  // namespace vantrel::test
