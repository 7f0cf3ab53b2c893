// A user's session with the real window on a real display, through the
// menus, the shortcut keys and the mouse, on a copy of the shipped library.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>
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
#include <QTimer>
#include <QWebEngineView>

#include "gui/support/program_folder.h"
#include "gui/support/session_processes.h"
#include "gui/support/shipped_library.h"
#include "gui/support/window_harness.h"
#include "gui/support/window_shot.h"
#include "platform/file_system.h"
#include "qt/qt_article_scheme.h"
#include "qt/qt_units.h"
#include "qt/qt_viewer.h"
#include "run/run_control.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

// Color values keep red in the low byte and blue in the high one, so 0x00FFFF is full red plus
// full green. In the same way #fbfbf7 is written 0xF7FBFB further down.
constexpr Color kYellow = 0x00FFFF;
// Starts with a slash because it is appended directly to the program folder's path to name the
// article file.
const char* const kFirstProblem = "/Models/beats/Problems/near_unison/index.htm";

// Clicks a command of the menu bar with the mouse.
void ClickMenuBar(qt::QtMainWindow& window, const char* name) {
    // actionGeometry gives the item's rectangle in the bar's own coordinates, so the click is sent
    // to the bar, not to the window. For mnuRun the call comes back after the run has ended, so
    // anything meant to act during the run has to be set up before it.
    QMenuBar* bar = window.menuBar();
    QAction* action = Find<QAction>(window, name);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(action).center());
}

// Opens a drop-down menu of the bar with the mouse and clicks one of its
// items.
void ChooseWithMouse(qt::QtMainWindow& window, const char* menuName, const char* itemName) {
    auto* menu = Find<QMenu>(window, menuName);
    ClickMenuBar(window, menuName);
    // A failed ASSERT leaves this helper but not the test that called it. The caller goes on and
    // fails at its own checks.
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); })) << menuName;
    QAction* item = Find<QAction>(window, itemName);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    // Waits for the menu to close, so that the caller's next checks and clicks don't meet an open
    // popup.
    ASSERT_TRUE(WaitUntil([&] { return !menu->isVisible(); })) << menuName;
}

// Shared by the plain tests and, through derivation, by the parameterised ones. ASSERT macros
// cannot be used in a constructor, so it records success in `ready`, and a test must assert that
// before it touches the window.
class UserSessionTest : public ::testing::Test {
protected:
    UserSessionTest() {
        // The folder is filled, the extra problem included, before the window is started on it.
        CopyShippedLibrary(folder);
        // A conductivity problem long enough to be suspended, stepped and
        // stopped while it runs.
        folder.Write("Models/one_dimentional_conductivity/Problems/long_run/index.htm",
                     ArticleHtml("Long run", "Many small steps.",
                                 " Model ID = ONE DIMENTIONAL CONDUCTIVITY; title = Long run;"
                                 " t_max = 100000, time steps; time_length = 50000, s; "));
        window = StartWindow(folder.Path());
        ready = QTest::qWaitForWindowExposed(window.get()) && WaitForPage(window->Viewer(), kFirstProblem);
        // Keys go to the active window.
        window->activateWindow();
        // The && skips the wait for activation when the window or its first page has already
        // failed to appear.
        ready = ready && QTest::qWaitForWindowActive(window.get());
    }

    MainControls& Controls() { return window->Core().Controls(); }
    std::string StateLine() { return Find<QLabel>(*window, "lblState")->text().toStdString(); }
    QPushButton* Button(const char* name) { return Find<QPushButton>(*window, name); }

    // Declared before the window, so it is destroyed after it: the window never outlives the
    // folder it works in.
    ProgramFolder folder;
    std::unique_ptr<qt::QtMainWindow> window;
    bool ready = false;
};

