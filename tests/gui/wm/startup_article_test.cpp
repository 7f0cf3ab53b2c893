// The start under a window manager, on screens of several sizes and scales:
// the startup article is loaded and the window shows it on the screen, with
// the real captions of the model, the problem and the state, not the first
// frame's "current model", "current problem" and "state".
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWebEngineView>

#include "gui/support/program_folder.h"
#include "gui/support/shipped_library.h"
#include "gui/support/window_harness.h"
#include "qt/qt_main_window.h"
#include "qt/qt_viewer.h"

namespace vantrel::test {
namespace {

// The screen as it is, in device pixels.
QImage ScreenImage(QScreen& screen) {
    return screen.grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// Where the widget lies in the screen's image.
QRect OnScreen(QWidget& w, QScreen& screen, const QImage& image) {
    const double ratio = static_cast<double>(image.width()) / screen.geometry().width();
    const QPoint at = w.mapToGlobal(QPoint(0, 0)) - screen.geometry().topLeft();
    return QRect(qRound(at.x() * ratio), qRound(at.y() * ratio), qRound(w.width() * ratio),
                 qRound(w.height() * ratio));
}

int ChannelDifference(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The share of the widget's pixels that differ between the screen and the
// widget's drawing of itself now, looked at both ways: a pixel the widget
// draws that the screen does not show, or one the screen shows that the
// widget does not draw. A pixel may lie one device pixel off, as it does at
// a scale that is not whole.
double ShownOtherwise(QWidget& w, QScreen& screen, const QImage& image) {
    const QImage drawn = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = OnScreen(w, screen, image).topLeft();
    // The least difference of a pixel of `a` from the pixels of `b` around
    // the same place.
    auto nearest = [](const QImage& a, QPoint at, const QImage& b, QPoint to) {
        int best = 255;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint p = to + QPoint(dx, dy);
                if (b.rect().contains(p)) best = std::min(best, ChannelDifference(a.pixel(at), b.pixel(p)));
            }
        return best;
    };
    int other = 0, all = 0;
    for (int y = 1; y + 1 < drawn.height(); ++y)
        for (int x = 1; x + 1 < drawn.width(); ++x) {
            const QPoint here(x, y);
            const QPoint there = origin + here;
            ++all;
            if (!image.rect().contains(there) || nearest(drawn, here, image, there) > 64 ||
                nearest(image, there, drawn, here) > 64)
                ++other;
        }
    return all ? static_cast<double>(other) / all : 1.0;
}

// The share of dark pixels (the article's text) in the widget's place.
double DarkShare(QWidget& w, QScreen& screen, const QImage& image) {
    const QRect place = OnScreen(w, screen, image).intersected(image.rect());
    int dark = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++dark;
    return place.isEmpty() ? 0.0 : static_cast<double>(dark) / (place.width() * place.height());
}

struct ScreenCase {
    // Read by tests/gui/with_window_manager.sh: the screen's size and scale.
    const char* name;
    QSize pixels;
    double scale;
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class StartupArticleTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(StartupArticleTest, TheWindowShowsTheStartupArticleAndItsCaptions) {
    const ScreenCase& c = GetParam();
    ProgramFolder folder;
    CopyShippedLibrary(folder);
    auto window = StartWindow(folder.Path());
    QScreen& screen = *window->screen();
    ASSERT_EQ(ScreenImage(screen).size(), c.pixels) << "the screen the test's name asks for";
    ASSERT_DOUBLE_EQ(window->devicePixelRatioF(), c.scale) << "the scale the test's name asks for";

    qt::QtViewer& viewer = window->Viewer();
    ASSERT_TRUE(WaitForPage(viewer, "/Models/beats/Problems/near_unison/index.htm"));
    EXPECT_TRUE(viewer.LastLoadOk());
    EXPECT_EQ(viewer.ShownArticle(), folder.Path() + "/Models/beats/Problems/near_unison/index.htm");

    struct Caption {
        const char* label;
        const char* text;
    };
    const Caption captions[] = {
        {"lblCurrentModel0", "Beats"},
        {"lblCurrentProblem0", "Near Unison"},
        {"lblState", "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: YES"}};
    for (const Caption& caption : captions)
        EXPECT_EQ(Find<QLabel>(*window, caption.label)->text().toStdString(), caption.text) << caption.label;

    // What the screen shows: the captions as the labels now draw them, and
    // the article's text where the empty page stood.
    QImage image;
    auto onScreen = [&] {
        image = ScreenImage(screen);
        for (const Caption& caption : captions)
            if (ShownOtherwise(*Find<QLabel>(*window, caption.label), screen, image) > 0.02) return false;
        return DarkShare(*viewer.View(), screen, image) > 0.005;
    };
    const bool shown = WaitUntil(onScreen, 20000);
    const std::string shot = SaveShot(image, std::string("wm_startup_") + c.name);
    EXPECT_TRUE(shown) << shot;
    for (const Caption& caption : captions)
        EXPECT_LE(ShownOtherwise(*Find<QLabel>(*window, caption.label), screen, image), 0.02)
            << caption.label << " on screen is not \"" << caption.text << "\": " << shot;
    EXPECT_GT(DarkShare(*viewer.View(), screen, image), 0.005) << "no article on screen: " << shot;
}

INSTANTIATE_TEST_SUITE_P(Screens, StartupArticleTest,
                         ::testing::Values(ScreenCase{"On2560x1600ScreenAtScale2", {2560, 1600}, 2.0},
                                           ScreenCase{"On2560x1600ScreenAtScale1_5", {2560, 1600}, 1.5},
                                           ScreenCase{"On1024x768Screen", {1024, 768}, 1.0},
                                           ScreenCase{"On800x600Screen", {800, 600}, 1.0}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vantrel::test
