// The desktop's own boxes and dialogs, as the real toolkit shows them.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include "gui/support/popup_driver.h"
#include "gui/support/window_harness.h"
#include "platform/app_error.h"
#include "qt/qt_desktop.h"
#include "qt/qt_text_codec.h"
#include "support/temp_folder.h"

namespace vantrel::test {
namespace {

// ShowOpen blocks until its dialog closes, so the driver that enters the missing name and the
// timer that gives up after 8 seconds are both set up before the call.
TEST(DesktopDialogs, TheOpenDialogTakesANameThatDoesNotExistSoTheProgramCanSaySo) {
    TempFolder folder;
    folder.Write("index.htm", "<html></html>");
    qt::QtDesktop desktop;
    CommonDialog dialog;
    dialog.FileName = folder.Path() + "/index.htm";
    dialog.CancelError = true;
    PopupDriver driver;
    driver.savePath = folder.Path() + "/missing.htm";
    // A dialog that refuses the name would never close by itself.
    QTimer::singleShot(8000, [] {
        // Runs inside the dialog's own event loop. With no modal dialog up, the cast gives null
        // and nothing happens.
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    try {
        desktop.ShowOpen(dialog);
    } catch (const AppError& e) {
        FAIL() << "the dialog refused the name: " << e.Description();
    }
    // FileName carries the starting name in and the chosen name out, so it must have changed from
    // index.htm.
    EXPECT_EQ(dialog.FileName, folder.Path() + "/missing.htm");
}

// A name that is not valid text would come back from the dialog as another
// name, in a folder the dialog chose for itself (the one it last visited).
TEST(DesktopDialogs, ANameThatIsNotValidTextIsRefusedBeforeAnyDialogOpens) {
    TempFolder folder;
    // The byte E9 followed by '/' is not valid UTF-8, which makes the folder's name undecodable.
    const std::string article = folder.Write("caf\xE9/index.htm", "<html></html>");
    qt::QtDesktop desktop;
    bool dialogShown = false;
    // Rejects a dialog that opens after all, so the test fails through dialogShown instead of
    // hanging.
    QTimer::singleShot(3000, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            d->reject();
        }
    });
    for (const bool save : {true, false}) {
        CommonDialog dialog;
        dialog.FileName = article;
        dialog.CancelError = true;
        try {
            if (save)
                desktop.ShowSave(dialog);
            else
                desktop.ShowOpen(dialog);
            // Records the failure without leaving the test, so the open dialog is still tried
            // after the save dialog.
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), err::kBadFileName);
            EXPECT_EQ(e.Description(), qt::UndecodableNameMessage(article));
        }
        // A refused call must leave the caller's name as it was, byte for byte.
        EXPECT_EQ(dialog.FileName, article);
    }
    EXPECT_FALSE(dialogShown);
}

TEST(DesktopDialogs, MessageBoxesShowWindows1252TextAsCaptionsDo) {
    qt::QtDesktop desktop;
    MessageBoxAnswerer answer;
    // E9, 93 and 94 are é and the curly quotes in Windows-1252 and must arrive as UTF-8. The
    // second message is valid UTF-8 already and must come through unchanged, not converted twice.
    desktop.MsgBox("Caf\xE9 \x93quoted\x94", vbOKOnly);
    desktop.MsgBox("Caf\xC3\xA9", vbOKOnly);
    EXPECT_EQ(answer.Texts(), (std::vector<std::string>{"Caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D", "Caf\xC3\xA9"}));
}

TEST(DesktopDialogs, EveryBoxAndQuestionIsTitledVantrel) {
    qt::QtDesktop desktop;
    std::vector<std::string> titles;
    QTimer timer;
    // Each call below blocks in its box, so the timer does the answering: every 20 ms it looks for
    // an open box, notes the title and clicks the first button to let the call return.
    QObject::connect(&timer, &QTimer::timeout, [&titles] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        titles.push_back(box->windowTitle().toStdString());
        box->buttons().front()->click();
    });
    timer.start(20);
    desktop.MsgBox("a message", vbOKOnly);
    desktop.MsgBox("a question", vbYesNo);
    desktop.Ask("a choice", {"One", "Cancel"});
    EXPECT_EQ(titles, (std::vector<std::string>{"Vantrel", "Vantrel", "Vantrel"}));
}

}  // namespace
}  // namespace vantrel::test
