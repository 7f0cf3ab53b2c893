/*
 * Tests the modal chooser that picks a model or problem folder, driven through the real window.
 * Each test writes a library to a temporary folder, starts the window on it and waits for the
 * first problem's page. The click that opens the chooser returns only when the chooser has closed,
 * so WhenChooserShows is armed before it and runs the test's callback inside the chooser's event
 * loop. Callbacks copy what they see into locals of the test, and the values are checked after the
 * click returns.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "qt/qt_viewer.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

// Two models, each with one problem; the program starts on the first.
void WriteLibrary(ProgramFolder& folder) {
    folder.Write("Models/beats/index.htm", ArticleHtml("Beats", "The beats model.", "Model ID = BEATS;"));
    folder.Write("Models/beats/Problems/first/index.htm",
                 ArticleHtml("First", "The first problem.", "Model ID = BEATS;"));
    // The title "Two bodies" differs from the caption expected later, "Two Bodies In Space", so a
    // caption taken from the article's title would fail the test.
    folder.Write("Models/two_bodies_in_space/index.htm",
                 ArticleHtml("Two bodies", "A body circles a centre of gravitation.",
                             "Model ID = TWO BODIES IN SPACE;"));
    folder.Write("Models/two_bodies_in_space/Problems/circular_orbit/index.htm",
                 ArticleHtml("Circular orbit", "The orbit is a circle.", "Model ID = TWO BODIES IN SPACE;"));
}

// Runs `drive` once the "Find Location" window is up, from inside its own
// event loop.
void WhenChooserShows(std::function<void(QDialog&)> drive) {
    // On the heap and without a parent, because the timer has to outlive this function: it fires
    // only after the caller has gone on to click the button.
    auto* poll = new QTimer;
    poll->setInterval(10);
    // Both captures are copies, since the parameter is gone when the timer fires. What `drive`
    // itself holds by reference must live until the chooser closes.
    QObject::connect(poll, &QTimer::timeout, [poll, drive] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Until the chooser is up there may be no modal widget, and the cast passes null through;
        // a modal window with another object name is ignored and polling goes on.
        if (!dialog || dialog->objectName() != QStringLiteral("frmFolderDialog") || !dialog->isVisible())
            return;
        // Stopped before `drive` runs, so that events handled in there cannot start it a second
        // time. deleteLater is needed because this code is still running inside the timer's own
        // signal.
        poll->stop();
        poll->deleteLater();
        drive(*dialog);
        // A failed check must not leave the test waiting on the window.
        if (dialog->isVisible()) dialog->reject();
    });
    poll->start();
}

// Enter on the highlighted row opens that folder.
void OpenEntry(QListWidget& list, const QString& name) {
    for (int row = 0; row < list.count(); ++row) {
        // Trimmed on both uses of the list, so spaces around a row's text do not matter to the
        // comparison.
        if (list.item(row)->text().trimmed() != name) continue;
        list.setCurrentRow(row);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers at once, so the caller can read the new selection straight after. The
        // key may have refilled the list, so the loop must not go on over the old rows.
        QCoreApplication::sendEvent(&list, &enter);
        return;
    }
    // Marks the test as failed but lets the callback continue, so the chooser is still closed.
    ADD_FAILURE() << "no entry " << name.toStdString();
}

std::vector<std::string> Entries(QListWidget& list) {
    std::vector<std::string> out;
    for (int row = 0; row < list.count(); ++row)
        out.push_back(list.item(row)->text().trimmed().toStdString());
    return out;
}

// Walks from the open model's folder up to "Models" and down into the other model, reading the
// text box after each step, then accepts and checks the main window.
TEST(SelectModel, OpenedFolderIsChosenAndItsModelShown) {
    ProgramFolder folder;
    WriteLibrary(folder);
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(WaitForPage(window->Viewer(), "/Models/beats/Problems/first/index.htm"));
    const std::string models = folder.Path() + "/Models";

    std::string startText, afterParent, afterHighlight, chosenText;
    std::vector<std::string> modelsEntries;
    // Starts as true so that the EXPECT_FALSE below fails if the callback never ran.
    bool mainEnabled = true;
    WhenChooserShows([&](QDialog& d) {
        mainEnabled = window->isEnabled();
        auto* list = Find<QListWidget>(d, "Dir1");
        auto* text = Find<QPlainTextEdit>(d, "txtSelectedFile");
        // A failed ASSERT here leaves only the callback; WhenChooserShows then rejects the chooser
        // and the test body goes on to its own checks.
        ASSERT_NE(list, nullptr);
        ASSERT_NE(text, nullptr);
        startText = text->toPlainText().toStdString();
        OpenEntry(*list, QStringLiteral("Models"));  // a parent of the open folder
        afterParent = text->toPlainText().toStdString();
        modelsEntries = Entries(*list);
        // Highlighting alone opens nothing.
        list->setCurrentRow(list->count() - 1);
        // The last row is "two_bodies_in_space", as checked below, so a chooser that opened
        // folders on highlight would show that path here and not that of "Models".
        afterHighlight = text->toPlainText().toStdString();
        OpenEntry(*list, QStringLiteral("two_bodies_in_space"));
        chosenText = text->toPlainText().toStdString();
        Find<QPushButton>(d, "cmdAccept")->click();
    });
    Find<QPushButton>(*window, "cmdSelectModel0")->click();

    EXPECT_FALSE(mainEnabled);
    EXPECT_TRUE(window->isEnabled());
    // The chooser starts in the model's folder, though the viewer was showing a problem further
    // down.
    EXPECT_EQ(startText, models + "/beats");
    EXPECT_EQ(afterParent, models);
    // Guards the `end() - 2` below, which would point before the start of a shorter list.
    ASSERT_GE(modelsEntries.size(), 2u);
    // Only the last two rows are compared: the list also has rows for parent folders, and those
    // depend on where the temporary folder lies.
    EXPECT_EQ(std::vector<std::string>(modelsEntries.end() - 2, modelsEntries.end()),
              (std::vector<std::string>{"beats", "two_bodies_in_space"}));
    EXPECT_EQ(afterHighlight, models);
    EXPECT_EQ(chosenText, models + "/two_bodies_in_space");

    ASSERT_TRUE(WaitForPage(window->Viewer(), "/Models/two_bodies_in_space/index.htm"));
    EXPECT_EQ(Find<QLabel>(*window, "lblCurrentModel0")->text().toStdString(), "Two Bodies In Space");
    // Choosing a model also makes its problem current, although the viewer shows the model's
    // article.
    EXPECT_EQ(Find<QLabel>(*window, "lblCurrentProblem0")->text().toStdString(), "Circular Orbit");
    EXPECT_EQ(Find<QLabel>(*window, "lblState")->text().toStdString(),
              "  Source: MODEL  View/Edit: VIEW  Viewer: BROWSER  Visible: YES");
    EXPECT_TRUE(PageHtml(window->Viewer()).contains("A body circles a centre of gravitation."));
}

// Records the chooser's texts, geometry and colours while it is open, closes it without accepting,
// and checks that the current problem is still the old one.
TEST(SelectModel, ChooserWindowLooksAsDesignedAndItsCloseBoxCancels) {
    ProgramFolder folder;
    WriteLibrary(folder);
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(WaitForPage(window->Viewer(), "/Models/beats/Problems/first/index.htm"));

    std::string title, label, accept, cancel, text;
    QRect acceptRect, cancelRect, dirRect, textRect, driveRect;
    QSize size;
    // Starts as false, so the check fails unless the callback read the real value.
    bool readOnly = false;
    QColor textBack, textFore;
    QString firstDrive;
    WhenChooserShows([&](QDialog& d) {
        title = d.windowTitle().toStdString();
        size = d.size();
        label = Find<QLabel>(d, "lblSelected")->text().toStdString();
        accept = Find<QPushButton>(d, "cmdAccept")->text().toStdString();
        cancel = Find<QPushButton>(d, "cmdCancel")->text().toStdString();
        acceptRect = Find<QPushButton>(d, "cmdAccept")->geometry();
        cancelRect = Find<QPushButton>(d, "cmdCancel")->geometry();
        dirRect = Find<QListWidget>(d, "Dir1")->geometry();
        driveRect = Find<QComboBox>(d, "Drive1")->geometry();
        firstDrive = Find<QComboBox>(d, "Drive1")->itemText(0);
        auto* edit = Find<QPlainTextEdit>(d, "txtSelectedFile");
        textRect = edit->geometry();
        readOnly = edit->isReadOnly();
        textBack = edit->palette().color(QPalette::Base);
        textFore = edit->palette().color(QPalette::Text);
        text = edit->toPlainText().toStdString();
        d.close();  // the close box
    });
    // This is the problem button, so the chooser is expected to start in the problem's own folder,
    // one of the differences from the model button.
    Find<QPushButton>(*window, "cmdSelectProblem0")->click();

    EXPECT_EQ(title, "Find Location");
    EXPECT_EQ(size, QSize(392, 364));
    EXPECT_EQ(label, "Selected:");
    EXPECT_EQ(accept, "Accept");
    EXPECT_EQ(cancel, "Cancel");
    EXPECT_EQ(acceptRect, QRect(216, 336, 89, 25));
    EXPECT_EQ(cancelRect, QRect(312, 336, 81, 25));
    // The list covers y 43 to 329, which leaves six pixels before the row of buttons at 336.
    EXPECT_EQ(dirRect, QRect(0, 43, 393, 287));
    EXPECT_EQ(driveRect, QRect(0, 336, 209, 21));
    // The text box ends at y 39, three pixels above the list.
    EXPECT_EQ(textRect, QRect(56, 5, 334, 35));
    EXPECT_EQ(firstDrive, QStringLiteral("/"));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(textBack, QColor(0, 0, 0x80));
    EXPECT_EQ(textFore, QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(text, folder.Path() + "/Models/beats/Problems/first");

    // Cancelled: nothing changed, no message, the window usable again.
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Find<QLabel>(*window, "lblCurrentProblem0")->text().toStdString(), "First");
    // The labels could be right while the state is not, so the stored path is checked as well.
    EXPECT_EQ(window->Core().State().CurrentProblem.FullPath,
              folder.Path() + "/Models/beats/Problems/first/index.htm");
}

}  // namespace
}  // namespace vantrel::test
