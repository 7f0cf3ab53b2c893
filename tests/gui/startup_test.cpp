#include <QLabel>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "platform/qt/qt_viewer.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

TEST(Startup, ShowsTheFirstModelAndProblem) {
    ProgramFolder folder;
    folder.CopyFixture("library_basic");
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(WaitForPage(window->Viewer(), "/Models/beats/Problems/first/index.htm"));

    EXPECT_EQ(window->windowTitle().toStdString(), "Vantrel");
    EXPECT_EQ(Find<QLabel>(*window, "lblCurrentModel0")->text().toStdString(), "Beats");
    EXPECT_EQ(Find<QLabel>(*window, "lblCurrentProblem0")->text().toStdString(), "First");
    EXPECT_EQ(Find<QLabel>(*window, "lblState")->text().toStdString(),
              "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: YES");
    EXPECT_TRUE(PageHtml(window->Viewer()).contains("How many beats fit in the window?"));
}

}  // namespace
}  // namespace vantrel::test
