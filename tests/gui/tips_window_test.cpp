// The real window: the panel's tool tips are the core's, the menu items that
// reach a button only while it is enabled are disabled with it, and Help ends
// with About Vantrel.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>

#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "qt/qt_text_codec.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

// Runs each test against a main window started on its own copy of a fixture library. The
// constructor copies the folder, starts the window on it and waits for the first problem's page.
// It can only record the outcome in `loaded`, since a fatal assertion cannot be used in a
// constructor, so each test asserts that flag first. The tests then look up Qt widgets and actions
// by object name and compare them with the core's controls, which Controls() hands out by
// reference from the same window. A state set in the core is expected on the widgets at once, with
// no event processing in between.
class TipsWindowTest : public ::testing::Test {
protected:
    TipsWindowTest() {
        folder.CopyFixture("library_basic");
        window = StartWindow(folder.Path());
        loaded = WaitForPage(window->Viewer(), "/Problems/first/index.htm");
    }
    MainControls& Controls() { return window->Core().Controls(); }

    // Declared before the window, so that the window is destroyed first and this object outlives
    // it.
    ProgramFolder folder;
    std::unique_ptr<qt::QtMainWindow> window;
    bool loaded = false;
};

TEST_F(TipsWindowTest, EveryPanelButtonShowsTheCoresToolTip) {
    ASSERT_TRUE(loaded);
    MainControls& c = Controls();
    // Keyed by the object name of the Qt button. Pointers to the base Captioned are enough, since
    // only ToolTip() is read through them.
    const std::map<std::string, const Captioned*> core = {
        {"cmdSelectModel0", &c.cmdSelectModel0},
        {"cmdToggleModelProblem", &c.cmdToggleModelProblem},
        {"cmdSelectProblem0", &c.cmdSelectProblem0},
        {"cmdApply0", &c.cmdApply0},
        {"cmdEditOrView", &c.cmdEditOrView},
        {"cmdSelectViewer", &c.cmdSelectViewer},
        {"cmdSaveSilently0", &c.cmdSaveSilently0},
        {"cmdSaveProblem0", &c.cmdSaveProblem0},
        {"cmdHideArticles", &c.cmdHideArticles},
        {"chkAutoRedraw", &c.chkAutoRedraw},
        {"cmdSnapTab0", &c.cmdSnapTab0},
        {"cmdDisplaySnapShot0", &c.cmdDisplaySnapShot0},
        {"cmdCleanUp0", &c.cmdCleanUp0},
        {"cmdSuspend", &c.cmdSuspend},
        {"cmdStep", &c.cmdStep},
        {"cmdRun0", &c.cmdRun0},
        {"cmdStop", &c.cmdStop},
        {"cmdEnd0", &c.cmdEnd0},
    };
    // Every button the panel holds, so that a new one without a tip shows.
    const QList<QAbstractButton*> buttons = Find<QGroupBox>(*window, "fraMain")->findChildren<QAbstractButton*>();
    // The loop below goes from the buttons to the map, so this count is what catches a map entry
    // with no button on the panel.
    EXPECT_EQ(buttons.size(), static_cast<qsizetype>(core.size()));
    for (QAbstractButton* button : buttons) {
        const std::string name = button->objectName().toStdString();
        SCOPED_TRACE(name);
        auto it = core.find(name);
        // Fatal, because the iterator is dereferenced below.
        ASSERT_NE(it, core.end());
        // Two empty tips would pass the comparison that follows.
        EXPECT_FALSE(button->toolTip().isEmpty());
        EXPECT_EQ(button->toolTip(), qt::DecodeCaption(it->second->ToolTip()));
    }
    // Pins the wording itself, which comparing the widget with the core cannot do.
    EXPECT_EQ(Find<QPushButton>(*window, "cmdApply0")->toolTip().toStdString(),
              "Makes the model use the parameters as edited in the text.");
}

TEST_F(TipsWindowTest, TheDisplayButtonsTipChangesWithTheArticleShown) {
    ASSERT_TRUE(loaded);
    auto* display = Find<QPushButton>(*window, "cmdToggleModelProblem");
    // The tip names the article a click would bring up, not the one on show: with the problem's
    // page open it offers the model's.
    EXPECT_EQ(display->toolTip().toStdString(), "Shows the model's article.");
    display->click();
    ASSERT_TRUE(WaitForPage(window->Viewer(), "/Models/beats/index.htm"));
    EXPECT_EQ(display->toolTip().toStdString(), "Shows the problem's article.");
    display->click();
    ASSERT_TRUE(WaitForPage(window->Viewer(), "/Problems/first/index.htm"));
    EXPECT_EQ(display->toolTip().toStdString(), "Shows the model's article.");
}

