// A student alone at a small screen, with the keyboard only: Work, Models
// and Work, Problems list the shipped library by title, fit the screen,
// and a choice there can run at once; a run of another problem starts on
// clean graphs, and the status line counts the runs the picture holds.
// The screens are kept as wm_library_*.png under the build folder.
#include <string>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include "gui/support/program_folder.h"
#include "gui/support/shipped_library.h"
#include "gui/support/window_harness.h"
#include "qt/qt_main_window.h"
#include "qt/qt_viewer.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

class LibraryMenusScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        CopyShippedLibrary(folder);
        window = StartWindow(folder.Path());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(WaitForPage(window->Viewer(), "near_unison/index.htm"));
        work = Find<QMenu>(*window, "mnuWork");
        ASSERT_NE(work, nullptr);
    }
    // Alt+W, then the submenu's key: the submenu is open, its first entry active.
    QMenu* Open(Qt::Key key, const char* name) {
        window->activateWindow();
        QTest::keyClick(window.get(), Qt::Key_W, Qt::AltModifier);
        if (!WaitUntil([&] { return QApplication::activePopupWidget() == work; }, 5000)) return nullptr;
        auto* menu = Find<QMenu>(*window, name);
        QTest::keyClick(work, key);
        if (!WaitUntil([&] { return QApplication::activePopupWidget() == menu && menu->activeAction(); }, 5000))
            return nullptr;
        return menu;
    }
    // Down until the entry of that title is active, then Enter.
    bool Choose(QMenu* menu, const QString& title) {
        for (int i = 0; i < menu->actions().size() && menu->activeAction(); ++i) {
            if (menu->activeAction()->text() == title) {
                QTest::keyClick(menu, Qt::Key_Return);
                return WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }, 5000);
            }
            QTest::keyClick(menu, Qt::Key_Down);
        }
        return false;
    }
    // The screen with what is open on it painted.
    std::string Shot(const std::string& name) {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(popup));
            EXPECT_TRUE(PaintedOnScreen(*popup));
        }
        EXPECT_TRUE(PaintedOnScreen(*window));
        return SaveShot(window->screen()->grabWindow(0).toImage(), "wm_library_" + name);
    }
    // Alt+R, the bar's Run: the run ends before the key returns.
    void Run() {
        window->activateWindow();
        QTest::keyClick(window.get(), Qt::Key_R, Qt::AltModifier);
    }
    QImage Graphs() {
        PaintedOnScreen(*window);
        return Find<QWidget>(*window, "frmMainSurface")->grab().toImage();
    }
    MainControls& C() { return window->Core().Controls(); }

    ProgramFolder folder;
    MessageBoxAnswerer boxes;
    std::unique_ptr<qt::QtMainWindow> window;
    QMenu* work = nullptr;
};

TEST_F(LibraryMenusScreenTest, AStudentChoosesByTitleAndRunsOn1024x768Screen) {
    const QRect screen = window->screen()->availableGeometry();
    ASSERT_EQ(window->screen()->geometry().size(), QSize(1024, 768));

    QMenu* models = Open(Qt::Key_M, "mnuModels");
    ASSERT_NE(models, nullptr);
    QStringList titles;
    for (QAction* a : models->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"Beats", "One-dimensional conductivity", "Two bodies in space"}));
    EXPECT_TRUE(screen.contains(models->geometry()));
    Shot("models");
    ASSERT_TRUE(Choose(models, "Two bodies in space"));
    ASSERT_TRUE(WaitForPage(window->Viewer(), "two_bodies_in_space/Problems/circular_orbit/index.htm"));
    EXPECT_EQ(C().lblCurrentModel0.Caption(), "Two Bodies In Space");
    EXPECT_EQ(C().lblCurrentProblem0.Caption(), "Circular Orbit");
    EXPECT_TRUE(Find<QAbstractButton>(*window, "cmdRun0")->isEnabled());

    // Every shipped problem in one list that fits the screen, under its model's title.
    QMenu* problems = Open(Qt::Key_R, "mnuProblems");
    ASSERT_NE(problems, nullptr);
    int sections = 0, entries = 0;
    for (QAction* a : problems->actions()) {
        (a->isSeparator() ? sections : entries) += 1;
        EXPECT_TRUE(problems->rect().contains(problems->actionGeometry(a))) << a->text().toStdString();
    }
    EXPECT_EQ(sections, 3);
    EXPECT_EQ(entries, 17);
    EXPECT_TRUE(screen.contains(problems->geometry()));
    Shot("problems");
    ASSERT_TRUE(Choose(problems, "Near Unison"));
    ASSERT_TRUE(WaitForPage(window->Viewer(), "beats/Problems/near_unison/index.htm"));
    EXPECT_EQ(C().lblCurrentModel0.Caption(), "Beats");

    Run();
    EXPECT_EQ(C().lblPictureRuns.Caption(), "1 run in the picture");
    Run();
    EXPECT_EQ(C().lblPictureRuns.Caption(), "2 runs in the picture");
    Shot("near_unison_twice");

    // Octave Apart after Near Unison: nothing of Near Unison under it.
    problems = Open(Qt::Key_R, "mnuProblems");
    ASSERT_NE(problems, nullptr);
    ASSERT_TRUE(Choose(problems, "Octave Apart"));
    ASSERT_TRUE(WaitForPage(window->Viewer(), "octave_apart/index.htm"));
    Run();
    EXPECT_EQ(C().lblPictureRuns.Caption(), "1 run in the picture");
    EXPECT_EQ(Find<QLabel>(*window, "lblPictureRuns")->text(), QStringLiteral("1 run in the picture"));
    Shot("octave_after_near_unison");
    const QImage afterNearUnison = Graphs();

    // The same as on graphs cleaned by hand; and a second run draws over it.
    C().cmdCleanUp0.Click();
    EXPECT_EQ(C().lblPictureRuns.Caption(), "");
    Run();
    EXPECT_EQ(Graphs(), afterNearUnison);
    Run();
    EXPECT_EQ(C().lblPictureRuns.Caption(), "2 runs in the picture");
    EXPECT_TRUE(boxes.Texts().empty());
}

}  // namespace
}  // namespace vantrel::test
