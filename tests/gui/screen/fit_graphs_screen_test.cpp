// With "Fit Graphs to Window" ticked, as at start, a conductivity run of the
// shipped library shows all five quantities above the control panel at the
// window's design size, and a window twice as large shows its drawing
// larger. Pictures of the window are kept under the build folder
// (screenshots/fit_*.png).
#include <algorithm>
#include <cmath>
#include <memory>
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
#include "qt/qt_surface.h"
#include "qt/qt_units.h"
#include "run/run_control.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

// A quantity of the raised potential's run: its colour on screen and the box
// its cascade fills on the main area, in twips (the model's graphs are
// 4000 x 2000 at their start and the steps stagger them 2000 right and 500
// down).
struct Quantity {
    const char* name;
    Color color;
    TwipsBox box;
};
const std::vector<Quantity> kQuantities = {
    {"current J", 0x00FFFF, {50, 4700 - 2000, 50 + 6000, 4700 + 500}},
    {"charge Q", 0x8080FF, {50, 7400 - 2000, 50 + 6000, 7400 + 500}},
    {"field E", 0x80FF80, {6500, 6800 - 2000, 6500 + 6000, 6800 + 500}},
    {"potential P", 0xEF80FF, {6500, 1800 - 2000, 6500 + 6000, 1800 + 500}},
    {"conductivity G", 0xC0C0C0, {400 + 2000, 1800 + 500 - 2000, 400 + 6000, 1800 + 500}},
};

class FitGraphsScreenTest : public ::testing::Test {
protected:
    FitGraphsScreenTest() {
        CopyShippedLibrary(folder);
        window = StartWindow(folder.Path());
        window->resize(DesignSize());
        exposed = QTest::qWaitForWindowExposed(window.get());
    }
    // The window's outer size as designed, 13350 x 8880 twips.
    static QSize DesignSize() { return QSize(13350 / 15, 8880 / 15); }
    void RunProblem() {
        ASSERT_TRUE(
            ShowProblem(*window, folder.Path(), {"one_dimentional_conductivity", "raised_potential"}));
        Find<QAction>(*window, "mnuRun")->trigger();
        ASSERT_FALSE(window->Core().Run().Running());
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    }
    // Where a twip of the main area lies in the window's picture.
    QRect OnScreen(const TwipsBox& b) const {
        const double s = window->MainSurface().ViewScale() / 15;
        const QPoint origin = window->MainSurface().Widget()->mapTo(window.get(), QPoint(0, 0));
        return QRect(QPoint(static_cast<int>(b.left * s), static_cast<int>(b.top * s)),
                     QPoint(static_cast<int>(b.right * s) - 1, static_cast<int>(b.bottom * s) - 1))
            .translated(origin);
    }
    int PanelTop() const {
        const QWidget* panel = Find<QGroupBox>(*window, "fraMain");
        return panel->mapTo(window.get(), QPoint(0, 0)).y();
    }
    static int Count(const QImage& image, const QRect& box, Color c) {
        const QRect r = box & image.rect();
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixel(x, y) == qt::ToQRgb(c)) ++n;
        return n;
    }
    // The box around every pixel of the quantities' colours above the panel.
    QRect Drawing(const QImage& image) const {
        QRect all;
        const int bottom = std::min(PanelTop(), image.height());
        for (int y = 0; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                for (const Quantity& q : kQuantities)
                    if (image.pixel(x, y) == qt::ToQRgb(q.color)) all |= QRect(x, y, 1, 1);
        return all;
    }

    ProgramFolder folder;
    MessageBoxAnswerer boxes;
    std::unique_ptr<qt::QtMainWindow> window;
    bool exposed = false;
};

