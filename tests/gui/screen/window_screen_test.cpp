#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "qt/qt_surface.h"
#include "qt/qt_viewer.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

constexpr Color kRed = 0x0000FF;
constexpr Color kGreen = 0x00FF00;
constexpr Color kYellow = 0x00FFFF;

QRgb Rgb(Color c) {
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

TEST(WindowScreen, DrawingOnTheMainSurfaceShowsOnTheScreen) {
    ProgramFolder folder;
    folder.CopyFixture("library_basic");
    auto window = StartWindow(folder.Path());
    // The pixels looked at are those of 15 twips a pixel.
    window->SetFitGraphs(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(WaitForPage(window->Viewer(), "/Problems/first/index.htm"));

    // The article pane covers the main area; the user hides it.
    Find<QPushButton>(*window, "cmdHideArticles")->click();
    Surface& surface = window->Core().MainSurface();
    surface.Line(1500, 1500, 6000, 1500, kGreen);  // y 100 px, x 100 to 400
    surface.Circle(3000, 3000, 300, kRed);         // centre (200, 200), radius 20 px
    for (int i = 0; i < 50; ++i)                   // a row of plotted points at y 260 px
        surface.Circle(4500 + 60 * i, 3900, 15, kYellow);
    ASSERT_TRUE(PaintedOnScreen(*window));

    const QImage shot =
        window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const std::string path = SaveShot(shot, "window_screen");
    const QPoint origin = window->MainSurface().Widget()->mapTo(window.get(), QPoint(0, 0));
    auto at = [&](int x, int y) { return shot.pixel(origin + QPoint(x, y)); };

    EXPECT_EQ(at(100, 100), Rgb(kGreen)) << path;
    EXPECT_EQ(at(250, 100), Rgb(kGreen)) << path;
    EXPECT_EQ(at(399, 100), Rgb(kGreen)) << path;
    EXPECT_EQ(at(220, 200), Rgb(kRed)) << path;
    EXPECT_EQ(at(200, 180), Rgb(kRed)) << path;
    EXPECT_EQ(at(200, 200), qRgb(0, 0, 0)) << path;
    // A point of radius one pixel: its ring lies around the centre pixel.
    auto dotNear = [&](int cx, int cy) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (at(cx + dx, cy + dy) == Rgb(kYellow)) return true;
        return false;
    };
    for (int i = 0; i < 50; i += 7) EXPECT_TRUE(dotNear(300 + 4 * i, 260)) << path << " dot " << i;
    EXPECT_FALSE(dotNear(300 + 4 * 50 + 10, 260)) << path;
    EXPECT_FALSE(dotNear(300, 270)) << path;
}

// The page is drawn and composed in software: the article's text reaches the
// screen, and the process never maps a graphics driver (nor the compiler the
// software one needs), whose start the window would otherwise wait for.
TEST(WindowScreen, TheArticleReachesTheScreenWithoutAGraphicsDriver) {
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) GTEST_SKIP() << "a backend was named";
    ProgramFolder folder;
    folder.CopyFixture("library_basic");
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(WaitForPage(window->Viewer(), "/Problems/first/index.htm"));
    QWidget* view = window->Viewer().Widget();
    const QRect area(view->mapTo(window.get(), QPoint(0, 0)), view->size());
    auto darkOnScreen = [&] {
        const QImage shot =
            window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        int dark = 0;
        for (int y = area.top(); y <= area.bottom() && y < shot.height(); ++y)
            for (int x = area.left(); x <= area.right() && x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 96;
        return dark;
    };
    // "First beats" and its question, dark on the light page.
    EXPECT_TRUE(WaitUntil([&] { return darkOnScreen() > 300; }, 5000)) << darkOnScreen();
    SaveShot(window->screen()->grabWindow(window->winId()).toImage(), "window_article_software");

    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        EXPECT_EQ(line.find("_dri.so"), std::string::npos) << line;
        EXPECT_EQ(line.find("libGLX_mesa"), std::string::npos) << line;
        EXPECT_EQ(line.find("libLLVM"), std::string::npos) << line;
    }
}

// Between two yields a surface repaints only what was drawn since its last
// paint. Drawing in many places across several yields must all reach the
// screen: the shown pixels equal the surface's own.
TEST(WindowScreen, DrawingInManyPlacesBetweenYieldsAllReachesTheScreen) {
    ProgramFolder folder;
    folder.CopyFixture("library_basic");
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(WaitForPage(window->Viewer(), "/Problems/first/index.htm"));
    Find<QPushButton>(*window, "cmdHideArticles")->click();
    ASSERT_TRUE(PaintedOnScreen(*window));

    // Inside 20..420 x 20..300 pixels, which nothing covers.
    Surface& surface = window->Core().MainSurface();
    const Color colours[] = {kRed, kGreen, kYellow};
    for (int round = 0; round < 6; ++round) {
        for (int place = 0; place < 7; ++place) {
            const int x = 600 + ((place * 37 + round * 11) % 50) * 110;
            const int y = 600 + ((place * 13 + round * 7) % 30) * 120;
            surface.Circle(x, y, 15, colours[(place + round) % 3]);
            surface.Line(x, y, x + 90, y + 45, colours[(place + round + 1) % 3]);
        }
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(PaintedOnScreen(*window));

    const QImage shot =
        window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const std::string path = SaveShot(shot, "window_screen_places");
    const QImage kept = window->MainSurface().Grab();
    const QPoint origin = window->MainSurface().Widget()->mapTo(window.get(), QPoint(0, 0));
    int differing = 0;
    for (int y = 20; y < 300; ++y)
        for (int x = 20; x < 420; ++x)
            if ((shot.pixel(origin + QPoint(x, y)) & 0xFFFFFF) != (kept.pixel(x, y) & 0xFFFFFF)) ++differing;
    EXPECT_EQ(differing, 0) << path;
}

}  // namespace
}  // namespace vantrel::test
