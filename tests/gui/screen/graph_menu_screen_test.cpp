/*
 * Right-clicks the main area, the slide and one enlarged graph after a run, and checks that the
 * same menu opens over each of them. The clicks enter through the native window, while one
 * PopupDriver notes what popped up and later makes the choice and names the file. The last part
 * saves the main area's picture that way and looks for the curves' colours in it. The run has to
 * come first, and a surface has to be painted before it is clicked.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "gui/support/conductor_library.h"
#include "gui/support/popup_driver.h"
#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "qt/qt_surface.h"
#include "graphs/enlarged_boxes.h"
#include "run/run_control.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

// Counts exact matches only, so blended edge pixels are left out. The conversion makes each pixel
// opaque, as qRgb is; a leftover alpha would spoil the comparison.
int CountOf(const QImage& image, Color c) {
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == wanted) ++n;
    return n;
}

// A click of the right button as the display delivers it: to the window,
// which makes the context menu event of the widget under the pointer.
void RightClick(QWidget& window, QWidget* widget, QPoint at) {
    // The native window exists only once the window has been created for the display, so callers
    // wait for exposure first.
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier, widget->mapTo(&window, at));
}

const std::vector<std::string> kAllItems = {"Copy Picture", "Save Picture As...", "Save Picture as SVG...",
                                            "Save Data As...", "Copy Values"};

TEST(GraphMenuScreen, TheRightButtonOpensTheMenuOnEveryGraphSurfaceAndASavedPictureShowsTheGraphs) {
    ProgramFolder folder;
    const std::string problem = WriteSmallConductor(folder);
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(WaitForPage(window->Viewer(), problem));
    Find<QPushButton>(*window, "cmdRun0")->click();
    ASSERT_TRUE(WaitUntil([&] { return !window->Core().Run().Running(); }));

    struct Case {
        const char* name;
        const char* button;  // shows the surface; none for the main area
        int tab;
        QPoint at;
    };
    // The cases share one window and nothing is undone between them, so their order counts.
    const Case cases[] = {
        {"main", nullptr, -1, QPoint(60, 60)},
        {"slide", "cmdDisplaySnapShot0", -1, QPoint(300, 200)},
        {"enlarged 2", "cmdSnapTab0", 2, QPoint(120, 120)},
    };
    PopupDriver driver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.button) Find<QPushButton>(*window, c.button)->click();
        if (c.tab >= 0) window->Core().Controls().SSTab1.UserSelect(c.tab);
        // The surface laid out and on the screen where the click goes.
        ASSERT_TRUE(PaintedOnScreen(*window));
        // The tab is tested first because the enlarged case has a button too. A box of another
        // type makes the cast throw.
        QWidget* target = c.tab >= 0 ? dynamic_cast<qt::QtSurface&>(window->Core().Enlarged()[c.tab]).Widget()
                          : c.button ? window->SnapShot().Widget()
                                     : window->MainSurface().Widget();
        ASSERT_TRUE(target->isVisible());
        // Taken before the click, so that a menu counted in an earlier case cannot end the wait.
        const int before = driver.menus;
        RightClick(*window, target, c.at);
        ASSERT_TRUE(WaitUntil([&] { return driver.menus > before; }, 5000));
        EXPECT_EQ(driver.menuName, "mnuGraphSurface");
        EXPECT_EQ(driver.menuItems, kAllItems);
        // The menu opens where the pointer is.
        EXPECT_LE((driver.menuGeometry.topLeft() - target->mapToGlobal(c.at)).manhattanLength(), 4);
    }

    // Back to the main area; its picture saved through the menu and the dialog.
    Find<QPushButton>(*window, "cmdSnapTab0")->click();
    ASSERT_TRUE(PaintedOnScreen(*window));
    const std::string path = folder.Path() + "/graphs.png";
    // Set before the click, which sets off both the menu and the dialog.
    driver.pick = "Save Picture As...";
    driver.savePath = path;
    RightClick(*window, window->MainSurface().Widget(), QPoint(60, 60));
    // A file that is not there yet loads as a null image.
    ASSERT_TRUE(WaitUntil([&] { return !QImage(QString::fromStdString(path)).isNull(); }, 10000));
    EXPECT_TRUE(driver.proposedFile.endsWith("/small_conductor-main.png"))
        << driver.proposedFile.toStdString();
    const QImage saved(QString::fromStdString(path));
    const std::string shot = SaveShot(saved, "graph_menu_saved_main");
    const qreal dpr = window->MainSurface().Widget()->devicePixelRatioF();
    // The picture is in device pixels: a widget 600 wide at a ratio of 1.5 gives 900.
    EXPECT_EQ(saved.width(), qRound(window->MainSurface().Widget()->width() * dpr));
    EXPECT_GT(CountOf(saved, kCurrentColour), 200) << shot;
    EXPECT_GT(CountOf(saved, kConductivityColour), 50) << shot;
    EXPECT_GT(CountOf(saved, kPotentialColour), 50) << shot;
}

}  // namespace
}  // namespace vantrel::test
