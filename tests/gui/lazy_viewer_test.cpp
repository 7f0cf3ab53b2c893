// The window comes before the web engine: built and shown without it, the
// engine made once the window is on the screen, the startup's results the
// same as ever once the page has loaded.
#include <string>

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QWebEngineView>

#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "qt/qt_main_window.h"
#include "qt/qt_viewer.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

TEST(LazyViewer, TheWindowIsShownBeforeTheEngineAndLoadsTheStartupArticleInto) {
    ProgramFolder folder;
    folder.CopyFixture("library_basic");
    qt::QtMainWindow window(qt::QtMainWindow::Options{folder.Path()});
    // Built and shown: menus, panel and the text pane, but no engine.
    EXPECT_FALSE(window.Viewer().EngineBuilt());
    EXPECT_EQ(window.findChild<QWebEngineView*>(), nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(window.Viewer().EngineBuilt());
    EXPECT_NE(Find<QAction>(window, "mnuRun"), nullptr);

    window.Load();
    EXPECT_TRUE(window.Viewer().EngineBuilt());
    ASSERT_TRUE(WaitForPage(window.Viewer(), "/Models/beats/Problems/first/index.htm"));
    EXPECT_EQ(Find<QLabel>(window, "lblState")->text().toStdString(),
              "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: YES");
    EXPECT_EQ(Find<QWebEngineView>(window, "txtProblem"), window.Viewer().View());
    EXPECT_TRUE(window.Viewer().View()->isVisible());
    EXPECT_TRUE(PageHtml(window.Viewer()).contains(QStringLiteral("How many beats fit in the window?")));
}

// Until the engine is there the article is as good as loading: Ctrl+T shows
// its text at once, and a command that needs the page builds the engine and
// waits for it.
TEST(LazyViewer, BeforeTheEngineTheTextViewIsImmediateAndThePageIsWaitedFor) {
    ProgramFolder folder;
    folder.CopyFixture("library_basic");
    qt::QtMainWindow window(qt::QtMainWindow::Options{folder.Path()});
    // The startup sequence without the window's own Load, so that no engine is built.
    window.Core().Form_Load();
    ASSERT_FALSE(window.Viewer().EngineBuilt());
    EXPECT_TRUE(window.Viewer().Loading());
    window.Core().Controls().mnuText.Click();
    EXPECT_EQ(window.Core().State().ViewerState, "TEXT");
    EXPECT_NE(window.Core().Controls().txtProblemText.Text().find("How many beats fit in the window?"),
              std::string::npos);
    EXPECT_FALSE(window.Viewer().EngineBuilt());

    const QString html = PageHtml(window.Viewer());
    EXPECT_TRUE(window.Viewer().EngineBuilt());
    ASSERT_TRUE(WaitForPage(window.Viewer(), "/Models/beats/Problems/first/index.htm"));
    EXPECT_TRUE(PageHtml(window.Viewer()).contains(QStringLiteral("How many beats fit in the window?")));
}

}  // namespace
}  // namespace vantrel::test