TEST_F(UserSessionTest, StartupShowsTheFirstProblemInTheViewer) {
    ASSERT_TRUE(ready);
    QWebEngineView* viewer = window->Viewer().View();
    EXPECT_TRUE(viewer->isVisible());
    // A URL without a local path becomes the empty string, which cannot equal the expected path,
    // so the check fails instead of reading an empty optional.
    EXPECT_EQ(qt::LocalPathOf(viewer->url()).value_or(""), folder.Path() + kFirstProblem);
    EXPECT_FALSE(Find<QPlainTextEdit>(*window, "txtProblemText")->isVisible());
    EXPECT_EQ(StateLine(), "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: YES");
    EXPECT_EQ(Find<QLabel>(*window, "lblCurrentModel0")->text().toStdString(), "Beats");
    EXPECT_EQ(Find<QLabel>(*window, "lblCurrentProblem0")->text().toStdString(), "Near Unison");

    // On screen the page covers the main area in its own background colour
    // once the engine has painted it.
    const Color pageBackground = 0xF7FBFB;  // #fbfbf7
    // Left, top, right and bottom in twips. At 15 twips a pixel the left edge 120 lies at pixel 8.
    const TwipsBox pane{120, 200, 120 + 13000, 200 + 5000};
    auto pageShows = [&](const WindowShot& shot) {
        // Asks for more background than other pixels, not for an exact count, because the page's
        // text has colours of its own.
        return shot.Count(pane, pageBackground) > shot.CountOther(pane, pageBackground);
    };
    // The result of the wait is not checked. A page that never gets painted is caught by the fresh
    // shot below, which is then saved as evidence.
    WaitUntil([&] { return pageShows(WindowShot(*window)); });
    const WindowShot shot(*window);
    EXPECT_TRUE(pageShows(shot)) << shot.Save("session_startup");
    shot.Save("session_startup");
}

TEST_F(UserSessionTest, CtrlTShowsTheArticleAsText) {
    ASSERT_TRUE(ready);
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    auto* text = Find<QPlainTextEdit>(*window, "txtProblemText");
    EXPECT_TRUE(text->isVisible());
    EXPECT_FALSE(window->Viewer().View()->isVisible());
    EXPECT_EQ(StateLine(), "  Source: PROBLEM  View/Edit: VIEW  Viewer: TEXT  Visible: YES");
    // QPlainTextEdit returns line ends as a single \n and toStdString gives UTF-8, so this
    // equality needs an article file with plain \n line ends and UTF-8 text.
    EXPECT_EQ(text->toPlainText().toStdString(), files::ReadAllBytes(folder.Path() + kFirstProblem));

    const WindowShot shot(*window);
    const std::string path = shot.Save("session_text");
    const Color lightBlue = 0xFFC0C0;
    const TwipsBox pane{120, 200, 120 + 13000, 200 + 5000};
    EXPECT_GT(shot.Count(pane, lightBlue), shot.CountOther(pane, lightBlue)) << path;
}

TEST_F(UserSessionTest, F1ShowsTheTwoInstructionBoxesOneAfterTheOther) {
    ASSERT_TRUE(ready);
    // Must exist before the key is pressed: the boxes come up and are answered within keyClick,
    // and their texts are read right after it without a wait.
    MessageBoxAnswerer boxes;
    QTest::keyClick(window.get(), Qt::Key_F1);
    const std::vector<std::string> expected = {
        "for each \"Model\", you can run, edit, or create a new Problem to research ..\r\n"
        "\"edit\" means that you display loaded problem and edit text and parameters there ... \r\n"
        "to test edited problem before saving, click button \"Apply Problem\" and \"Run\" it ... \r\n"
        "if you create a new Problem, you can edit currently loaded and then save it with different name ... \r\n"
        "you can vary intial and other parameters for each problem ... \r\n"
        "\r\n"
        "it is recommended to make estimations before you vary, for you will know \r\n"
        "what you order computer to do, and to fit graphs and numerical schema limitations nicely ... ",
        "To work fast use Shortcut Keys: Select Model, Select Problem ",
    };
    // Comparing whole vectors checks the number and order of the boxes too, so a third box or a
    // swapped pair fails.
    EXPECT_EQ(boxes.Texts(), expected);
}

struct RunWay {
    const char* name;
    std::function<void(qt::QtMainWindow&)> run;
};
// Found by googletest through the argument's namespace. It makes a failing case print its name
// instead of the raw bytes of the struct.
void PrintTo(const RunWay& w, std::ostream* os) {
    *os << w.name;
}

class UserRunTest : public UserSessionTest, public ::testing::WithParamInterface<RunWay> {};

