// The "Parameters in Use" window in the real program: opened with Ctrl+U, a
// value edited in place, and the run reading it.
#include <string>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "app/app_state.h"
#include "gui/support/program_folder.h"
#include "gui/support/shipped_library.h"
#include "gui/support/window_harness.h"
#include "qt/qt_parameters_window.h"
#include "run/run_control.h"
#include "graphs/run_record.h"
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
    ASSERT_TRUE(WaitUntil([&] { return !window->Core().Record().SeriesKept().empty(); }));
    // The frequency the model computed with heads its first harmonic.
    const std::string& heading = window->Core().Record().SeriesKept().at(0).heading;
    EXPECT_TRUE(heading == "harmonic 1 at WG = 25" || heading.rfind("harmonic 1 at WG = 25 ", 0) == 0) << heading;
    ASSERT_TRUE(WaitUntil([&] { return table.item(wg, 6)->text() == QStringLiteral("25"); }));
}

// Types a value into the value cell of a row, as a user does: editor, text, Enter.
void TypeValue(QTableWidget& table, int row, const QString& text) {
    table.setCurrentItem(table.item(row, 1));
    table.editItem(table.item(row, 1));
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        editor = table.viewport()->findChild<QLineEdit*>();
        return editor && editor->isVisible();
    }));
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

TEST(ParametersWindow, InAWindows1252ArticleAValueIsChangedWhereItIsWrittenAndARefusalSaysWhy) {
    ProgramFolder folder;
    CopyShippedLibrary(folder);
    // No model has this ID: the window shows the table as it is.
    const std::string article =
        "<html><head><meta charset=\"windows-1252\"></head><body>Caf\xE9\r\n"
        "<!computer:> Model ID = NONE; L\xE4nge = 2, m; title = AT&amp;T; <!.>\r\n</body></html>\r\n";
    folder.Write("Models/beats/Problems/ten_percent_detuning/index.htm", article);
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(ShowProblem(*window, folder.Path(), {"beats", "ten_percent_detuning"}));
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_U, Qt::ControlModifier);
    auto* dialog = window->findChild<qt::QtParametersWindow*>(QStringLiteral("frmParametersInUse"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return dialog->isVisible(); }));
    QString refusal;
    dialog->SetRefusalShower([&](const QString& text) { refusal = text; });
    QTableWidget& table = *dialog->Table();
    const QString laenge = QString::fromUtf8("L\xC3\xA4nge");
    const int row = RowOf(table, laenge);
    ASSERT_GE(row, 0);
    TypeValue(table, row, QStringLiteral("3"));
    ASSERT_TRUE(
        WaitUntil([&] { return table.item(RowOf(table, laenge), 1)->text() == QStringLiteral("3"); }));
    const int title = RowOf(table, QStringLiteral("title"));
    ASSERT_GE(title, 0);
    EXPECT_EQ(table.item(title, 1)->text(), QStringLiteral("AT&T"));
    TypeValue(table, title, QStringLiteral("AT&T Inc"));
    ASSERT_TRUE(WaitUntil([&] { return table.item(title, 1)->text() == QStringLiteral("AT&T Inc"); }));
    // Each value changed where it stands, in the article's bytes and style;
    // one row of each name.
    std::string expected = article;
    expected.replace(expected.find("= 2, m"), 6, "= 3, m");
    expected.replace(expected.find("AT&amp;T"), 8, "AT&amp;T Inc");
    EXPECT_EQ(window->Core().Controls().txtProblemText.Text(), expected);
    int rows = 0;
    for (int r = 0; r < table.rowCount(); ++r)
        rows += table.item(r, 0)->text().startsWith(QStringLiteral("L"));
    EXPECT_EQ(rows, 1);

    TypeValue(table, title, QStringLiteral("one; two"));
    ASSERT_TRUE(WaitUntil([&] { return !refusal.isEmpty(); }));
    EXPECT_EQ(refusal,
              QStringLiteral("The value of \"title\" cannot be written as typed: \";\" ends an assignment."));
    EXPECT_EQ(window->Core().Controls().txtProblemText.Text(), expected);
    ASSERT_TRUE(WaitUntil([&] { return table.item(title, 1)->text() == QStringLiteral("AT&T Inc"); }));
}

// The events a change posted, handled at once: no waiting for a clock.
void HandlePosted() {
    QCoreApplication::processEvents();
}

