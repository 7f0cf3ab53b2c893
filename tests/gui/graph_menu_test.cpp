/*
 * Drives a started main window over a small conductor problem and checks what its graph surfaces
 * offer: pictures, copied and saved data, the context menu and the slide slider. The fixture
 * writes the problem's files, starts the window on that folder and notes whether the page came up;
 * the tests then click the run button and compare what comes out with a fresh grab of the same
 * surface. Menus and file dialogs are answered by a PopupDriver, which has to be set up before the
 * click that opens them. Its counters run on through a test, so expected counts rise from one step
 * to the next.
 */
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "gui/support/conductor_library.h"
#include "gui/support/popup_driver.h"
#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "qt/qt_graph_menu.h"
#include "qt/qt_slide_slider.h"
#include "qt/qt_surface.h"
#include "qt/qt_tab_strip.h"
#include "qt/qt_units.h"
#include "graphs/enlarged_boxes.h"
#include "graphs/graph_export.h"
#include "run/run_control.h"
#include "support/temp_folder.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

// qRgb sets alpha to 255, which is also what pixel() returns for a Format_RGB32 image, so the two
// can be compared with ==.
QRgb Rgb(Color c) {
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

// Counts exact matches, so a pixel blended by antialiasing is not counted; callers therefore ask
// for more than 20 pixels, not an exact number. A null image has height 0 and gives 0.
int CountOf(const QImage& image, Color c) {
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == Rgb(c)) ++n;
    return n;
}

// The order matters, as the tests compare whole vectors. Before a run the menu holds just the
// first two entries; the others need the run's data.
const std::vector<std::string> kAllItems = {"Copy Picture", "Save Picture As...", "Save Picture as SVG...",
                                            "Save Data As...", "Copy Values"};

class GraphMenuTest : public ::testing::Test {
protected:
    // The files must exist before the window starts on the folder. The result of the wait is kept
    // in a field because a fatal assertion cannot be used in a constructor; the tests assert it
    // first.
    GraphMenuTest() {
        const std::string problem = WriteSmallConductor(folder);
        window = StartWindow(folder.Path());
        loaded = WaitForPage(window->Viewer(), problem);
    }
    MainWindow& Core() { return window->Core(); }
    // The tests here read the results straight after this returns, so they count on the small
    // problem's run being over by then.
    void Run() {
        Find<QPushButton>(*window, "cmdRun0")->click();
        QCoreApplication::processEvents();
    }
    // Casting to a reference throws if the surface is of another class, which fails the test
    // instead of handing back a null pointer.
    qt::QtSurface& Enlarged(int i) { return dynamic_cast<qt::QtSurface&>(Core().Enlarged()[i]); }
    // The context menu as the user opens it with the right button at `pos`
    // of `widget`; the driver answers it.
    void RightClick(QWidget* widget, QPoint pos) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
        QCoreApplication::sendEvent(widget, &e);
    }
    // Rounds up once, after scaling by the device ratio: 3015 twips are 201 pixels, and at a ratio
    // of 1.25 that gives 251.25, so 252.
    QSize ExpectedPictureSize(const Surface& s, qreal dpr) {
        return QSize(static_cast<int>(std::ceil(s.Width() / qt::kTwipsPerPixel * dpr)),
                     static_cast<int>(std::ceil(s.Height() / qt::kTwipsPerPixel * dpr)));
    }

    // Declared before the window so that it is destroyed after it: the folder is still there while
    // the window closes.
    ProgramFolder folder;
    std::unique_ptr<qt::QtMainWindow> window;
    bool loaded = false;
};

TEST_F(GraphMenuTest, SavedPictureIsTheWholeSurfaceAtItsDeviceResolutionWithItsGraphs) {
    ASSERT_TRUE(loaded);
    // At 15 twips a pixel a surface shows its twips' size.
    window->SetFitGraphs(false);
    Run();
    const qreal dpr = window->MainSurface().Widget()->devicePixelRatioF();
    struct Case {
        const char* name;
        Surface* surface;
        std::vector<Color> colours;
    };
    // Pairs a surface with colours it must show. The slide lists no potential because the time
    // node it opens at, 5, draws none; enlarged 4 covers that colour.
    const Case cases[] = {
        {"main", &window->MainSurface(), {kCurrentColour, kConductivityColour}},
        {"slide", &window->SnapShot(), {kCurrentColour, kConductivityColour}},
        {"enlarged 0", &Enlarged(0), {kCurrentColour}},
        {"enlarged 3", &Enlarged(3), {kConductivityColour}},
        {"enlarged 4", &Enlarged(4), {kPotentialColour}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Decoding the bytes again checks the encoded file, not merely the image it was made from.
        const std::string bytes = window->GraphMenu().PngBytes(*c.surface);
        const QImage png = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                            static_cast<int>(bytes.size()), "PNG");
        ASSERT_FALSE(png.isNull());
        EXPECT_EQ(png.size(), ExpectedPictureSize(*c.surface, dpr));
        // QImage's == also compares the pixel format, and a decoded PNG need not have the format
        // of a grab, so both sides are converted first.
        EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32),
                  dynamic_cast<qt::QtSurface&>(*c.surface).Grab().convertToFormat(QImage::Format_RGB32));
        // Guards against two equally blank pictures, which the comparison above would accept.
        for (Color colour : c.colours) EXPECT_GT(CountOf(png, colour), 20) << std::hex << colour;
        // Marked with its size on screen.
        EXPECT_EQ(png.dotsPerMeterX(), std::lround(96 * dpr / 0.0254));
    }
}

