// A shipped problem of each model run to its end in the real window: each
// curve shows on screen in its colour above the top of the control panel,
// and none shows where the panel lies; the conductivity's charge and field,
// drawn lower, show there once the user hides the panel. Pictures of the
// window are kept under the build folder (screenshots/library_<model>*.png)
// to look at. That every shipped problem draws above the panel's top but
// for those two is checked on the recorded drawing, in the core tests.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAction>
#include <QGroupBox>
#include <QImage>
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
namespace {

// A curve of the model, in its colour on screen.
struct Curve {
    const char* name;
    Color color;
    int atLeast;             // pixels of it above the panel
    bool lowerThanThePanel;  // reaches below the panel's top
};

// Pixels of the colour inside the rectangle of the image.
int CountIn(const QImage& image, const QRect& rect, Color color) {
    const QRgb wanted = qt::ToQRgb(color);
    const QRect r = rect.intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) == wanted) ++n;
    return n;
}

struct ModelCase {
    ShippedProblem problem;
    std::vector<Curve> curves;
};

// Names the case in test listings.
void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << c.problem.model << "/" << c.problem.problem;
}

class LibraryScreensTest : public ::testing::TestWithParam<ModelCase> {
protected:
    LibraryScreensTest() {
        CopyShippedLibrary(folder);
        window = StartWindow(folder.Path());
        // The boxes are where the models draw, at 15 twips a pixel.
        window->SetFitGraphs(false);
        exposed = QTest::qWaitForWindowExposed(window.get());
    }

    std::string ShotName(const std::string& suffix = "") const {
        return "library_" + GetParam().problem.model + suffix;
    }

    ProgramFolder folder;
    MessageBoxAnswerer boxes;
    std::unique_ptr<qt::QtMainWindow> window;
    bool exposed = false;
};

TEST_P(LibraryScreensTest, EachCurveShowsAboveThePanelAndNoneWhereThePanelLies) {
    const ModelCase& c = GetParam();
    ASSERT_TRUE(exposed);
    ASSERT_TRUE(ShowProblem(*window, folder.Path(), c.problem));
    Find<QAction>(*window, "mnuRun")->trigger();
    ASSERT_FALSE(window->Core().Run().Running());
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();

    // Above the panel's top as the window lays it out, and where the panel
    // lies on the screen.
    const MainControls& controls = window->Core().Controls();
    const TwipsBox above{0, 0, controls.frmMain.Width(), controls.fraMain.Top()};
    QWidget* panel = Find<QWidget>(*window, "fraMain");
    ASSERT_NE(panel, nullptr);
    const QRect panelBox(panel->mapTo(window.get(), QPoint(0, 0)), panel->size());
    const QImage panelOwn = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const WindowShot shot(*window);
    const std::string path = shot.Save(ShotName());
    for (const Curve& curve : c.curves) {
        EXPECT_GE(shot.Count(above, curve.color), curve.atLeast) << curve.name << " in " << path;
        // Only the panel's own pixels of the colour, none of a curve.
        EXPECT_EQ(CountIn(shot.Image(), panelBox, curve.color), CountIn(panelOwn, panelOwn.rect(), curve.color))
            << curve.name << " in " << path;
    }

    // The panel hidden, the main area shows to its foot: what is drawn lower
    // than the panel's top shows where the panel was, and only that.
    Find<QAction>(*window, "mnuHideControlPanel")->trigger();
    ASSERT_FALSE(panel->isVisible());
    const WindowShot open(*window);
    const std::string openPath = open.Save(ShotName("_without_panel"));
    for (const Curve& curve : c.curves) {
        if (curve.lowerThanThePanel)
            EXPECT_GT(CountIn(open.Image(), panelBox, curve.color), 100) << curve.name << " in " << openPath;
        else
            EXPECT_EQ(CountIn(open.Image(), panelBox, curve.color), 0) << curve.name << " in " << openPath;
    }
    Find<QAction>(*window, "mnuHideControlPanel")->trigger();
    ASSERT_TRUE(panel->isVisible());

    if (c.problem.model != "one_dimentional_conductivity") return;
    // The slide and the enlarged graphs of the run, each in its turn, then
    // the slide with the control panel hidden.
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
    Find<QAction>(*window, "mnuHideDisplaySlide")->trigger();
    EXPECT_TRUE(slide->isVisible());
    WindowShot(*window).Save(ShotName("_slide_without_panel"));
}

// The colours are the articles', as the layout draws them (the bit of value
// 16 in the blue byte cleared).
INSTANTIATE_TEST_SUITE_P(
    Shipped, LibraryScreensTest,
    ::testing::Values(
        ModelCase{{"beats", "ten_percent_detuning"}, {{"the harmonics and their sum", 0x00FFFF, 2000, false}}},
        ModelCase{{"one_dimentional_conductivity", "raised_potential"},
                  {{"current J", 0x00FFFF, 2000, false},
                   {"charge Q", 0x8080FF, 300, true},
                   {"field E", 0x80FF80, 1000, true},
                   {"potential P", 0xEF80FF, 2000, false},
                   {"conductivity G", 0xC0C0C0, 200, false}}},
        ModelCase{{"two_bodies_in_space", "circular_orbit"},
                  {{"the sun", 0x00FFFF, 10, false}, {"the orbit", 0xFF0000, 200, false}}}),
    [](const ::testing::TestParamInfo<ModelCase>& info) { return info.param.problem.model; });

}  // namespace
}  // namespace vantrel::test
