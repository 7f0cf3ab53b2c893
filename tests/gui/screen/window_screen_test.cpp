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
    WaitUntil([] { return false; }, 300);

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
    WaitUntil([] { return false; }, 300);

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
    WaitUntil([] { return false; }, 300);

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
