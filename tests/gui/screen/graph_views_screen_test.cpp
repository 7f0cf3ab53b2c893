// The View settings for projectors and worksheets on a real display: the
// projector colours and the axes' values must show on screen.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAction>
#include <QProcess>
#include <QTest>

#include "gui/support/popup_driver.h"
#include "gui/support/program_folder.h"
#include "gui/support/shipped_library.h"
#include "gui/support/window_harness.h"
#include "gui/support/window_shot.h"
#include "qt/qt_graph_tools.h"
#include "qt/qt_projector.h"
#include "qt/qt_surface.h"
#include "qt/qt_units.h"
#include "run/run_control.h"
#include "graphs/run_record.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

Color ColorOf(QRgb c) {
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// The quantities' colours on screen and the boxes their cascades fill.
struct Cascade {
    const char* name;
    TwipsBox box;
    Color color;
};
const std::vector<Cascade> kCascades = {
    {"current J", {50, 4700 - 2000, 50 + 6000, 4700 + 500}, 0x00FFFF},
    {"charge Q", {50, 7400 - 2000, 50 + 6000, 7400 + 500}, 0x8080FF},
    {"field E", {6500, 6800 - 2000, 6500 + 6000, 6800 + 500}, 0x80FF80},
    {"potential P", {6500, 1800 - 2000, 6500 + 6000, 1800 + 500}, 0xEF80FF},
    {"conductivity G", {400 + 2000, 1800 + 500 - 2000, 400 + 6000, 1800 + 500}, 0xC0C0C0},
};

struct Changes {
    int toColour = 0, toBlack = 0;
};

// The pixels of a box of the main surface in a shot of the window.
QRect PixelsOf(qt::QtMainWindow& window, const QImage& image, const TwipsBox& box) {
    const double dpr = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    const QPoint origin = window.MainSurface().Widget()->mapTo(&window, QPoint(0, 0));
    auto at = [&](int twips, int o) { return static_cast<int>((o + twips / qt::kTwipsPerPixel) * dpr); };
    return QRect(QPoint(at(box.left, origin.x()), at(box.top, origin.y())),
                 QPoint(at(box.right, origin.x()) - 1, at(box.bottom, origin.y()) - 1)) &
           image.rect();
}

// The pixels of a box of the main surface that changed from one shot to the
// other, to the colour or to black.
Changes ChangesIn(qt::QtMainWindow& window, const WindowShot& before, const WindowShot& after,
                  const TwipsBox& box, Color colour) {
    Changes c;
    const QImage a = before.Image().convertToFormat(QImage::Format_RGB32);
    const QImage b = after.Image().convertToFormat(QImage::Format_RGB32);
    const QRgb want = qt::ToQRgb(colour), black = qRgb(0, 0, 0);
    const QRect r = PixelsOf(window, after.Image(), box);
    for (int y = r.top(); y <= r.bottom() && y < a.height(); ++y)
        for (int x = r.left(); x <= r.right() && x < a.width(); ++x) {
            const QRgb was = a.pixel(x, y), is = b.pixel(x, y);
            if (was == is) continue;
            if (is == want) ++c.toColour;
            if (is == black) ++c.toBlack;
        }
    return c;
}

class GraphViewsScreenTest : public ::testing::Test {
protected:
    GraphViewsScreenTest() {
        CopyShippedLibrary(folder);
        window = StartWindow(folder.Path());
        window->SetFitGraphs(false);
        exposed = QTest::qWaitForWindowExposed(window.get());
    }
    void RunConductivity() {
        ASSERT_TRUE(exposed);
        Find<QAction>(*window, "mnuHideControlPanel")->trigger();
        ASSERT_TRUE(
            ShowProblem(*window, folder.Path(), {"one_dimentional_conductivity", "raised_potential"}));
        Find<QAction>(*window, "mnuRun")->trigger();
        ASSERT_FALSE(window->Core().Run().Running());
        ASSERT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    }

    ProgramFolder folder;
    std::unique_ptr<qt::QtMainWindow> window;
    MessageBoxAnswerer boxes;
    bool exposed = false;
};

TEST_F(GraphViewsScreenTest, ProjectorColoursShowTheGraphsOnWhiteInColoursThatReadOnIt) {
    RunConductivity();
    auto* projector = Find<QAction>(*window, "mnuProjectorColours");
    ASSERT_NE(projector, nullptr);
    EXPECT_FALSE(projector->isChecked());
    projector->trigger();
    ASSERT_TRUE(window->GraphTools().ProjectorColours());
    const WindowShot shot(*window);
    const std::string path = shot.Save("graph_views_projector");

    for (const Cascade& c : kCascades) {
        SCOPED_TRACE(c.name);
        // The box's most frequent colour is white.
        std::map<QRgb, int> counts;
        const QImage& image = shot.Image();
        const double dpr = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
        const QPoint origin = window->MainSurface().Widget()->mapTo(window.get(), QPoint(0, 0));
        for (int y = static_cast<int>(c.box.top / qt::kTwipsPerPixel); y < c.box.bottom / qt::kTwipsPerPixel;
             ++y)
            for (int x = static_cast<int>(c.box.left / qt::kTwipsPerPixel);
                 x < c.box.right / qt::kTwipsPerPixel; ++x) {
                const QPoint at(static_cast<int>((origin.x() + x) * dpr),
                                static_cast<int>((origin.y() + y) * dpr));
                if (image.rect().contains(at)) ++counts[image.pixel(at) | 0xFF000000u];
            }
        ASSERT_FALSE(counts.empty());
        const auto most = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_EQ(most->first, qRgb(255, 255, 255)) << path;
        // The curve is drawn in its projector colour, which reads on white;
        // the colour the article gives is not on screen.
        const QRgb dark = qt::ProjectorColour(qt::ToQRgb(c.color));
        EXPECT_GE(qt::ContrastRatio(dark, qRgb(255, 255, 255)), 4.5);
        EXPECT_GE(shot.Count(c.box, ColorOf(dark)), 100) << path;
        EXPECT_EQ(shot.Count(c.box, c.color), 0) << path;
    }

    // Unticked, the usual picture comes back.
    projector->trigger();
    const WindowShot again(*window);
    for (const Cascade& c : kCascades) EXPECT_GE(again.Count(c.box, c.color), 200) << c.name;
}

TEST_F(GraphViewsScreenTest, ShowAxesPutsTheRangeOfEachConductivityGraphBesideItsLeftEdge) {
    RunConductivity();
    const WindowShot before(*window);
    auto* axes = Find<QAction>(*window, "mnuShowAxes");
    ASSERT_NE(axes, nullptr);
    EXPECT_FALSE(axes->isChecked());
    axes->trigger();
    const WindowShot shot(*window);
    const std::string path = shot.Save("graph_views_axes");

    // The graph each quantity drew last carries the labels of its range.
    std::map<std::int16_t, const RunRecord::Graph*> latest;
    for (const RunRecord::Graph& g : window->Core().Record().Graphs()) latest[g.function_number] = &g;
    ASSERT_EQ(latest.size(), 5u);
    for (const auto& [n, g] : latest) {
        SCOPED_TRACE(g->title);
        ASSERT_TRUE(g->onMain);
        const GraphScale& s = *g->onMain;
        const Color colour = static_cast<Color>(g->color) & 0xEFFFFFu;
        const int left = static_cast<int>(s.Left());
        const int top = static_cast<int>(s.baseline - s.f_max * s.ratio);
        const TwipsBox maxLabel{left, top, left + 1800, top + 260};
        const TwipsBox minLabel{left, s.y_start0 - 260, left + 1800, s.y_start0};
        // Text in the graph's colour where there was none, outlined in
        // black where it lies over a curve.
        for (const TwipsBox& box : {maxLabel, minLabel}) {
            const Changes c = ChangesIn(*window, before, shot, box, colour);
            EXPECT_GE(c.toColour, 10) << path;
            EXPECT_GE(c.toColour + c.toBlack, 30) << path;
        }
    }
}

// A worksheet of the shipped problem: the page is kept beside the screenshots
// (build/screenshots/worksheet.pdf), and its text holds the caption.
TEST_F(GraphViewsScreenTest, ExportAsPdfOfAShippedRunMakesAWorksheetPage) {
    RunConductivity();
    const std::string path =
        (std::filesystem::path(VANTREL_BUILD_DIR) / "screenshots" / "worksheet.pdf").string();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::remove(path);
    PopupDriver driver;
    driver.savePath = path;
    Find<QAction>(*window, "mnuExportPdf")->trigger();
    ASSERT_EQ(driver.dialogs, 1);
    ASSERT_TRUE(std::filesystem::exists(path));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QString::fromStdString(path), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const std::string text = QString::fromUtf8(p.readAllStandardOutput()).toStdString();
    EXPECT_NE(text.find("Model: ONE DIMENTIONAL CONDUCTIVITY"), std::string::npos) << text;
    EXPECT_NE(text.find("potential = "), std::string::npos) << text;
}

}  // namespace
}  // namespace vantrel::test
