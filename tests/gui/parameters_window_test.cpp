// The "Parameters in Use" window in the real program: opened with Ctrl+U, a
// value edited in place, and the run reading it.
#include <string>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/app_state.h"
#include "gui/support/program_folder.h"
#include "gui/support/shipped_library.h"
#include "gui/support/window_harness.h"
#include "qt/qt_parameters_window.h"
#include "run/run_record.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

int RowOf(QTableWidget& table, const QString& name) {
    for (int r = 0; r < table.rowCount(); ++r)
        if (table.item(r, 0) && table.item(r, 0)->text() == name) return r;
    return -1;
}

TEST(ParametersWindow, CtrlUOpensItAValueEditedThereIsWhatTheRunReads) {
    ProgramFolder folder;
    CopyShippedLibrary(folder);
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(ShowProblem(*window, folder.Path(), {"beats", "ten_percent_detuning"}));
    const std::string problemPath = folder.Path() + "/Models/beats/Problems/ten_percent_detuning/index.htm";
    const std::string onDisk = ReadFileBytes(problemPath);

    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_U, Qt::ControlModifier);
    auto* dialog = window->findChild<qt::QtParametersWindow*>(QStringLiteral("frmParametersInUse"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return dialog->isVisible(); }));
    EXPECT_FALSE(dialog->isModal());
    QTableWidget& table = *dialog->Table();
    const int wg = RowOf(table, QStringLiteral("WG"));
    ASSERT_GE(wg, 0);
    EXPECT_EQ(table.item(wg, 1)->text(), QStringLiteral("20"));
    EXPECT_EQ(table.item(wg, 3)->text(), QStringLiteral("20"));
    EXPECT_EQ(table.item(wg, 4)->text(), QStringLiteral("problem article"));

    // A double click on the value opens its editor (as editItem does); type, Enter.
    EXPECT_TRUE(table.editTriggers() & QAbstractItemView::DoubleClicked);
    EXPECT_TRUE(table.item(wg, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(table.item(wg, 3)->flags() & Qt::ItemIsEditable);
    table.setCurrentItem(table.item(wg, 1));
    table.editItem(table.item(wg, 1));
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        editor = table.viewport()->findChild<QLineEdit*>();
        return editor && editor->isVisible();
    }));
    editor->selectAll();
    QTest::keyClicks(editor, "25");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return table.item(wg, 1)->text() == QStringLiteral("25"); }));
    EXPECT_EQ(table.item(wg, 4)->text(), QStringLiteral("applied edit"));
    // Only the value's characters changed in the pane; nothing is saved.
    const std::string pane = window->Core().Controls().txtProblemText.Text();
    std::string expected = onDisk;
    expected.replace(expected.find("WG = 20"), 7, "WG = 25");
    EXPECT_EQ(pane, expected);
    EXPECT_EQ(ReadFileBytes(problemPath), onDisk);

    Find<QPushButton>(*window, "cmdRun0")->click();
    ASSERT_TRUE(WaitUntil([&] { return window->Core().Record().HasBeats(); }));
    EXPECT_EQ(window->Core().Record().BeatsArrays().WG, 25);
    ASSERT_TRUE(WaitUntil([&] { return table.item(wg, 6)->text() == QStringLiteral("25"); }));
}

}  // namespace
}  // namespace vantrel::test