TEST_P(UserRunTest, TheRunCommandDrawsTheThreeGraphs) {
    ASSERT_TRUE(ready);
    MessageBoxAnswerer boxes;
    GetParam().run(*window);
    ASSERT_TRUE(WaitUntil([&] { return !window->Core().Run().Running(); }));
    // The streamed message is evaluated only when the check fails, that is when there is at least
    // one text, so front() is not called on an empty list.
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    EXPECT_FALSE(window->Viewer().View()->isVisible());

    const WindowShot shot(*window);
    const std::string path = shot.Save(std::string("session_run_") + GetParam().name);
    // The harmonics around the baselines 1150 and 3150 twips, the sum
    // around 5150.
    EXPECT_GT(shot.Count({0, 1150 - 480, 12800, 1150 + 480}, kYellow), 800) << path;
    EXPECT_GT(shot.Count({0, 3150 - 480, 12800, 3150 + 480}, kYellow), 800) << path;
    EXPECT_GT(shot.Count({0, 5150 - 955, 12800, 5150 + 955}, kYellow), 800) << path;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UserRunTest,
    ::testing::Values(RunWay{"Mouse", [](qt::QtMainWindow& w) { ClickMenuBar(w, "mnuRun"); }},
                      RunWay{"AccessKey", [](qt::QtMainWindow& w) {
                                 QTest::keyClick(&w, Qt::Key_R, Qt::AltModifier);
                             }}),
    [](const ::testing::TestParamInfo<RunWay>& info) { return std::string(info.param.name); });

// What the user saw at each point of a suspended, stepped, resumed and
// stopped run.
struct Seen {
    std::string suspendCaption, resumedCaption, stoppedCaption;
    // The flags start at the opposite of what the test expects, so a moment that was never
    // recorded fails its check.
    bool stepEnabled = false, stepMenuEnabled = false, stepEnabledResumed = true, stepEnabledStopped = true;
    // Minus one means not recorded yet. The timer's steps also test for it, to store afterStep and
    // atResume once, at the first tick that sees them.
    std::int32_t atSuspend = -1, afterWaiting = -1, afterStep = -1, afterStepWaiting = -1;
    std::int32_t atResume = -1, atStop = -1, atEnd = -1;
};