TEST_F(GraphMenuTest, CopiedPictureIsOnTheClipboard) {
    ASSERT_TRUE(loaded);
    Run();
    // Chooses the entry by its label directly on the export object, so no menu opens and no driver
    // is needed.
    Core().Export().Choose({GraphTarget::Kind::Slide, 0}, "Copy Picture");
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32),
              window->SnapShot().Grab().convertToFormat(QImage::Format_RGB32));
}

TEST_F(GraphMenuTest, EveryGraphSurfaceHasTheMenuAndNothingElseGetsIt) {
    ASSERT_TRUE(loaded);
    PopupDriver driver;
    // Before a run: the pictures only.
    Find<QPushButton>(*window, "cmdHideArticles")->click();
    QWidget* area = window->MainSurface().Widget();
    RightClick(area, QPoint(40, 40));
    EXPECT_EQ(driver.menus, 1);
    EXPECT_EQ(driver.menuName, "mnuGraphSurface");
    EXPECT_EQ(driver.menuItems, (std::vector<std::string>{"Copy Picture", "Save Picture As..."}));

    Run();
    // Cleared before the next click, so a menu that failed to open cannot pass on the entries of
    // the one before.
    driver.menuItems.clear();
    RightClick(area, QPoint(40, 40));
    EXPECT_EQ(driver.menus, 2);
    EXPECT_EQ(driver.menuItems, kAllItems);

    Find<QPushButton>(*window, "cmdDisplaySnapShot0")->click();
    driver.menuItems.clear();
    RightClick(window->SnapShot().Widget(), QPoint(300, 200));
    EXPECT_EQ(driver.menus, 3);
    EXPECT_EQ(driver.menuItems, kAllItems);

    Find<QPushButton>(*window, "cmdSnapTab0")->click();
    Core().Controls().SSTab1.UserSelect(2);
    // Lets the tab change take effect before the surface is asked whether it is visible.
    QCoreApplication::processEvents();
    ASSERT_TRUE(Enlarged(2).Widget()->isVisible());
    driver.menuItems.clear();
    RightClick(Enlarged(2).Widget(), QPoint(100, 100));
    EXPECT_EQ(driver.menus, 4);
    EXPECT_EQ(driver.menuItems, kAllItems);

    // The control panel's buttons and the tab bar keep to themselves.
    RightClick(Find<QPushButton>(*window, "cmdSelectModel0"), QPoint(5, 5));
    RightClick(window->TabStrip().Bar(), QPoint(5, 5));
    // Still 4, the count after the enlarged graph: neither of the two clicks above opened a graph
    // menu.
    EXPECT_EQ(driver.menus, 4);
}

