#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

#include "gui/support/conductor_library.h"
#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "qt/qt_graph_menu.h"
#include "qt/qt_surface.h"
#include "qt/qt_tab_strip.h"
#include "graphs/enlarged_boxes.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kRed = 0x0000FF;
constexpr Color kGreen = 0x00FF00;
constexpr Color kYellow = 0x00FFFF;

QRgb Rgb(Color c) {
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

// The columns and rows holding the colour: how far it spreads.
struct Spread {
    int columns = 0, rows = 0, pixels = 0;
    QRect box;
};
Spread SpreadOf(const QImage& image, Color c) {
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    Spread s;
    std::vector<bool> column(static_cast<std::size_t>(img.width())),
        row(static_cast<std::size_t>(img.height()));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == Rgb(c)) {
                ++s.pixels;
                column[static_cast<std::size_t>(x)] = row[static_cast<std::size_t>(y)] = true;
                s.box |= QRect(x, y, 1, 1);
            }
    s.columns = static_cast<int>(std::count(column.begin(), column.end(), true));
    s.rows = static_cast<int>(std::count(row.begin(), row.end(), true));
    return s;
}

// The program's window at twice its design size with the control panel
// hidden: the main area's drawing at the design size fits it twice over.
class FitGraphsTest : public ::testing::Test {
protected:
    FitGraphsTest() {
        problem = WriteSmallConductor(folder);
        window = StartWindow(folder.Path());
        loaded = WaitForPage(window->Viewer(), problem);
        Find<QAction>(*window, "mnuHideControlPanel")->trigger();
        window->resize(2 * DesignSize());
        QCoreApplication::processEvents();
    }
    MainWindow& Core() { return window->Core(); }
    qt::QtSurface& Enlarged(int i) { return dynamic_cast<qt::QtSurface&>(Core().Enlarged()[i]); }
    QAction* FitAction() { return Find<QAction>(*window, "mnuFitGraphs"); }
    void SetFit(bool on) {
        FitAction()->setChecked(on);
        QCoreApplication::processEvents();
    }
    // The window's outer size as designed, 13350 x 8880 twips.
    static QSize DesignSize() { return QSize(13350 / 15, 8880 / 15); }
    // The main area's width at the design size, in twips.
    int DesignAreaTwips() {
        return (DesignSize().width() - (window->frameGeometry().width() - window->width())) * 15;
    }
    void Run() {
        Find<QPushButton>(*window, "cmdRun0")->click();
        QCoreApplication::processEvents();
    }

    ProgramFolder folder;
    std::string problem;
    std::unique_ptr<qt::QtMainWindow> window;
    bool loaded = false;
};

TEST_F(FitGraphsTest, TheViewMenuOffersTheSettingTickedAtStart) {
    QAction* fit = FitAction();
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->text().toStdString(), "&Fit Graphs to Window");
    EXPECT_TRUE(fit->isCheckable());
    EXPECT_TRUE(fit->isChecked());
    EXPECT_TRUE(window->FitGraphs());
    auto* view = Find<QMenu>(*window, "mnuView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->actions().last(), fit);
}