TEST_F(UserSessionTest, SuspendStepResumeAndStopActOnARunningConductivityRun) {
    ASSERT_TRUE(ready);
    ASSERT_TRUE(ShowProblem(*window, folder.Path(), {"one_dimentional_conductivity", "long_run"}));
    // A reference, so that each timer tick reads the step number of the run in progress.
    const ConductivityState& model = window->Core().Conductivity();
    QPushButton* suspend = Button("cmdSuspend");
    QPushButton* step = Button("cmdStep");
    auto click = [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); };

    // The user's hand: it acts between the run's yields, a little at a time.
    Seen seen;
    // `ticks` counts timer calls of about 10 ms and goes back to zero at a phase change, so the
    // limits below are waiting times within one phase.
    int phase = 0, ticks = 0;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        ++ticks;
        const std::int32_t t = model.TimeNode;
        switch (phase) {
        case 0:  // the run is under way
            // Lets a few steps pass first, so that Suspend meets a run that is really advancing.
            if (t < 5) return;
            seen.atSuspend = t;
            click(suspend);
            phase = 1, ticks = 0;
            return;
        case 1:  // suspended: it waits
            seen.suspendCaption = suspend->text().toStdString();
            seen.stepEnabled = step->isEnabled();
            seen.stepMenuEnabled = Find<QAction>(*window, "mnuStep")->isEnabled();
            // About 100 ms of waiting gives a run that ignored Suspend time to move on. If it was
            // suspended at step 5, afterWaiting must still be 5.
            if (ticks < 10) return;
            seen.afterWaiting = t;
            click(step);
            phase = 2, ticks = 0;
            return;
        case 2:  // one step, then waiting again
            // Waits for the step number to move, but gives up after about two seconds. A Step
            // without effect then shows as a failed comparison instead of a hang.
            if (t == seen.afterWaiting && ticks < 200) return;
            // Both assignments belong to the if. The reset starts a second wait of ten ticks,
            // which would reveal a further step: from 5, afterStep and afterStepWaiting must both
            // be 6.
            if (seen.afterStep < 0) seen.afterStep = t, ticks = 0;
            if (ticks < 10) return;
            seen.afterStepWaiting = t;
            click(suspend);  // now captioned Resume
            phase = 3, ticks = 0;
            return;
        case 3:  // running again
            seen.resumedCaption = suspend->text().toStdString();
            seen.stepEnabledResumed = step->isEnabled();
            if (seen.atResume < 0) seen.atResume = t;
            // Five more steps prove that the run goes on. The limit of 2000 ticks, about 20
            // seconds, still leads to Stop if it does not, and the check on atStop then fails.
            if (t < seen.atResume + 5 && ticks < 2000) return;
            seen.atStop = t;
            click(Button("cmdStop"));
            phase = 4;
            return;
        default:
            return;
        }
    });
    // Started before the command is clicked, because the timer can only fire from inside the run,
    // while it processes events.
    hand.start(10);
    ClickMenuBar(*window, "mnuRun");
    // The Run command returns when the run has ended.
    hand.stop();
    seen.atEnd = model.TimeNode;
    seen.stoppedCaption = suspend->text().toStdString();
    seen.stepEnabledStopped = step->isEnabled();

    // Guards the comparisons below: if no phase had been reached, atSuspend and afterWaiting would
    // both be -1 and pass as equal.
    EXPECT_EQ(phase, 4);
    EXPECT_EQ(seen.suspendCaption, "Res&ume");
    EXPECT_TRUE(seen.stepEnabled);
    EXPECT_TRUE(seen.stepMenuEnabled);
    EXPECT_EQ(seen.afterWaiting, seen.atSuspend) << "no step passes while suspended";
    EXPECT_EQ(seen.afterStep, seen.atSuspend + 1) << "Step lets one step pass";
    EXPECT_EQ(seen.afterStepWaiting, seen.afterStep) << "and only one";
    EXPECT_EQ(seen.resumedCaption, "S&uspend");
    EXPECT_FALSE(seen.stepEnabledResumed);
    EXPECT_GE(seen.atStop, seen.atResume + 5) << "the run goes on after Resume";
    // Stop ends the run at its next poll.
    EXPECT_LE(seen.atEnd, seen.atStop + 1);
    // Shows that Stop ended the run, and not the last of the 100000 steps the problem asks for.
    EXPECT_LT(seen.atEnd, model.TMax);
    EXPECT_FALSE(window->Core().Run().Running());
    EXPECT_EQ(seen.stoppedCaption, "S&uspend");
    EXPECT_FALSE(seen.stepEnabledStopped);
    EXPECT_TRUE(Button("cmdRun0")->isEnabled());
}

// Where every named control of the panel lies, in its parent.
std::map<std::string, QRect> PanelPlaces(qt::QtMainWindow& window) {
    // Lets a pending layout take effect, so that the geometry read is the one after the last
    // change.
    QCoreApplication::processEvents();
    std::map<std::string, QRect> places;
    for (QWidget* w : Find<QGroupBox>(window, "fraMain")->findChildren<QWidget*>())
        if (!w->objectName().isEmpty()) places[w->objectName().toStdString()] = w->geometry();
    return places;
}

TEST_F(UserSessionTest, TogglesWhoseCaptionsShortenLeaveThePanelInPlace) {
    ASSERT_TRUE(ready);
    ClickMenuBar(*window, "mnuRun");
    ASSERT_FALSE(window->Core().Run().Running());
    const std::map<std::string, QRect> before = PanelPlaces(*window);
    struct Toggle {
        const char* button;
        std::function<void()> press;
        std::string caption;  // after the press
    };
    const Toggle toggles[] = {
        {"cmdSnapTab0", [&] { QTest::mouseClick(Button("cmdSnapTab0"), Qt::LeftButton); }, "Hide Enlar&ged"},
        {"cmdDisplaySnapShot0", [&] { QTest::mouseClick(Button("cmdDisplaySnapShot0"), Qt::LeftButton); },
         "Hide S&lide"},
    };
    // The toggles add up: the second is pressed while the first is still on, and both are compared
    // with the same places from before. The caption check makes sure that the text really changed,
    // without which unmoved controls would prove nothing.
    for (const Toggle& t : toggles) {
        t.press();
        EXPECT_EQ(Button(t.button)->text().toStdString(), t.caption);
        EXPECT_EQ(PanelPlaces(*window), before) << "after " << t.button;
    }
}

struct PanelWay {
    const char* name;
    std::function<void(qt::QtMainWindow&)> toggle;
};
void PrintTo(const PanelWay& w, std::ostream* os) {
    *os << w.name;
}