TEST_F(FitGraphsScreenTest, AtTheDesignSizeEveryQuantityShowsAboveTheControlPanel) {
    ASSERT_TRUE(exposed);
    ASSERT_TRUE(window->FitGraphs());
    ASSERT_TRUE(Find<QGroupBox>(*window, "fraMain")->isVisible());
    RunProblem();
    const WindowShot shot(*window);
    const std::string path = shot.Save("fit_conductivity_design_size");
    EXPECT_LT(window->MainSurface().ViewScale(), 1.0);
    for (const Quantity& q : kQuantities) {
        SCOPED_TRACE(q.name);
        const QRect box = OnScreen(q.box);
        EXPECT_LE(box.bottom(), PanelTop()) << path;
        EXPECT_GT(Count(shot.Image(), box, q.color), 100) << path;
    }
}

TEST_F(FitGraphsScreenTest, TwiceTheDesignSizeShowsTheDrawingLarger) {
    ASSERT_TRUE(exposed);
    RunProblem();
    const QRect atDesign = Drawing(WindowShot(*window).Image());
    ASSERT_FALSE(atDesign.isEmpty());

    // What was drawn grows with the window at once.
    window->resize(2 * DesignSize());
    const WindowShot grown(*window);
    const std::string path = grown.Save("fit_conductivity_twice_rescaled");
    const QRect rescaled = Drawing(grown.Image());
    EXPECT_GE(rescaled.width(), 1.8 * atDesign.width()) << path;
    EXPECT_LE(rescaled.bottom(), PanelTop()) << path;

    // Run again at that size: drawn sharp at the new scale, as large.
    Find<QPushButton>(*window, "cmdCleanUp0")->click();
    RunProblem();
    const WindowShot again(*window);
    const std::string sharp = again.Save("fit_conductivity_twice");
    const QRect redrawn = Drawing(again.Image());
    EXPECT_GE(redrawn.width(), 1.8 * atDesign.width()) << sharp;
    for (const Quantity& q : kQuantities)
        EXPECT_GT(Count(again.Image(), OnScreen(q.box), q.color), 200) << q.name << " in " << sharp;
}

// The legends of Beats are printed across its curves. Every pixel of a
// legend in its own colour is rimmed: each of its neighbours is the legend's
// colour, the back colour, or a blend of the two, never a curve's colour.
TEST_F(FitGraphsScreenTest, TheBeatsLegendsOfNearUnisonReadOverTheirCurves) {
    ASSERT_TRUE(exposed);
    // A window half as large again as designed, where the legends are drawn
    // at about their design size.
    window->resize(DesignSize() * 3 / 2);
    ASSERT_TRUE(ShowProblem(*window, folder.Path(), {"beats", "near_unison"}));
    Find<QAction>(*window, "mnuRun")->trigger();
    ASSERT_FALSE(window->Core().Run().Running());
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    const WindowShot shot(*window);
    const std::string path = shot.Save("fit_beats_near_unison_legends");
    const QImage& image = shot.Image();

    const QRgb text = qt::ToQRgb(window->Core().State().GraphsForeColor);
    // A blend of the legend's colour and black keeps the legend's hue.
    auto onTheRim = [text](QRgb p) {
        const double k = qGreen(p) / 255.0;
        return std::abs(qRed(p) - k * qRed(text)) <= 40 && std::abs(qBlue(p) - k * qBlue(text)) <= 40 &&
               std::abs(qGreen(p) - k * qGreen(text)) <= 40;
    };
    const QWidget* area = window->MainSurface().Widget();
    const QRect main = QRect(area->mapTo(window.get(), QPoint(0, 0)), area->size()) & image.rect();
    const int bottom = std::min(main.bottom(), PanelTop() - 1);
    int legend = 0, touching = 0, curve = 0;
    for (int y = main.top() + 1; y < bottom; ++y)
        for (int x = main.left() + 1; x < main.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (!onTheRim(p)) ++curve;
            if (p != text) continue;
            ++legend;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (!onTheRim(image.pixel(x + dx, y + dy))) ++touching;
        }
    // Three legends and dense curves under them.
    EXPECT_GT(legend, 60) << path;
    EXPECT_GT(curve, 5000) << path;
    EXPECT_EQ(touching, 0) << path;
}

}  // namespace
}  // namespace vantrel::test