struct ScaleCase {
    const char* name;
    bool fit;
    double pixelsPerDesignPixel;
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class FitGraphsScaleTest : public FitGraphsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(FitGraphsScaleTest, ALineAcrossTheDesignAreaCoversItsShare) {
    const ScaleCase& c = GetParam();
    SetFit(c.fit);
    qt::QtSurface& main = window->MainSurface();
    const int across = DesignAreaTwips();
    main.Cls();
    main.Line(0, 1500, across, 1500, kGreen);
    // The core's twips do not change with the scale.
    EXPECT_EQ(main.CurrentX(), across);
    const Spread s = SpreadOf(main.Grab(), kGreen);
    // The window's frame takes a few pixels of the design size: about.
    const double expected = across / 15.0 * c.pixelsPerDesignPixel;
    EXPECT_NEAR(s.columns, expected, expected / 100 + 2);
    EXPECT_NEAR(s.box.top(), 100 * c.pixelsPerDesignPixel, 2);
    // One device-independent pixel thick, however magnified.
    EXPECT_EQ(s.rows, 1);
    // The slide and each enlarged box follow the same setting.
    EXPECT_EQ(window->SnapShot().ViewScale() > 1.0, c.fit);
    EXPECT_EQ(Enlarged(0).ViewScale() > 1.0, c.fit);
}

INSTANTIATE_TEST_SUITE_P(Settings, FitGraphsScaleTest,
                         ::testing::Values(ScaleCase{"Ticked", true, 2.0}, ScaleCase{"Unticked", false, 1.0}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FitGraphsTest, TheMainDrawingFillsWhatTheControlPanelLeavesFree) {
    // With the panel shown again, the design area's height must fit above it.
    Find<QAction>(*window, "mnuHideControlPanel")->trigger();
    QCoreApplication::processEvents();
    auto* panel = Find<QGroupBox>(*window, "fraMain");
    ASSERT_TRUE(panel->isVisible());
    qt::QtSurface& main = window->MainSurface();
    const QWidget* area = main.Widget();
    // The window's outer size is its frame's; the area lies under the menus
    // and above the status line, which the window adds to its design height.
    const int status = Find<QStatusBar>(*window, "statusBar")->height();
    const int designHeight = area->height() - (window->frameGeometry().height() - status - DesignSize().height());
    EXPECT_NEAR(main.ViewScale(), static_cast<double>(panel->y()) / designHeight, 1e-9);
    EXPECT_LT(main.ViewScale(), 2.0);
    // The design area's bottom edge lands on the panel's top.
    main.Cls();
    main.Line(300, designHeight * 15 - 1, 300, 0, kYellow);
    const Spread s = SpreadOf(main.Grab(), kYellow);
    EXPECT_NEAR(s.box.bottom(), panel->y(), 2);
}

TEST_F(FitGraphsTest, TogglingTheSettingKeepsWhatWasDrawnRescaled) {
    qt::QtSurface& main = window->MainSurface();
    const int across = DesignAreaTwips();
    main.Cls();
    main.Line(0, 1500, across, 1500, kGreen);
    main.Circle(3000, 3000, 600, kRed);
    const Spread fitted = SpreadOf(main.Grab(), kGreen);

    SetFit(false);
    const Spread plain = SpreadOf(main.Grab(), kGreen);
    EXPECT_NEAR(plain.columns, across / 15, 2);
    EXPECT_NEAR(plain.box.top(), 100, 1);
    EXPECT_GT(SpreadOf(main.Grab(), kRed).pixels, 100);
    // Drawn now at 15 twips a pixel, beside the rescaled drawing.
    main.Line(0, 3000, across / 2, 3000, kYellow);
    EXPECT_NEAR(SpreadOf(main.Grab(), kYellow).columns, across / 30, 2);

    // Ticked again, the first picture comes back at its full size, the later
    // drawing magnified with it.
    SetFit(true);
    const Spread again = SpreadOf(main.Grab(), kGreen);
    EXPECT_NEAR(again.columns, fitted.columns, 2);
    EXPECT_NEAR(again.box.top(), fitted.box.top(), 2);
    EXPECT_NEAR(SpreadOf(main.Grab(), kYellow).columns, across / 15, across / 1500 + 2);
    EXPECT_NEAR(SpreadOf(main.Grab(), kRed).box.width(), SpreadOf(main.Grab(), kRed).box.height(), 2);

    // A Cls ends the rescaled picture.
    main.Cls();
    EXPECT_EQ(SpreadOf(main.Grab(), kGreen).pixels, 0);
}

TEST_F(FitGraphsTest, ResizingBackAndForthLosesNothingDrawn) {
    qt::QtSurface& main = window->MainSurface();
    main.Cls();
    main.Line(0, 1500, DesignAreaTwips(), 1500, kGreen);
    const Spread before = SpreadOf(main.Grab(), kGreen);
    window->resize(DesignSize() / 2);
    QCoreApplication::processEvents();
    EXPECT_LT(SpreadOf(main.Grab(), kGreen).columns, before.columns / 2);
    window->resize(2 * DesignSize());
    QCoreApplication::processEvents();
    const Spread after = SpreadOf(main.Grab(), kGreen);
    EXPECT_EQ(after.columns, before.columns);
    EXPECT_EQ(after.rows, before.rows);
}

TEST_F(FitGraphsTest, TheSlideFillsItsFrameAndEachEnlargedBoxItsPage) {
    ASSERT_TRUE(loaded);
    Run();
    QWidget* slide = window->SnapShot().Widget();
    auto* frame = Find<QGroupBox>(*window, "fraSnapShot");
    const QRect placed = slide->geometry();
    EXPECT_EQ(placed.topLeft(), QPoint(8, 16));
    EXPECT_EQ(frame->width() - placed.right() - 1, 8);
    EXPECT_EQ(frame->height() - placed.bottom() - 1, 8);
    // Both the width and the height of its twips fit.
    const double scale = window->SnapShot().ViewScale();
    EXPECT_NEAR(scale, std::min(placed.width() / (12735 / 15.0), placed.height() / (7215 / 15.0)), 1e-9);
    EXPECT_EQ(window->SnapShot().Width(), 12735);

    QWidget* page = window->TabStrip().Page();
    for (int i = 0; i < Core().Enlarged().Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Enlarged(i).Widget()->geometry(), page->rect());
        EXPECT_EQ(Enlarged(i).Width(), 11295);
        EXPECT_GT(Enlarged(i).ViewScale(), 1.5);
    }
    // The potential's graph reaches across the enlarged box as the box grew.
    const Spread potential = SpreadOf(Enlarged(4).Grab(), kPotentialColour);
    EXPECT_GT(potential.box.right(), (11295 - 4000) / 15 * 1.5);

    SetFit(false);
    EXPECT_EQ(slide->geometry(), QRect(8, 16, 849, 481));
    EXPECT_EQ(Enlarged(4).Widget()->geometry(), QRect(0, 0, 753, 401));
    EXPECT_LT(SpreadOf(Enlarged(4).Grab(), kPotentialColour).box.right(), 753);
    EXPECT_GT(SpreadOf(Enlarged(4).Grab(), kPotentialColour).pixels, 20);
}

TEST_F(FitGraphsTest, SavedAndCopiedPicturesAreWhatTheSurfacesShow) {
    ASSERT_TRUE(loaded);
    Run();
    struct Case {
        const char* name;
        qt::QtSurface* surface;
    };
    const Case cases[] = {
        {"main", &window->MainSurface()}, {"slide", &window->SnapShot()}, {"enlarged", &Enlarged(1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize shown = c.surface->Widget()->size() * c.surface->Widget()->devicePixelRatioF();
        const std::string bytes = window->GraphMenu().PngBytes(*c.surface);
        const QImage png = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                            static_cast<int>(bytes.size()), "PNG");
        EXPECT_EQ(png.size(), shown);
        EXPECT_EQ(qt::SurfacePicture(*c.surface).size(), shown);
        EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32),
                  c.surface->Grab().convertToFormat(QImage::Format_RGB32));
    }
    // Larger than their twips at 15 a pixel, as they show.
    EXPECT_GT(qt::SurfacePicture(window->SnapShot()).width(), 12735 / 15);
    EXPECT_GT(qt::SurfacePicture(Enlarged(1)).height(), 6015 / 15);
}