TEST_F(GraphMenuTest, SavePictureAsProposesTheProblemAndTheSurfaceAndWritesThePng) {
    ASSERT_TRUE(loaded);
    Run();
    Find<QPushButton>(*window, "cmdSnapTab0")->click();
    Core().Controls().SSTab1.UserSelect(2);
    QCoreApplication::processEvents();
    const std::string target = folder.Path() + "/field.png";
    PopupDriver driver;
    // Both the entry to pick and the path to answer with must be set before the click, because the
    // menu and the dialog are answered while the event is being delivered.
    driver.pick = "Save Picture As...";
    driver.savePath = target;
    RightClick(Enlarged(2).Widget(), QPoint(100, 100));
    ASSERT_EQ(driver.dialogs, 1);
    // Compares just the end, since the folder proposed is not part of what is checked.
    EXPECT_TRUE(driver.proposedFile.endsWith("/small_conductor-enlarged-2.png"))
        << driver.proposedFile.toStdString();
    EXPECT_EQ(driver.nameFilters, QStringList{QStringLiteral("PNG image (*.png)")});
    const QImage saved(QString::fromStdString(target));
    ASSERT_FALSE(saved.isNull());
    // The picture, with the caption's strip below it.
    const QImage grabbed = Enlarged(2).Grab();
    ASSERT_EQ(saved.width(), grabbed.width());
    ASSERT_GT(saved.height(), grabbed.height());
    // Crops the saved file to the grab's size, leaving out the strip, so the graph itself must
    // match pixel for pixel.
    EXPECT_EQ(saved.copy(0, 0, grabbed.width(), grabbed.height()).convertToFormat(QImage::Format_RGB32),
              grabbed.convertToFormat(QImage::Format_RGB32));
    // Two pixels in from the bottom left corner lies in the strip, whose background is white.
    EXPECT_EQ(saved.pixel(2, saved.height() - 2), qRgb(255, 255, 255));

    // The data of the tab, beside it.
    driver.pick = "Save Data As...";
    driver.savePath = folder.Path() + "/field.csv";
    RightClick(Enlarged(2).Widget(), QPoint(100, 100));
    ASSERT_EQ(driver.dialogs, 2);
    EXPECT_TRUE(driver.proposedFile.endsWith("/small_conductor-enlarged-2.csv"))
        << driver.proposedFile.toStdString();
    // The run's report heads the table as comments.
    const std::string table = ReadFileBytes(folder.Path() + "/field.csv");
    // rfind with position 0 can match at the start alone, so this is a starts-with test. It also
    // fixes the CR LF line ending.
    EXPECT_EQ(table.rfind("# Run Report: One Dimentional Conductivity\r\n", 0), 0u);
    // The leading line break ties the match to the start of a row, so the word inside a comment
    // line is not taken for the header.
    const std::size_t header = table.find("\r\nnode,");
    ASSERT_NE(header, std::string::npos);
    // Skips the CR LF. The 44 characters reach just into the second value column, which shows that
    // a further time node follows the first.
    EXPECT_EQ(table.substr(header + 2, 44), "node,E (V/m) at time node 1 (t = 1E-10 s),E ");
}

TEST_F(GraphMenuTest, TheSlidersKeysShowTheSlideAtEachTimeNodeOnceTheRunHasEnded) {
    ASSERT_TRUE(loaded);
    QSlider* slider = window->SlideSlider().Widget();
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->isHidden());
    // Once a tick sees the slider during the run this turns false and stays so, whatever later
    // ticks find.
    bool hiddenDuringTheRun = true;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (Core().Run().Running()) hiddenDuringTheRun = hiddenDuringTheRun && slider->isHidden();
    });
    // An interval of 0 fires whenever the event loop has nothing else to do, so the check is made
    // while the run lets events through.
    probe.start(0);
    Run();
    probe.stop();
    EXPECT_TRUE(hiddenDuringTheRun);

    Find<QPushButton>(*window, "cmdDisplaySnapShot0")->click();
    QCoreApplication::processEvents();
    auto* frame = Find<QGroupBox>(*window, "fraSnapShot");
    ASSERT_TRUE(slider->isVisible());
    EXPECT_EQ(slider->parentWidget(), frame);
    EXPECT_TRUE(slider->hasFocus());
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 10);
    // The slide opens at the problem's view_at_number, 5.
    EXPECT_EQ(slider->value(), 5);
    EXPECT_EQ(frame->title(), "View Slide at time node 5. Small conductor");
    // It lies over the band above the slide's graphs, which start 1725 twips down.
    const QRect picture = window->SnapShot().Widget()->geometry();
    EXPECT_GE(slider->geometry().top(), picture.top());
    // 1725 / 15 is 115 pixels. QRect::bottom() is the last row inside the rectangle, hence
    // strictly less.
    EXPECT_LT(slider->geometry().bottom(), picture.top() + 1725 / 15);
    EXPECT_EQ(CountOf(window->SnapShot().Grab(), kPotentialColour), 0);

    struct Case {
        Qt::Key key;
        int node;
        bool potential;
    };
    // The order matters, as a key starts from the node the one before left: 5, 6, 5, 4, then End
    // to 10, Home to 0, and PageUp four nodes on to 4.
    const Case cases[] = {{Qt::Key_Right, 6, false}, {Qt::Key_Left, 5, false}, {Qt::Key_Left, 4, true},
                          {Qt::Key_End, 10, true},   {Qt::Key_Home, 0, false}, {Qt::Key_PageUp, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        QTest::keyClick(slider, c.key);
        EXPECT_EQ(slider->value(), c.node);
        EXPECT_EQ(frame->title().toStdString(),
                  "View Slide at time node " + std::to_string(c.node) + ". Small conductor");
        const QImage slide = window->SnapShot().Grab();
        EXPECT_GT(CountOf(slide, kConductivityColour), 20);
        // Compares two truth values, so it checks absence as well as presence: node 0 must show no
        // current, later nodes must.
        EXPECT_EQ(CountOf(slide, kCurrentColour) > 20, c.node > 0);
        EXPECT_EQ(CountOf(slide, kPotentialColour) > 20, c.potential);
    }
}

}  // namespace
}  // namespace vantrel::test
