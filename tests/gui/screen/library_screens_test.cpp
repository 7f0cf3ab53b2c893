// Every shipped problem run to its end in the real window: its drawing shows
// above the control panel, and a picture of the window is kept under the
// build folder (screenshots/library_<model>_<problem>.png) to look at.
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include "gui/support/program_folder.h"
#include "gui/support/shipped_library.h"
#include "gui/support/window_harness.h"
#include "gui/support/window_shot.h"
#include "qt/qt_units.h"
#include "run/run_control.h"
#include "ui/main_window.h"

namespace vantrel::test {

// Names the case in test listings.
void PrintTo(const ShippedProblem& p, std::ostream* os) {
    *os << p.model << "/" << p.problem;
}

namespace {

class LibraryScreensTest : public ::testing::TestWithParam<ShippedProblem> {
protected:
    LibraryScreensTest() {
        CopyShippedLibrary(folder);
        window = StartWindow(folder.Path());
        exposed = QTest::qWaitForWindowExposed(window.get());
    }

    std::string ShotName(const std::string& suffix = "") const {
        return "library_" + GetParam().model + "_" + GetParam().problem + suffix;
    }

    ProgramFolder folder;
    MessageBoxAnswerer boxes;
    std::unique_ptr<qt::QtMainWindow> window;
    bool exposed = false;
};

TEST_P(LibraryScreensTest, TheRunShowsAboveTheControlPanel) {
    const ShippedProblem& p = GetParam();
    ASSERT_TRUE(exposed);
    ASSERT_TRUE(ShowProblem(*window, folder.Path(), p));
    Find<QAction>(*window, "mnuRun")->trigger();
    ASSERT_FALSE(window->Core().Run().Running());

    if (p.problem == "unstable_time_step") {
        // Meant to overflow: the run ends with the model's message.
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0].rfind("exception 6\r\n", 0), 0u) << boxes.Texts()[0];
    } else {
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    }

    const WindowShot shot(*window);
    const std::string path = shot.Save(ShotName());
    const int panelTop = window->Core().Controls().fraMain.Top();
    const TwipsBox above{0, 0, window->Core().Controls().frmMain.Width(), panelTop};
    EXPECT_GT(shot.CountOther(above, 0x000000), 300) << path;

    if (p.model != "one_dimentional_conductivity") return;
    // The slide and the enlarged graphs of the run, each in its turn, then
    // the main area and the slide with the control panel hidden: the
    // charge, the field and the slide's value rows lie lower than the
    // panel's top.
    auto* slide = Find<QGroupBox>(*window, "fraSnapShot");
    auto* enlarged = Find<QWidget>(*window, "picEnlarged0");
    QTest::mouseClick(Find<QPushButton>(*window, "cmdDisplaySnapShot0"), Qt::LeftButton);
    EXPECT_TRUE(slide->isVisible());
    WindowShot(*window).Save(ShotName("_slide"));
    QTest::mouseClick(Find<QPushButton>(*window, "cmdSnapTab0"), Qt::LeftButton);
    EXPECT_TRUE(enlarged->isVisible());
    EXPECT_FALSE(slide->isVisible());
    WindowShot(*window).Save(ShotName("_enlarged"));
    QTest::mouseClick(Find<QPushButton>(*window, "cmdSnapTab0"), Qt::LeftButton);
    EXPECT_FALSE(enlarged->isVisible());
    Find<QAction>(*window, "mnuHideControlPanel")->trigger();
    WindowShot(*window).Save(ShotName("_without_panel"));
    Find<QAction>(*window, "mnuHideDisplaySlide")->trigger();
    EXPECT_TRUE(slide->isVisible());
    WindowShot(*window).Save(ShotName("_slide_without_panel"));
}

INSTANTIATE_TEST_SUITE_P(Shipped, LibraryScreensTest, ::testing::ValuesIn(ShippedProblems()),
                         [](const ::testing::TestParamInfo<ShippedProblem>& info) {
                             return info.param.model + "_" + info.param.problem;
                         });

}  // namespace
}  // namespace vantrel::test