// A surface of its own, magnified: lines and dots are stamped at the
// magnified size and show what the painter would draw there.
class ScaledSurfaceTest : public ::testing::Test {
protected:
    ScaledSurfaceTest() : host(std::make_unique<QWidget>()) {
        host->resize(700, 500);
        surface = std::make_unique<qt::QtSurface>(host.get());
        // 600 x 400 pixels, showing 4500 x 3000 twips.
        surface->SetGeometry(0, 0, 9000, 6000);
        surface->SetViewScale(2.0);
        surface->SetBackColor(kBlack);
        surface->Cls();
        host->show();
    }
    std::unique_ptr<QWidget> host;
    std::unique_ptr<qt::QtSurface> surface;
};

struct LineScaleCase {
    const char* name;
    double scale;
    int mostDifferingPerMille;  // of the pixels drawn
};
void PrintTo(const LineScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class ScaledLinesTest : public ::testing::TestWithParam<LineScaleCase> {};

TEST_P(ScaledLinesTest, ShowWhatThePainterDrawsMagnified) {
    const LineScaleCase& c = GetParam();
    QWidget host;
    host.resize(700, 500);
    qt::QtSurface surface(&host);
    // 600 x 400 pixels, showing their share of the twips.
    surface.SetGeometry(0, 0, 9000, 6000);
    surface.SetViewScale(c.scale);
    surface.SetBackColor(kBlack);
    surface.Cls();
    QImage expected(600, 400, QImage::Format_RGB32);
    expected.fill(Qt::black);
    QPainter painter(&expected);
    const Color colours[] = {kRed, kGreen, kYellow};
    std::mt19937 random(20240602);
    const int wide = static_cast<int>(9000 / c.scale), high = static_cast<int>(6000 / c.scale);
    std::uniform_int_distribution<int> x(-200, wide + 200), y(-200, high + 200), extent(-130, 130);
    for (int i = 0; i < 4000; ++i) {
        const int x1 = x(random), y1 = y(random);
        const int x2 = i % 7 == 0 ? x1 : x1 + extent(random), y2 = i % 11 == 0 ? y1 : y1 + extent(random);
        const Color colour = colours[i % 3];
        surface.Line(x1, y1, x2, y2, colour);
        QPen pen{QColor(Rgb(colour))};
        pen.setWidthF(1.0);
        painter.setPen(pen);
        painter.drawLine(QPointF(x1 / 15.0 * c.scale, y1 / 15.0 * c.scale),
                         QPointF(x2 / 15.0 * c.scale, y2 / 15.0 * c.scale));
    }
    painter.end();
    const QImage shown = surface.Grab().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), expected.size());
    int differing = 0, drawn = 0;
    for (int py = 0; py < 400; ++py)
        for (int px = 0; px < 600; ++px) {
            if (expected.pixel(px, py) != qRgb(0, 0, 0)) ++drawn;
            if (shown.pixel(px, py) != expected.pixel(px, py)) ++differing;
        }
    EXPECT_GT(drawn, 20000);
    EXPECT_LE(differing, drawn * c.mostDifferingPerMille / 1000) << drawn;
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledLinesTest,
                         // The painter rounds the start and the end on its own
                         // and now and then takes a neighbouring pixel; with no
                         // whole number of quarter pixels in 15 twips the start
                         // is kept to a sixtieth of a pixel, a few more.
                         ::testing::Values(LineScaleCase{"Twice", 2.0, 3},
                                           LineScaleCase{"OneAndAHalf", 1.5, 3},
                                           LineScaleCase{"Odd", 1.7, 15}),
                         [](const ::testing::TestParamInfo<LineScaleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ScaledSurfaceTest, ADotIsStampedAtTheMagnifiedSize) {
    // 60 twips: 4 pixels at 15 twips a pixel, 8 magnified twice.
    surface->Circle(1500, 1500, 60, kRed);  // centre (200, 200)
    const Spread s = SpreadOf(surface->Grab(), kRed);
    EXPECT_NEAR(s.box.width(), 2 * 8 + 1, 1);
    EXPECT_NEAR(s.box.height(), 2 * 8 + 1, 1);
    EXPECT_NEAR(s.box.center().x(), 200, 1);
    EXPECT_EQ(surface->Grab().pixel(200, 200), Rgb(kBlack));
    // Its ring stays one pixel wide: about the circumference in pixels.
    EXPECT_NEAR(s.pixels, 2 * 3.14159 * 8, 12);
}

