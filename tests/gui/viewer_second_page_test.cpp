// Showing a problem asks the viewer for the model's page and then for the
// problem's, as choosing a model does. Whatever stage the first page's load
// has reached when the second is asked for, the viewer ends on the second
// page, loaded.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWebEngineView>
#include <QWidget>

#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "qt/qt_viewer.h"

namespace vantrel::test {
namespace {

TEST(ViewerSecondPage, EndsOnTheSecondPageLoadedWhenAskedForDuringTheFirst) {
    ProgramFolder folder;
    auto host = std::make_unique<QWidget>();
    host->resize(600, 400);
    auto viewer = std::make_unique<qt::QtViewer>(host.get());
    viewer->SetGeometry(0, 0, 9000, 6000);
    host->show();
    const std::string model =
        "file://" +
        folder.Write("Models/m/index.htm", ArticleHtml("Model", "the model", " Model ID = BEATS; "));
    const std::string problem = "file://" + folder.Write("Models/m/Problems/p/index.htm",
                                                         ArticleHtml("Problem", "the problem", " WG = 1; "));

    for (int round = 0; round < 30; ++round) {
        // The pause lets the first load get to a different stage each round:
        // not begun (no events at all), begun, committed, ended.
        const int pauseMs = round % 15;
        SCOPED_TRACE("round " + std::to_string(round) + ", events processed for " + std::to_string(pauseMs) +
                     " ms between the two pages");
        const int before = viewer->LoadsFinished();
        viewer->Navigate(model, Viewer::kNavigateFlags);
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < pauseMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        viewer->Navigate(problem, Viewer::kNavigateFlags);
        ASSERT_TRUE(WaitUntil([&] {
            return !viewer->Loading() && viewer->LoadsFinished() > before &&
                   viewer->View()->url().toString().endsWith("/Models/m/Problems/p/index.htm");
        })) << (viewer->Loading() ? "still loading" : "not loading")
            << " at " << viewer->View()->url().toString().toStdString();
        EXPECT_TRUE(viewer->LastLoadOk());
        EXPECT_EQ(viewer->View()->title().toStdString(), "Problem");
    }
    // Nothing loads any more: a design mode asked for now is applied at once.
    viewer->SetDesignMode("On");
    EXPECT_TRUE(WaitUntil([&] { return ProgramScript(*viewer, "document.designMode") == "on"; }));
}

}  // namespace
}  // namespace vantrel::test
