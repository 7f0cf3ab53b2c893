// A message box longer than the screen, under a window manager: the text
// scrolls and the buttons stay on the screen.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include "gui/support/program_folder.h"
#include "gui/support/shipped_library.h"
#include "gui/support/window_harness.h"
#include "qt/qt_text_codec.h"

namespace vantrel::test {
namespace {

// What the box showed once the manager had framed it.
struct SeenBox {
    bool seen = false;
    QString text;
    QString labelText;
    QRect frame;
    QRect ok;
    // The whole text can be scrolled into view, and how far it scrolls.
    bool reachable = false;
    int scrollRange = 0;
    std::string shot;
};

// Waits for the box to be framed, keeps what it shows, then presses OK.
void ReadTheBoxThenPressOk(SeenBox& seen, QTimer& timer) {
    QObject::connect(&timer, &QTimer::timeout, [&seen, &timer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->frameGeometry().height() <= box->geometry().height()) return;
        timer.stop();
        // A round trip with the server: the manager's placing of the box,
        // sent before it, has been handled when it returns.
        QGuiApplication::sync();
        QCoreApplication::processEvents();
        seen.seen = true;
        seen.text = box->text();
        seen.frame = box->frameGeometry();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            seen.ok = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        if (auto* scroll = box->findChild<QScrollArea*>()) {
            auto* label = qobject_cast<QLabel*>(scroll->widget());
            if (label && scroll->verticalScrollBar()) {
                seen.labelText = label->text();
                seen.scrollRange = scroll->verticalScrollBar()->maximum();
                seen.reachable =
                    seen.scrollRange + scroll->viewport()->height() >= label->heightForWidth(label->width());
            }
        }
        const QSize size = box->screen()->geometry().size();
        seen.shot = SaveShot(
            box->screen()->grabWindow(0).toImage(),
            "wm_how_to_edit_article_" + std::to_string(size.width()) + "x" + std::to_string(size.height()));
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
    });
    timer.start(50);
}

// F4 on a screen of the size given: the box lies on the screen with its OK
// button, and shows the help file's whole text in a scrolling area; returns
// how far the text scrolls.
int ExpectHowToEditArticleOnTheScreen(const QSize& screenSize) {
    ProgramFolder folder;
    CopyShippedLibrary(folder);
    std::unique_ptr<qt::QtMainWindow> window = StartWindow(folder.Path());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(
        WaitUntil([&] { return window->frameGeometry().height() > window->geometry().height(); }, 10000));
    EXPECT_EQ(window->screen()->geometry().size(), screenSize);
    EXPECT_TRUE(WaitUntil([&] { return window->isActiveWindow(); }, 5000));

    SeenBox seen;
    QTimer timer;
    ReadTheBoxThenPressOk(seen, timer);
    QTimer::singleShot(20000, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(0);
    });
    QTest::keyClick(window.get(), Qt::Key_F4);
    EXPECT_TRUE(WaitUntil([&] { return seen.seen; }, 20000)) << "F4 showed no box";
    SCOPED_TRACE(seen.shot);

    const QRect screen = window->screen()->geometry();
    EXPECT_TRUE(screen.contains(seen.frame))
        << "box at " << seen.frame.y() << ", " << seen.frame.height() << " high";
    EXPECT_FALSE(seen.ok.isEmpty());
    EXPECT_TRUE(window->screen()->availableGeometry().contains(seen.ok))
        << "OK at " << seen.ok.x() << "," << seen.ok.y();

    // The text is the help file's, all of it.
    std::ifstream in(folder.Path() + "/Readme/problem_file_format.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(seen.text, qt::DecodeCaption(bytes));
    EXPECT_EQ(seen.labelText, seen.text);
    EXPECT_TRUE(seen.reachable);
    return seen.scrollRange;
}

TEST(HelpBoxTest, HowToEditArticleKeepsItsOkButtonOnTheScreenOn1024x768Screen) {
    ExpectHowToEditArticleOnTheScreen(QSize(1024, 768));
}

TEST(HelpBoxTest, HowToEditArticleScrollsItsTextAboveItsOkButtonOn800x600Screen) {
    EXPECT_GT(ExpectHowToEditArticleOnTheScreen(QSize(800, 600)), 0);
}

}  // namespace
}  // namespace vantrel::test