// A surface of its own: black, with a red disc under white text.
class OutlinedTextTest : public ::testing::Test {
protected:
    OutlinedTextTest() : host(std::make_unique<QWidget>()) {
        host->resize(400, 300);
        surface = std::make_unique<qt::QtSurface>(host.get());
        surface->SetGeometry(0, 0, 4500, 3000);
        surface->SetBackColor(kBlack);
        surface->Cls();
        host->show();
    }
    std::unique_ptr<QWidget> host;
    std::unique_ptr<qt::QtSurface> surface;
};

struct OutlineCase {
    const char* name;
    double viewScale;
    bool autoRedraw;
};
void PrintTo(const OutlineCase& c, std::ostream* os) {
    *os << c.name;
}

class OutlinedTextScaleTest : public OutlinedTextTest, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(OutlinedTextScaleTest, TextOverADrawingHasABackColourRimAroundItsGlyphs) {
    const OutlineCase& c = GetParam();
    surface->SetViewScale(c.viewScale);
    surface->SetAutoRedraw(c.autoRedraw);
    surface->SetFillColor(kRed);
    surface->SetFillSolid(true);
    surface->Circle(1500, 1200, 1050, kRed);  // 70 pixels round (100, 80)
    surface->SetForeColor(kWhite);
    surface->SetCurrentPosition(900, 1050);
    surface->Print("WHW", false);
    const double after = surface->CurrentX();

