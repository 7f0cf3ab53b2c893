// The window comes before the web engine: built and shown without it, the
// engine made once the window is on the screen, the startup's results the
// same as ever once the page has loaded.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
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
    // The model's article, asked for on the way to the problem, is never loaded.
    EXPECT_EQ(window.Viewer().LoadsFinished(), 1);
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

// Pages asked for while loads are held wait, and only the last one loads:
// when they are released, or at once when a command needs the page.
TEST(LazyViewer, HeldLoadsKeepTheLastPageAskedForUntilReleasedOrNeeded) {
    ProgramFolder folder;
    folder.CopyFixture("library_basic");
    const std::string model = "file://" + folder.Path() + "/Models/beats/index.htm";
    const std::string problem = "file://" + folder.Path() + "/Models/beats/Problems/first/index.htm";
    for (const bool needed : {false, true}) {
        QWidget parent;
        qt::QtViewer viewer(&parent, true);
        viewer.BuildEngine();
        viewer.HoldLoads();
        viewer.Navigate(model, Viewer::kNavigateFlags);
        viewer.Navigate(problem, Viewer::kNavigateFlags);
        EXPECT_TRUE(viewer.Loading());
        // A viewer whose loads are not held, asked for the page after,
        // shows it: by then the held one would have loaded it too.
        qt::QtViewer witness(&parent, true);
        witness.BuildEngine();
        witness.Navigate(problem, Viewer::kNavigateFlags);
        ASSERT_TRUE(WaitForPage(witness, "/Models/beats/Problems/first/index.htm")) << needed;
        EXPECT_EQ(viewer.LoadsFinished(), 0);
        EXPECT_TRUE(viewer.Loading());
        EXPECT_TRUE(viewer.View()->url().isEmpty()) << viewer.View()->url().toString().toStdString();
        if (needed) {
            // Read as a save reads it: the page waited for, then read.
            const std::optional<std::string> text = viewer.PageText();
            ASSERT_TRUE(text.has_value());
            EXPECT_NE(text->find("How many beats fit in the window?"), std::string::npos);
        } else {
            viewer.ReleaseLoads();
        }
        ASSERT_TRUE(WaitForPage(viewer, "/Models/beats/Problems/first/index.htm")) << needed;
        EXPECT_EQ(viewer.LoadsFinished(), 1) << needed;
        // Released, pages load as they are asked for.
        viewer.Navigate(model, Viewer::kNavigateFlags);
        ASSERT_TRUE(WaitForPage(viewer, "/Models/beats/index.htm")) << needed;
        EXPECT_EQ(viewer.LoadsFinished(), 2) << needed;
    }
}

// The startup sequence runs over the window's first frame: its steps on the
// way (the model's article as text, then the problem) are not painted, and
// the window paints its end at once.
TEST(StartupPaint, TheModelsTextOnTheWayToTheProblemIsNeverPainted) {
    ProgramFolder folder;
    folder.CopyFixture("library_basic");
    qt::QtMainWindow window(qt::QtMainWindow::Options{folder.Path()});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* text = Find<QPlainTextEdit>(window, "txtProblemText");
    ASSERT_NE(text, nullptr);
    PaintCounter textPaints(*text->viewport());
    window.Load();
    EXPECT_EQ(textPaints.paints, 0);
    EXPECT_TRUE(window.updatesEnabled());
    EXPECT_FALSE(text->isVisible());
    ASSERT_TRUE(WaitForPage(window.Viewer(), "/Models/beats/Problems/first/index.htm"));
}

// A box the sequence shows is painted over a window that paints too.
TEST(StartupPaint, AMessageBoxOfTheStartupFindsTheWindowPainting) {
    ProgramFolder folder;
    folder.Write("Models/beats/index.htm", ArticleHtml("Beats", "The model.", "Model ID = BEATS;"));
    qt::QtMainWindow window(qt::QtMainWindow::Options{folder.Path()});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::vector<std::pair<std::string, bool>> seen;  // each box's text, and whether the window painted
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen.emplace_back(box->text().toStdString(), window.updatesEnabled());
        box->defaultButton() ? box->defaultButton()->click() : box->buttons().front()->click();
    });
    answer.start(10);
    window.Load();
    answer.stop();
    // The folder of problems that is not there, then that no problem was found.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first.rfind("EXCEPTION 76\r\nPath not found: ", 0), 0u) << seen[0].first;
    EXPECT_EQ(seen[1].first.rfind("No Problems are found in ", 0), 0u) << seen[1].first;
    for (const auto& [text, painting] : seen) EXPECT_TRUE(painting) << text;
    EXPECT_TRUE(window.updatesEnabled());
}

}  // namespace
}  // namespace vantrel::test
