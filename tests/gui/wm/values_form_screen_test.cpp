// The values beside the article on a small screen under a window manager, by
// keys alone: Alt+K shows them beside a page still wide enough to read, every
// field lies whole inside the window, and a value that will not do is said in
// plain words under its field. The screen is kept as a picture.
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "gui/support/program_folder.h"
#include "gui/support/shipped_library.h"
#include "gui/support/window_harness.h"
#include "qt/qt_main_window.h"
#include "qt/qt_viewer.h"

namespace vantrel::test {
namespace {

TEST(ValuesFormScreen, BesideAReadablePageByKeysAloneOn1024x768Screen) {
    ProgramFolder folder;
    CopyShippedLibrary(folder);
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_EQ(window->screen()->geometry().size(), QSize(1024, 768));
    ASSERT_TRUE(ShowProblem(*window, folder.Path(), {"beats", "ten_percent_detuning"}));
    window->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return window->isActiveWindow(); }, 10000));

    auto* box = Find<QGroupBox>(*window, "fraValues");
    QTest::keyClick(window.get(), Qt::Key_K, Qt::AltModifier);
    ASSERT_TRUE(WaitUntil([&] { return box->isVisible(); }));
    ASSERT_TRUE(WaitUntil([&] {
        QWidget* f = QApplication::focusWidget();
        return f && box->isAncestorOf(f);
    }));
    // Down to WG by Tab, a value typed, Enter.
    auto* wg = box->findChild<QLineEdit*>(QStringLiteral("txtValue_WG"));
    ASSERT_NE(wg, nullptr);
    for (int i = 0; i < 40 && QApplication::focusWidget() != wg; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), wg);
    QTest::keyClick(wg, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(wg, "20x15");
    QTest::keyClick(wg, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return wg->toolTip() == QStringLiteral("WG = 20x15 is not a number."); }));

    const std::string shot = SaveShot(window->screen()->grabWindow(0).toImage(), "wm_values_form_1024x768");
    SCOPED_TRACE(shot);
    const QRect inside = window->geometry();
    const QRect boxOnScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
    EXPECT_TRUE(inside.contains(boxOnScreen));
    QWidget* page = window->Viewer().Widget();
    const QRect pageOnScreen(page->mapToGlobal(QPoint(0, 0)), page->size());
    EXPECT_FALSE(pageOnScreen.intersects(boxOnScreen));
    // The article keeps the larger part.
    EXPECT_GT(pageOnScreen.width(), boxOnScreen.width());
    const QRect view = box->findChild<QWidget*>(QStringLiteral("scrValues"))->geometry();
    for (QLineEdit* field : box->findChildren<QLineEdit*>()) {
        const QRect r(field->mapTo(box, QPoint(0, 0)), field->size());
        EXPECT_GE(r.left(), view.left()) << field->objectName().toStdString();
        EXPECT_LE(r.right(), view.right()) << field->objectName().toStdString();
    }
}

}  // namespace
}  // namespace vantrel::test