class ControlPanelTest : public UserSessionTest, public ::testing::WithParamInterface<PanelWay> {};

TEST_P(ControlPanelTest, HidingThePanelGivesItsHeightToThePanes) {
    ASSERT_TRUE(ready);
    auto* panel = Find<QGroupBox>(*window, "fraMain");
    auto* text = Find<QPlainTextEdit>(*window, "txtProblemText");
    QWebEngineView* viewer = window->Viewer().View();
    // The outer height in twips, without the status line under the main area.
    const int H = (window->frameGeometry().height() - Find<QStatusBar>(*window, "statusBar")->height()) * 15;
    // Read while the panel is still shown, as the reference for the second half of the test.
    const int panelHeight = Controls().fraMain.Height();

    GetParam().toggle(*window);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(viewer->height(), qt::TwipsToPixels(H - 1150));
    // The text pane is hidden in this state but must be resized as well, so that it fits when the
    // user switches to it.
    EXPECT_EQ(text->height(), qt::TwipsToPixels(H - 1150));
    EXPECT_TRUE(viewer->isVisible());

    GetParam().toggle(*window);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(viewer->height(), qt::TwipsToPixels(H - 1150 - panelHeight));
    EXPECT_EQ(text->height(), qt::TwipsToPixels(H - 1150 - panelHeight));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ControlPanelTest,
    ::testing::Values(PanelWay{"Mouse",
                               [](qt::QtMainWindow& w) { ChooseWithMouse(w, "mnuView", "mnuHideControlPanel"); }},
                      PanelWay{"AccessKeys",
                               [](qt::QtMainWindow& w) {
                                   auto* menu = Find<QMenu>(w, "mnuView");
                                   QTest::keyClick(&w, Qt::Key_V, Qt::AltModifier);
                                   ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
                                   // Goes to the open menu, not to the window: inside a menu the
                                   // access key works without Alt.
                                   QTest::keyClick(menu, Qt::Key_H);
                                   ASSERT_TRUE(WaitUntil([&] { return !menu->isVisible(); }));
                               }}),
    [](const ::testing::TestParamInfo<PanelWay>& info) { return std::string(info.param.name); });

// The program in a process of its own, leading its own session, ended by
// the user's click on End.
[[noreturn]] void RunAndClickEnd() {
    ::setsid();
    { std::ofstream(PidFile("session-end", ::getppid())) << ::getpid(); }
    ProgramFolder folder;
    CopyShippedLibrary(folder);
    auto window = StartWindow(folder.Path());
    if (!QTest::qWaitForWindowExposed(window.get())) std::_Exit(6);
    if (!WaitForPage(window->Viewer(), kFirstProblem)) std::_Exit(4);
    // With fewer than two processes there would be no helper process to leave behind, and the
    // later count of zero would mean little. Each early exit has its own code, so a failure tells
    // which stage was missed.
    if (AliveInSession(::getpid()) < 2) std::_Exit(5);
    ClickMenuBar(*window, "mnuEnd");
    // Reached only if the click on End returns. The test expects code 0, so End itself has to
    // finish the process.
    std::_Exit(3);
}

TEST(UserSessionEnd, EndOnTheMenuBarClosesTheProgramAndLeavesNoProcess) {
    // In this style the child starts the test program anew and runs this test up to EXPECT_EXIT,
    // so it doesn't inherit a forked copy of the parent's threads. It also passes the lines below
    // with its own process id, which is why RunAndClickEnd builds the file name from its parent's.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string pidFile = PidFile("session-end", ::getpid());
    std::remove(pidFile.c_str());

    EXPECT_EXIT(RunAndClickEnd(), ::testing::ExitedWithCode(0), "");

    // Stays 0 if the file is missing or unreadable, which the ASSERT below turns into a failure
    // before the number is used as a session.
    long ended = 0;
    std::ifstream(pidFile) >> ended;
    std::remove(pidFile.c_str());
    ASSERT_GT(ended, 0);
    // The child leads its session, so its process id is also the session's. Helper processes may
    // take a moment to follow it, hence a wait and not a single count.
    EXPECT_TRUE(WaitUntil([&] { return AliveInSession(ended) == 0; }))
        << AliveInSession(ended) << " processes of the ended program are left";
}

}  // namespace
}  // namespace vantrel::test
