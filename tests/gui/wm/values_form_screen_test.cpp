// The values beside the article on a small screen under a window manager, by
// keys alone: Alt+K shows them beside a page still wide enough to read, the
// problem's own values lead the rows and take the keyboard first, every
// field lies whole inside the window, a value that will not do is said in
// plain words under its field, and a field reached by Tab below the visible
// part of the pane is brought into view. The screen is kept as pictures.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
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
    // The problem's values first, in its article's order, then the model's
    // others in the model's order.
    const QList<QLineEdit*> found = box->findChildren<QLineEdit*>();
    std::vector<QLineEdit*> fields(found.begin(), found.end());
    std::sort(fields.begin(), fields.end(),
              [&](QLineEdit* a, QLineEdit* b) { return a->mapTo(box, QPoint(0, 0)).y() < b->mapTo(box, QPoint(0, 0)).y(); });
    std::vector<std::string> names;
    for (QLineEdit* field : fields) names.push_back(field->objectName().toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"txtValue_WG", "txtValue_WB", "txtValue_beats_number",
                                               "txtValue_horizontal_nodes", "txtValue_fist_graph_position",
                                               "txtValue_graph_width", "txtValue_graph_hight", "txtValue_y_min",
                                               "txtValue_y_max", "txtValue_graph_distance", "txtValue_graph_color"}));
    // Alt+K gives the keyboard to the first of them: a value typed, Enter.
    auto* wg = box->findChild<QLineEdit*>(QStringLiteral("txtValue_WG"));
    ASSERT_NE(wg, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), wg);
    QTest::keyClick(wg, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(wg, "20x15");
    QTest::keyClick(wg, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return wg->toolTip() == QStringLiteral("WG = 20x15 is not a number."); }));

    ASSERT_TRUE(PaintedOnScreen(*window));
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

    // Every field reached by Tab, down to the last, lies inside the visible
    // part of the pane.
    auto* scroll = box->findChild<QScrollArea*>(QStringLiteral("scrValues"));
    ASSERT_NE(scroll, nullptr);
    const QRect viewport(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
    for (std::size_t i = 1; i < fields.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == fields[i]; })) << names[i];
        const QRect field(fields[i]->mapToGlobal(QPoint(0, 0)), fields[i]->size());
        EXPECT_TRUE(viewport.contains(field)) << names[i] << " " << field.y() << "+" << field.height() << " in " << viewport.y() << "+" << viewport.height();
    }
    ASSERT_TRUE(PaintedOnScreen(*window));
    SaveShot(window->screen()->grabWindow(0).toImage(), "wm_values_form_1024x768_last_field");

    // Hidden and shown again by Alt+K while the pane is scrolled down: the
    // first field takes the keyboard and is brought back into view.
    ASSERT_FALSE(viewport.contains(QRect(wg->mapToGlobal(QPoint(0, 0)), wg->size())));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);
    ASSERT_TRUE(WaitUntil([&] { return !box->isVisible(); }));
    QTest::keyClick(window.get(), Qt::Key_K, Qt::AltModifier);
    ASSERT_TRUE(WaitUntil([&] { return box->isVisible() && QApplication::focusWidget() == wg; }));
    EXPECT_TRUE(viewport.contains(QRect(wg->mapToGlobal(QPoint(0, 0)), wg->size())));
}

}  // namespace
}  // namespace vantrel::test