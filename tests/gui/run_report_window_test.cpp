// Work, Run Report in the real program: Ctrl+R opens it beside the window,
// and a run of the unstable problem fills it with its verdict.
#include <string>

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "gui/support/program_folder.h"
#include "gui/support/shipped_library.h"
#include "gui/support/window_harness.h"
#include "qt/qt_run_report_window.h"
#include "run/run_control.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

TEST(RunReportWindow, CtrlROpensItAndARunOfTheUnstableProblemFillsIt) {
    ProgramFolder folder;
    CopyShippedLibrary(folder);
    MessageBoxAnswerer boxes;
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(ShowProblem(*window, folder.Path(), {"one_dimentional_conductivity", "unstable_time_step"}));

    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    auto* dialog = window->findChild<qt::QtRunReportWindow*>(QStringLiteral("frmRunReport"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return dialog->isVisible(); }));
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Run Report"));
    EXPECT_TRUE(dialog->Text()->isReadOnly());
    EXPECT_TRUE(dialog->Text()->toPlainText().startsWith(QStringLiteral("No run yet.")));

    // The window stays open over the run and is filled when it has ended.
    Find<QAction>(*window, "mnuRun")->trigger();
    ASSERT_FALSE(window->Core().Run().Running());
    ASSERT_EQ(boxes.Texts().size(), 1u);
    // Meant to overflow: the run ends with the model's message.
    EXPECT_EQ(boxes.Texts()[0].rfind("exception 6\r\n", 0), 0u) << boxes.Texts()[0];
    const QString text = dialog->Text()->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Run Report: One Dimentional Conductivity\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Verdict: unstable: expect growing oscillations\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Stability number G dt / eps0: 100\n"))) << text.toStdString();

    // While the next run goes, the last one's figures are not shown as its.
    QString during;
    QTimer::singleShot(0, dialog, [&] { during = dialog->Text()->toPlainText(); });
    Find<QAction>(*window, "mnuRun")->trigger();
    EXPECT_EQ(during,
              QStringLiteral("A run is going. When it ends, this window shows how far its numbers can be "
                             "trusted."));
    EXPECT_EQ(dialog->Text()->toPlainText(), text);

    // Closed over a run, it is filled when opened again.
    dialog->close();
    Find<QAction>(*window, "mnuRun")->trigger();
    ASSERT_FALSE(window->Core().Run().Running());
    dialog->Text()->clear();
    Find<QAction>(*window, "mnuRunReport")->trigger();
    ASSERT_TRUE(WaitUntil([&] { return dialog->isVisible(); }));
    EXPECT_EQ(dialog->Text()->toPlainText(), text);

    // Work menu: the item and its shortcut.
    auto* item = Find<QAction>(*window, "mnuRunReport");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Run Re&port..."));
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    // No installed library stands behind this one: nothing to restore.
    EXPECT_FALSE(Find<QAction>(*window, "mnuRestoreLibraryVersion")->isEnabled());
}

}  // namespace
}  // namespace vantrel::test