    const QImage img = surface->Grab().convertToFormat(QImage::Format_RGB32);
    const int scale = static_cast<int>(c.viewScale);
    // Inside the disc, the only black lies within a pixel of the white
    // text's ink (smoothed at its edges, so any trace of green counts).
    const int reach = 65 * scale;
    auto inked = [&img](int x, int y) { return qGreen(img.pixel(x, y)) > 0; };
    int rim = 0, stray = 0, ink = 0;
    for (int y = 80 * scale - reach; y <= 80 * scale + reach; ++y)
        for (int x = 100 * scale - reach; x <= 100 * scale + reach; ++x) {
            const int dx = x - 100 * scale, dy = y - 80 * scale;
            if (dx * dx + dy * dy > reach * reach) continue;
            if (qGreen(img.pixel(x, y)) > 128) ++ink;
            if (img.pixel(x, y) != Rgb(kBlack)) continue;
            bool nearInk = false;
            for (int ny = -1; ny <= 1; ++ny)
                for (int nx = -1; nx <= 1; ++nx) nearInk = nearInk || inked(x + nx, y + ny);
            ++(nearInk ? rim : stray);
        }
    EXPECT_GT(ink, 20 * scale);
    EXPECT_GT(rim, 15 * scale);
    EXPECT_EQ(stray, 0);
    // The text and its place are as without the rim.
    EXPECT_EQ(surface->CurrentY(), 1050);
    EXPECT_GT(after, 900);
    surface->SetViewScale(1.0);
    surface->Cls();
    surface->SetCurrentPosition(900, 1050);
    surface->Print("WHW", false);
    EXPECT_EQ(surface->CurrentX(), after);
}

INSTANTIATE_TEST_SUITE_P(Scales, OutlinedTextScaleTest,
                         ::testing::Values(OutlineCase{"Plain", 1.0, true},
                                           OutlineCase{"Magnified", 2.0, true},
                                           OutlineCase{"NotKept", 1.0, false}),
                         [](const ::testing::TestParamInfo<OutlineCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vantrel::test