TEST(ParametersWindow, ItsRowsFollowAnEditAnApplyAndARunAsTheyHappenAndNoTimerRunsWhileIdle) {
    ProgramFolder folder;
    CopyShippedLibrary(folder);
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(ShowProblem(*window, folder.Path(), {"beats", "ten_percent_detuning"}));
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_U, Qt::ControlModifier);
    auto* dialog = window->findChild<qt::QtParametersWindow*>(QStringLiteral("frmParametersInUse"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return dialog->isVisible(); }));
    QTableWidget& table = *dialog->Table();
    const int wg = RowOf(table, QStringLiteral("WG"));
    ASSERT_GE(wg, 0);
    ASSERT_EQ(table.item(wg, 1)->text(), QStringLiteral("20"));

    // An edit of the text pane: the note tells of it; the table is not applied yet.
    Find<QPushButton>(*window, "cmdEditOrView")->click();
    if (window->Core().State().ViewerState != "TEXT") Find<QPushButton>(*window, "cmdSelectViewer")->click();
    auto* edit = Find<QPlainTextEdit>(*window, "txtProblemText");
    ASSERT_NE(edit, nullptr);
    ASSERT_FALSE(edit->isReadOnly());
    HandlePosted();
    ASSERT_TRUE(dialog->Note()->isHidden());
    QTextCursor at = edit->document()->find(QStringLiteral("WG = 20"));
    ASSERT_FALSE(at.isNull());
    const int end = at.selectionEnd();
    at.setPosition(end - 2);
    at.setPosition(end, QTextCursor::KeepAnchor);
    edit->setTextCursor(at);
    edit->setFocus();
    for (QChar ch : QStringLiteral("27")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(edit, &release);
    }
    ASSERT_NE(window->Core().Controls().txtProblemText.Text().find("WG = 27"), std::string::npos);
    HandlePosted();
    EXPECT_FALSE(dialog->Note()->isHidden());
    EXPECT_EQ(dialog->Note()->text(),
              QStringLiteral(
                  "The text pane holds edits that are not applied yet; the model reads the values below."));
    EXPECT_EQ(table.item(wg, 1)->text(), QStringLiteral("20"));

    // Apply: the value and where it comes from.
    Find<QPushButton>(*window, "cmdApply0")->click();
    HandlePosted();
    EXPECT_TRUE(dialog->Note()->isHidden());
    EXPECT_EQ(table.item(wg, 1)->text(), QStringLiteral("27"));
    EXPECT_EQ(table.item(wg, 4)->text(), QStringLiteral("applied edit"));
    EXPECT_EQ(table.item(wg, 6)->text(), QString());

    // A run: what it read.
    Find<QPushButton>(*window, "cmdRun0")->click();
    ASSERT_FALSE(window->Core().Run().Running());
    ASSERT_FALSE(window->Core().Record().SeriesKept().empty());
    HandlePosted();
    EXPECT_EQ(table.item(wg, 6)->text(), QStringLiteral("27"));

    // The article written on disk with that value, by another program: the
    // value comes from the problem's article again.
    const std::string problemPath = folder.Path() + "/Models/beats/Problems/ten_percent_detuning/index.htm";
    std::string onDisk = ReadFileBytes(problemPath);
    onDisk.replace(onDisk.find("WG = 20"), 7, "WG = 27");
    folder.Write("Models/beats/Problems/ten_percent_detuning/index.htm", onDisk);
    EXPECT_TRUE(
        WaitUntil([&] { return table.item(wg, 4)->text() == QStringLiteral("problem article"); }, 5000))
        << table.item(wg, 4)->text().toStdString();

    // Back to viewing the article (Edit mode on the page view is looked at
    // in the page edit test).
    Find<QPushButton>(*window, "cmdEditOrView")->click();
    ASSERT_EQ(window->Core().State().EditState, "VIEW");

    // Every window open: Run Report, the slide, the enlarged graphs. Once
    // the viewer and the windows have settled, no timer of the program runs.
    window->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == window.get(); }));
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    Find<QPushButton>(*window, "cmdDisplaySnapShot0")->click();
    Find<QPushButton>(*window, "cmdSnapTab0")->click();
    auto* report = window->findChild<QWidget*>(QStringLiteral("frmRunReport"));
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return report->isVisible() && dialog->isVisible(); }));
    ASSERT_TRUE(WaitUntil([] { return ActiveTimers().isEmpty(); }, 10000))
        << ActiveTimers().join(", ").toStdString();
    // None starts again from what comes next: a repaint of every window and
    // whatever it posts, ended by a marker posted after it.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) {
            ASSERT_TRUE(PaintedOnScreen(*top)) << top->objectName().toStdString();
        }
    bool marker = false;
    QMetaObject::invokeMethod(qApp, [&marker] { marker = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(WaitUntil([&] { return marker; }));
    EXPECT_EQ(ActiveTimers(), QStringList());
}

// On a folder shared over the network no event tells of another machine's
// save: the open window looks at the article itself, and only then.
TEST(ParametersWindow, OnASharedFolderAnotherMachinesSaveIsSeenByLooking) {
    ProgramFolder folder;
    CopyShippedLibrary(folder);
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(ShowProblem(*window, folder.Path(), {"beats", "ten_percent_detuning"}));
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_U, Qt::ControlModifier);
    auto* dialog = window->findChild<qt::QtParametersWindow*>(QStringLiteral("frmParametersInUse"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return dialog->isVisible(); }));
    dialog->SetChangesNotified([](const std::string&) { return false; });
    dialog->Refresh();
    QTableWidget& table = *dialog->Table();
    const int wg = RowOf(table, QStringLiteral("WG"));
    ASSERT_GE(wg, 0);
    ASSERT_EQ(table.item(wg, 1)->text(), QStringLiteral("20"));

    const std::string problemPath = folder.Path() + "/Models/beats/Problems/ten_percent_detuning/index.htm";
    std::string onDisk = ReadFileBytes(problemPath);
    onDisk.replace(onDisk.find("WG = 20"), 7, "WG = 27");
    folder.Write("Models/beats/Problems/ten_percent_detuning/index.htm", onDisk);
    ASSERT_EQ(table.item(wg, 4)->text(), QStringLiteral("problem article"));
    // The value the run reads no longer comes from the article as it is now.
    EXPECT_TRUE(WaitUntil([&] { return table.item(wg, 4)->text() != QStringLiteral("problem article"); },
                          3 * qt::QtParametersWindow::kPollMs))
        << table.item(wg, 4)->text().toStdString();
    // Hidden, it looks no more.
    dialog->hide();
    ASSERT_TRUE(WaitUntil([] { return ActiveTimers().isEmpty(); }, 10000)) << ActiveTimers().join(", ").toStdString();
}

}  // namespace
}  // namespace vantrel::test
