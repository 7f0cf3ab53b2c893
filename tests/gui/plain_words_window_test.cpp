// In the real window: a decimal comma and a value the model refuses are told
// in plain words in the "Parameters in Use" window and in the status line.
#include <string>

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "qt/qt_parameters_window.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

int RowOf(QTableWidget& table, const QString& name) {
    for (int r = 0; r < table.rowCount(); ++r)
        if (table.item(r, 0) && table.item(r, 0)->text() == name) return r;
    return -1;
}

TEST(PlainWordsWindow, TheParametersWindowAndTheStatusLineSayWhatIsWrong) {
    ProgramFolder folder;
    folder.Write("Models/beats/index.htm", ArticleHtml("Beats", "The model.", " Model ID = BEATS; "));
    folder.Write("Models/beats/Problems/first/index.htm",
                 ArticleHtml("First", "x",
                             " Model ID = BEATS; fist_graph_position = 2000; graph_width = 1000; graph_hight = 2000;"
                             " y_min = -2; y_max = 2; graph_distance = 2200; graph_color = 65535;"
                             " horizontal_nodes = 5; WG = 21,5, Hz; WB = 22; beats_number = 2; "));
    MessageBoxAnswerer boxes;
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(WaitForPage(window->Viewer(), "/Problems/first/index.htm"));

    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_U, Qt::ControlModifier);
    auto* dialog = window->findChild<qt::QtParametersWindow*>(QStringLiteral("frmParametersInUse"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return dialog->isVisible(); }));
    QTableWidget& table = *dialog->Table();
    const int wg = RowOf(table, QStringLiteral("WG"));
    const int nodes = RowOf(table, QStringLiteral("horizontal_nodes"));
    ASSERT_GE(wg, 0);
    ASSERT_GE(nodes, 0);
    EXPECT_EQ(table.item(wg, 5)->text().toStdString(),
              "units look like a number: WG = 21,5, Hz is read as 21 with the units 5, Hz. Write 21.5, Hz for the "
              "number 21.5 with the units Hz.");
    EXPECT_EQ(table.item(nodes, 5)->text().toStdString(), "out of range: horizontal_nodes = 5 is below 10.");

    // Run: the decimal comma is asked about (answered Run anyway), the model
    // shows its own message, and the status line says why nothing was drawn.
    Find<QPushButton>(*window, "cmdRun0")->click();
    QLabel* status = Find<QLabel>(*window, "lblRunStatus");
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return status->text() == QStringLiteral("horizontal_nodes = 5 is below 10."); }))
        << status->text().toStdString();
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[1], "horizontal_nodes are out of range: 5");
}

}  // namespace
}  // namespace vantrel::test