// Both strings are Qt object names and also keys of the maps in the test below. A pair missing
// from either map makes at() throw, which fails the test.
struct RoutedPair {
    const char* action;
    const char* button;
};

TEST_F(TipsWindowTest, ARoutedMenuItemIsDisabledWhileItsButtonIs) {
    ASSERT_TRUE(loaded);
    // After startup Apply Parameters is disabled on the panel and in the menu.
    EXPECT_FALSE(Find<QPushButton>(*window, "cmdApply0")->isEnabled());
    EXPECT_FALSE(Find<QAction>(*window, "mnuApply")->isEnabled());

    const std::vector<RoutedPair> pairs = {
        {"mnuRun", "cmdRun0"},           {"mnuCleanUp", "cmdCleanUp0"},
        {"mnuSaveFromText", "cmdSaveSilently0"}, {"mnuSaveAs", "cmdSaveProblem0"},
        {"mnuApply", "cmdApply0"},       {"mnuHideArticles", "cmdHideArticles"},
        {"mnuHideDisplayEnlarged", "cmdSnapTab0"}, {"mnuHideDisplaySlide", "cmdDisplaySnapShot0"},
    };
    MainControls& c = Controls();
    const std::map<std::string, Button*> core = {
        {"cmdRun0", &c.cmdRun0},
        {"cmdCleanUp0", &c.cmdCleanUp0},
        {"cmdSaveSilently0", &c.cmdSaveSilently0},
        {"cmdSaveProblem0", &c.cmdSaveProblem0},
        {"cmdApply0", &c.cmdApply0},
        {"cmdHideArticles", &c.cmdHideArticles},
        {"cmdSnapTab0", &c.cmdSnapTab0},
        {"cmdDisplaySnapShot0", &c.cmdDisplaySnapShot0},
    };
    const std::map<std::string, MenuItem*> items = {
        {"mnuRun", &c.mnuRun},
        {"mnuCleanUp", &c.mnuCleanUp},
        {"mnuSaveFromText", &c.mnuSaveFromText},
        {"mnuSaveAs", &c.mnuSaveAs},
        {"mnuApply", &c.mnuApply},
        {"mnuHideArticles", &c.mnuHideArticles},
        {"mnuHideDisplayEnlarged", &c.mnuHideDisplayEnlarged},
        {"mnuHideDisplaySlide", &c.mnuHideDisplaySlide},
    };
    for (const RoutedPair& p : pairs) {
        SCOPED_TRACE(p.action);
        auto* action = Find<QAction>(*window, p.action);
        auto* button = Find<QPushButton>(*window, p.button);
        ASSERT_TRUE(action && button);
        const MenuItem& item = *items.at(p.action);
        // Checks the state left by startup, before the loop changes anything.
        EXPECT_EQ(action->isEnabled(), button->isEnabled() && item.Enabled());
        // Starting with false and ending with false covers switching on and switching off,
        // whatever state the button had before.
        for (bool enabled : {false, true, false}) {
            core.at(p.button)->SetEnabled(enabled);
            EXPECT_EQ(button->isEnabled(), enabled);
            EXPECT_EQ(action->isEnabled(), enabled && item.Enabled());
        }
        // The item's own state counts beside its button's.
        const bool own = item.Enabled();
        // With the button enabled, the action's state depends on the item alone.
        core.at(p.button)->SetEnabled(true);
        items.at(p.action)->SetEnabled(false);
        EXPECT_FALSE(action->isEnabled());
        items.at(p.action)->SetEnabled(true);
        EXPECT_TRUE(action->isEnabled());
        // Only the item gets its earlier state back; the button is left enabled.
        items.at(p.action)->SetEnabled(own);
    }
}

TEST_F(TipsWindowTest, HelpEndsWithAboutVantrelAfterASeparator) {
    ASSERT_TRUE(loaded);
    const QList<QAction*> help = Find<QMenu>(*window, "mnuHelp")->actions();
    // Fatal, since the last entry and the one before it are both read below.
    ASSERT_GE(help.size(), 2);
    EXPECT_EQ(help.back()->text().toStdString(), "&About Vantrel");
    EXPECT_EQ(help.back()->objectName().toStdString(), "mnuAbout");
    EXPECT_TRUE(help[help.size() - 2]->isSeparator());

    // Has to exist before the trigger, because the box is opened and answered before trigger()
    // returns.
    MessageBoxAnswerer boxes;
    help.back()->trigger();
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0],
              "Vantrel " VANTREL_VERSION "\n\nA teaching tool for physics: articles with parameters, models that run them."
              "\n\nLicence: MIT.\n\nLibrary folder: " +
                  window->Core().GetDesktop().ProgramFolder());
}

}  // namespace
}  // namespace vantrel::test
