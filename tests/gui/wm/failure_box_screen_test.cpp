// A run's failure as a student meets it on a small screen under a window
// manager: the box over the window names the program and the model in its
// frame's title, says in plain words what happened and what to try, lies on
// the screen with its OK button, and the status line behind it tells the
// run's end.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "gui/support/program_folder.h"
#include "gui/support/shipped_library.h"
#include "gui/support/window_harness.h"
#include "qt/qt_main_window.h"

namespace vantrel::test {
namespace {

struct SeenBox {
    bool seen = false;
    QString title, words, behind;
    QRect frame, ok, wordsRect;
    std::string shot;
};

TEST(FailureBoxScreen, TheOverflowBoxSaysWhatToTryAndLiesOnTheScreenOn1024x768Screen) {
    ProgramFolder folder;
    CopyShippedLibrary(folder);
    std::unique_ptr<qt::QtMainWindow> window = StartWindow(folder.Path());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(WaitUntil([&] { return window->frameGeometry().height() > window->geometry().height(); }, 10000));
    ASSERT_EQ(window->screen()->geometry().size(), QSize(1024, 768));
    ASSERT_TRUE(ShowProblem(*window, folder.Path(), {"one_dimentional_conductivity", "unstable_time_step"}));
    QLabel* status = Find<QLabel>(*window, "lblRunStatus");
    ASSERT_NE(status, nullptr);

    SeenBox seen;
    // The box is read once the manager has framed it and its words have
    // been painted, so that the shot shows what the student sees.
    struct PaintSeen : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) painted = true;
            return false;
        }
    } paint;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->frameGeometry().height() <= box->geometry().height()) return;
        auto* words = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        if (!words) return;
        if (!paint.painted) {
            words->installEventFilter(&paint);
            words->update();
            return;
        }
        look.stop();
        QGuiApplication::sync();
        QCoreApplication::processEvents();
        seen.seen = true;
        seen.title = box->windowTitle();
        seen.words = box->informativeText();
        seen.behind = status->text();
        seen.frame = box->frameGeometry();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) seen.ok = QRect(ok->mapToGlobal(QPoint()), ok->size());
        if (words->isVisible()) seen.wordsRect = QRect(words->mapToGlobal(QPoint()), words->size());
        seen.shot = SaveShot(box->screen()->grabWindow(0).toImage(), "wm_overflow_box_1024x768");
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
    });
    look.start(50);
    Find<QAction>(*window, "mnuRun")->trigger();
    look.stop();
    ASSERT_TRUE(seen.seen);
    SCOPED_TRACE(seen.shot);

    EXPECT_EQ(seen.title.toStdString(), "Vantrel \u2014 One Dimentional Conductivity");
    EXPECT_TRUE(seen.words.contains(QStringLiteral("halve dt"))) << seen.words.toStdString();
    EXPECT_EQ(seen.behind.toStdString(),
              "Ended at step 158 (t = 79000 s): the values grew past what a number can hold (Overflow).");
    const QRect free = window->screen()->availableGeometry();
    EXPECT_TRUE(window->screen()->geometry().contains(seen.frame))
        << seen.frame.x() << "," << seen.frame.y() << " " << seen.frame.width() << "x" << seen.frame.height();
    EXPECT_TRUE(free.contains(seen.ok));
    EXPECT_TRUE(free.contains(seen.wordsRect)) << "words at " << seen.wordsRect.y() << ", " << seen.wordsRect.height();
}

}  // namespace
}  // namespace vantrel::test
