// The window under a window manager, which frames, places and focuses it.
#include <gtest/gtest.h>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include <ostream>
#include <string>

#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.CopyFixture("library_basic");
        window = StartWindow(folder.Path());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The manager frames the window a moment after it is mapped.
        ASSERT_TRUE(WaitUntil([&] { return Framed(); }, 10000)) << "no window manager framed the window";
        Settle();
    }
    // A round trip with the server: the manager's placing and resizing of
    // the window, sent before it, have been handled when it returns.
    void Settle() {
        QGuiApplication::sync();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    bool Framed() const { return window->frameGeometry().height() > window->geometry().height(); }
    // The panel's place in the window, the frame's top left as origin.
    QRect PanelInWindow() const {
        auto* panel = Find<QGroupBox>(*window, "fraMain");
        const QPoint global = panel->mapToGlobal(QPoint(0, 0));
        return QRect(global - window->frameGeometry().topLeft(), panel->size());
    }
    void ResizeTo(const QSize& size) {
        window->resize(size);
        ASSERT_TRUE(WaitUntil([&] { return window->size() == size; }, 5000))
            << "the window manager did not give the window " << size.width() << "x" << size.height();
        Settle();
    }

    // Declared before the window so that it is destroyed after it: the window's folder outlives
    // the window.
    ProgramFolder folder;
    std::unique_ptr<qt::QtMainWindow> window;
};

TEST_F(WindowManagerTest, TheLayoutHoldsItsPlaceWhenTheWindowIsResizedBackToItsSize) {
    const QSize size = window->size();
    const QRect before = PanelInWindow();
    const std::int32_t heightBefore = window->Core().Controls().frmMain.Height();
    // The trip out and back matters here: rounding or offsets that add up in the layout would
    // leave the panel or the core's height changed at the old size.
    ResizeTo(size + QSize(0, 40));
    ResizeTo(size);
    EXPECT_EQ(PanelInWindow(), before);
    EXPECT_EQ(window->Core().Controls().frmMain.Height(), heightBefore);
}

TEST_F(WindowManagerTest, TheOuterSizeTheCoreSeesIncludesTheFrame) {
    auto* status = Find<QStatusBar>(*window, "statusBar");
    // The status bar is taken off the frame's height before the comparison. At 15 twips to a
    // pixel, a frame 600 high with a status bar of 20 gives 580 * 15 = 8700.
    const int outer = window->frameGeometry().height() - status->height();
    EXPECT_EQ(window->Core().Controls().frmMain.Height(), outer * 15);
    EXPECT_EQ(window->Core().Controls().frmMain.Width(), window->frameGeometry().width() * 15);
}

TEST_F(WindowManagerTest, TheWindowStandsAtItsDesignPosition) {
    // 450 and 1620 twips from the screen's top left, frame included.
    const QRect available = window->screen()->availableGeometry();
    // 450 / 15 = 30 and 1620 / 15 = 108 pixels, counted from the available area, which leaves out
    // space reserved for desktop bars.
    EXPECT_EQ(window->frameGeometry().topLeft(), available.topLeft() + QPoint(30, 108));
}

TEST_F(WindowManagerTest, ThePanelAndTheStatusLineLieInsideTheWindow) {
    const QRect panel = PanelInWindow();
    const QRect frame(QPoint(0, 0), window->frameGeometry().size());
    EXPECT_TRUE(frame.contains(panel)) << panel.x() << "," << panel.y() << " " << panel.width() << "x"
                                       << panel.height();
    auto* status = Find<QStatusBar>(*window, "statusBar");
    // Both tops are mapped to the same window. A panel at y 10 that is 100 high needs a status bar
    // at 110 or lower.
    EXPECT_GE(status->mapTo(window.get(), QPoint(0, 0)).y(),
              Find<QGroupBox>(*window, "fraMain")->mapTo(window.get(), QPoint(0, 0)).y() +
                  Find<QGroupBox>(*window, "fraMain")->height());
}

// Every control of the panel lies inside the window, and the window on the
// screen; the screen is kept as `shot`.
void ExpectThePanelInsideTheWindow(qt::QtMainWindow& window, const std::string& shot) {
    // Saved before the checks, so that the trace gives the picture's path with a failure below.
    const std::string path = SaveShot(window.screen()->grabWindow(0).toImage(), shot);
    SCOPED_TRACE(path);
    const QRect screen = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width()
                                        << "x" << frame.height();
    const QRect inside = window.geometry();
    auto* panel = Find<QGroupBox>(window, "fraMain");
    // findChildren() searches nested children too but leaves out the panel itself, which is
    // therefore appended.
    QList<QWidget*> controls = panel->findChildren<QWidget*>();
    controls.append(panel);
    for (QWidget* w : controls) {
        // Hidden controls have no place to check, and widgets without an object name are left out.
        if (!w->isVisibleTo(&window) || w->objectName().isEmpty()) continue;
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        EXPECT_TRUE(inside.contains(r)) << w->objectName().toStdString() << " at " << r.x() << "," << r.y() << " "
                                        << r.width() << "x" << r.height();
    }
}

// On small screens: each case runs on a screen of the size its name gives.
struct ScreenSize {
    const char* name;
    QSize size;
};
void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.name; }

class SmallScreenTest : public WindowManagerTest, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(SmallScreenTest, EveryControlOfThePanelIsInsideTheWindow) {
    ASSERT_EQ(window->screen()->geometry().size(), GetParam().size);
    ExpectThePanelInsideTheWindow(*window, std::string("wm_screen_") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenTest,
                         ::testing::Values(ScreenSize{"On1024x768Screen", {1024, 768}},
                                           ScreenSize{"On800x600Screen", {800, 600}}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::test
