/*
 * Checks what the program shows right after it starts, once for each kind of library. Each Library
 * value carries a function that fills the folder and the captions, address and text expected from
 * it. The one test body fills the folder, starts the window, waits for the page and compares, so a
 * new case needs only another value in the list.
 */
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWebEngineView>

#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "qt/qt_viewer.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

// One case: how to fill the folder, and what the window must show for it.
struct Library {
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ between cases.
    const char* name;
    std::function<void(ProgramFolder&)> make;
    std::string modelCaption;
    std::string problemCaption;
    std::string problemPage;  // the end of the viewer's address
    std::string problemText;  // a text of the problem article
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const Library& c, std::ostream* os) {
    *os << c.name;
}

class StartupTest : public ::testing::TestWithParam<Library> {};

TEST_P(StartupTest, ShowsTheFirstModelAndItsFirstProblem) {
    const Library& lib = GetParam();
    ProgramFolder folder;
    // Must come before StartWindow, which loads the library from the folder.
    lib.make(folder);
    auto window = StartWindow(folder.Path());
    // Fatal on failure, since the checks below would otherwise read a window that is still
    // loading.
    ASSERT_TRUE(WaitForPage(window->Viewer(), lib.problemPage));

    EXPECT_EQ(window->windowTitle().toStdString(), "Vantrel");
    EXPECT_EQ(Find<QLabel>(*window, "lblCurrentModel0")->text().toStdString(), lib.modelCaption);
    EXPECT_EQ(Find<QLabel>(*window, "lblCurrentProblem0")->text().toStdString(), lib.problemCaption);
    EXPECT_EQ(Find<QLabel>(*window, "lblState")->text().toStdString(),
              "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: YES");
    EXPECT_TRUE(window->Viewer().View()->isVisible());
    // The browser and the text editor are alternative views of the article, so one is visible and
    // the other hidden.
    EXPECT_FALSE(Find<QPlainTextEdit>(*window, "txtProblemText")->isVisible());
    EXPECT_TRUE(PageHtml(window->Viewer()).contains(QString::fromStdString(lib.problemText)));
}

// The cases run as Libraries/StartupTest.ShowsTheFirstModelAndItsFirstProblem/Copied and the same
// with /Written.
INSTANTIATE_TEST_SUITE_P(
    Libraries, StartupTest,
    ::testing::Values(
        Library{"Copied", [](ProgramFolder& f) { f.CopyFixture("library_basic"); }, "Beats", "First",
                "/Models/beats/Problems/first/index.htm", "How many beats fit in the window?"},
        Library{"Written",
                [](ProgramFolder& f) {
                    // The first problem in name order is shown.
                    f.Write("Models/two_bodies_in_space/index.htm",
                            ArticleHtml("Two bodies", "A body and a centre.",
                                        " Model ID = TWO BODIES IN SPACE; "));
                    f.Write("Models/two_bodies_in_space/Problems/circular_orbit/index.htm",
                            ArticleHtml("Circular orbit", "Is the orbit round?",
                                        " Model ID = TWO BODIES IN SPACE; title = Circular orbit; "));
                    f.Write("Models/two_bodies_in_space/Problems/zz_later/index.htm",
                            ArticleHtml("Later", "Not the first.", " Model ID = TWO BODIES IN SPACE; "));
                },
                "Two Bodies In Space", "Circular Orbit",
                "/Models/two_bodies_in_space/Problems/circular_orbit/index.htm", "Is the orbit round?"}),
    [](const ::testing::TestParamInfo<Library>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::test
