/*
 * Runs a folder choice from start to end on a scripted desktop over real temporary folders, and
 * checks the window, the returned ArticleLocation, the shared AppState and the messages. User
 * actions are queued before Choose is called and run in that order on the open FolderDialog while
 * Choose is still running. An accepted folder that holds index.htm is taken at once; one without
 * it brings up an open dialog whose answer decides. Found tells the outcomes apart: TRUE for a
 * file, FALSE when the user gives up or the file step fails, and empty when a folder cannot be
 * opened. Boxes and dialogs pile up on the desktop across calls, so loops either clear them or
 * check totals at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_state.h"
#include "library/select_location.h"
#include "platform/controls.h"
#include "platform/drives.h"
#include "support/core_window.h"
#include "support/scripted_desktop.h"
#include "support/temp_folder.h"
#include "ui/folder_chooser.h"

namespace vantrel {
namespace {

using test::ScriptedDesktop;

// SelectLocation with the real chooser on the scripted desktop, over a
// temporary program folder.
class FolderChooserTest : public ::testing::Test {
protected:
    // The chooser is built from state, desktop and commonDialog1, which exist by then because
    // members are constructed in declaration order. The body runs after that, so the program
    // folder and the character constants are set only once the chooser exists.
    FolderChooserTest() : chooser(state, desktop, commonDialog1) {
        desktop.programFolder = folder.Path();
        state.InitCharConstants();
    }

    // The chooser as the buttons call it: no automatic search.
    ArticleLocation Choose(const std::string& startFolder) {
        return SelectLocation(state, desktop, &chooser, startFolder, "index.htm", "FALSE", "TRUE");
    }
    // The action runs later, inside Choose, so anything it captures by reference must outlive that
    // call.
    void Then(std::function<void(FolderDialog&)> action) {
        desktop.folderActions.push_back(std::move(action));
    }
    void ThenAccept() {
        Then([](FolderDialog& d) { d.cmdAccept.Click(); });
    }
    void ThenOpen(const std::string& path) {
        // The path is captured by value because the reference may be to a temporary that is gone
        // when the action runs.
        Then([path](FolderDialog& d) { d.Dir1.SetPath(path); });
    }

    // Keep the chooser below the members it is built from; moving it up would hand it objects that
    // are not yet constructed.
    test::TempFolder folder;
    ScriptedDesktop desktop;
    AppState state;
    CommonDialog commonDialog1;
    FolderChooser chooser;
};

TEST_F(FolderChooserTest, WindowShowsTheStartFolderAsSelected) {
    const std::string start = folder.MakeFolder("Models/beats");
    folder.Write("Models/beats/index.htm", "x");
    // Set by the queued action and compared with null after Choose. Without that check, a window
    // that never came up would skip the expectations inside the action unnoticed.
    FolderDialog* shown = nullptr;
    Then([&](FolderDialog& d) {
        shown = &d;
        EXPECT_EQ(d.form.Caption(), "Find Location");
        // Left, top, width and height are compared as one vector so that a failure prints all
        // four. The outer parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::vector<int>{d.form.Left(), d.form.Top(), d.form.Width(), d.form.Height()}),
                  (std::vector<int>{2880, 3420, 5880, 5460}));
        EXPECT_EQ(d.BackColor, 0xC0C0C0u);
        EXPECT_EQ(d.lblSelected.Caption(), "Selected:");
        EXPECT_EQ(d.cmdAccept.Caption(), "Accept");
        EXPECT_EQ(d.cmdCancel.Caption(), "Cancel");
        EXPECT_EQ((std::vector<int>{d.cmdAccept.Left(), d.cmdAccept.Top(), d.cmdAccept.Width(),
                                    d.cmdAccept.Height()}),
                  (std::vector<int>{3240, 5040, 1335, 375}));
        EXPECT_EQ((std::vector<int>{d.Dir1.Left(), d.Dir1.Top(), d.Dir1.Width(), d.Dir1.Height()}),
                  (std::vector<int>{0, 650, 5895, 4305}));
        EXPECT_TRUE(d.txtSelectedFile.Locked());
        EXPECT_EQ(d.txtSelectedFileBackColor, 0x800000u);
        EXPECT_EQ(d.txtSelectedFileForeColor, 0xFFFFFFu);
        EXPECT_EQ(d.Dir1.Path(), start);
        EXPECT_EQ(d.txtSelectedFile.Text(), start);
        EXPECT_EQ(state.SelectedFolder, start);
        // With the window open nothing is found yet, although the start folder is already selected
        // and holds an article.
        EXPECT_EQ(state.ChosenLocation.Found, "FALSE");
        EXPECT_EQ(d.Drive1.Drives().front(), "/");
        d.cmdAccept.Click();
    });
    ArticleLocation loc = Choose(start);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(desktop.folderDialogsShown, 1);
    EXPECT_EQ(loc.Found, "TRUE");
    EXPECT_EQ(loc.FullPath, start + "/index.htm");
    EXPECT_EQ(loc.FolderName, "beats");
    EXPECT_TRUE(desktop.dialogs.empty());  // the article file is there: no open dialog
    EXPECT_TRUE(desktop.boxes.empty());
}

// Builds the window without a choice, so the text box still holds its placeholder; in a running
// choice the start folder has replaced it.
TEST_F(FolderChooserTest, NewWindowHasItsDesignText) {
    FolderDialog d;
    FolderChooser::BuildWindow(d);
    EXPECT_EQ(d.txtSelectedFile.Text(), "selected folder\r\n");
    EXPECT_EQ((std::vector<int>{d.txtSelectedFile.Left(), d.txtSelectedFile.Top(), d.txtSelectedFile.Width(),
                                d.txtSelectedFile.Height()}),
              (std::vector<int>{840, 80, 5010, 520}));
    EXPECT_EQ((std::vector<int>{d.Drive1.Left(), d.Drive1.Top(), d.Drive1.Width(), d.Drive1.Height()}),
              (std::vector<int>{0, 5040, 3135, 315}));
    EXPECT_EQ(
        (std::vector<int>{d.cmdCancel.Left(), d.cmdCancel.Top(), d.cmdCancel.Width(), d.cmdCancel.Height()}),
        (std::vector<int>{4680, 5040, 1215, 375}));
}

// A highlight set with SetListIndex must not count as a choice; only SetPath opens a folder. The
// folders a wrong choice could land on have an index.htm too, so a mistake would still give Found
// TRUE and shows up only in the path comparisons.
TEST_F(FolderChooserTest, AcceptTakesTheOpenFolderNotTheHighlightedOne) {
    const std::string start = folder.MakeFolder("Models");
    folder.Write("Models/index.htm", "start");
    folder.Write("Models/beats/index.htm", "beats");
    folder.Write("Models/conductivity/index.htm", "conductivity");
    struct Case {
        const char* what;
        std::vector<std::function<void(FolderDialog&)>> actions;
        std::string chosenFolder;
    };
    const std::string beats = start + "/beats";
    for (const Case& c : {
             Case{"untouched", {}, start},
             Case{"highlighted only", {[](FolderDialog& d) { d.Dir1.SetListIndex(3); }}, start},
             Case{"opened", {[beats](FolderDialog& d) { d.Dir1.SetPath(beats); }}, beats},
             Case{"opened, another highlighted",
                  {[beats](FolderDialog& d) { d.Dir1.SetPath(beats); },
                   [](FolderDialog& d) { d.Dir1.SetListIndex(1); }},
                  beats},
         }) {
        for (const auto& a : c.actions) Then(a);
        std::string textShown;
        // Queued after the case's own actions, so it reads the text as they left it, just before
        // accepting.
        Then([&](FolderDialog& d) {
            textShown = d.txtSelectedFile.Text();
            d.cmdAccept.Click();
        });
        ArticleLocation loc = Choose(start);
        EXPECT_EQ(loc.Found, "TRUE") << c.what;
        EXPECT_EQ(loc.FolderPath, c.chosenFolder) << c.what;
        EXPECT_EQ(textShown, c.chosenFolder) << c.what;
        EXPECT_EQ(state.SelectedFolder, c.chosenFolder) << c.what;
    }
    // Nothing is cleared between rounds, so these two checks cover the four cases together.
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_TRUE(desktop.dialogs.empty());
}

// Another folder is opened before closing, so there is a selection to throw away. That folder has
// no index.htm: if closing were taken as accepting, an open dialog would come up and the last
// check would fail.
TEST_F(FolderChooserTest, CancelAndTheCloseBoxChooseNothing) {
    const std::string start = folder.MakeFolder("Models/beats");
    folder.Write("Models/beats/index.htm", "x");
    const std::string elsewhere = folder.MakeFolder("Models/other");
    // Both lambdas are wrapped in std::function because the braced list needs one common type for
    // its element type to be deduced.
    for (auto close : {std::function<void(FolderDialog&)>([](FolderDialog& d) { d.cmdCancel.Click(); }),
                       std::function<void(FolderDialog&)>([](FolderDialog& d) { d.onCloseBox(); })}) {
        ThenOpen(elsewhere);
        Then(close);
        ArticleLocation loc = Choose(start);
        EXPECT_EQ(loc.Found, "FALSE");
        EXPECT_EQ(state.ChosenLocation.Found, "FALSE");
    }
    EXPECT_EQ(desktop.folderDialogsShown, 2);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_TRUE(desktop.dialogs.empty());
}

TEST_F(FolderChooserTest, ChangingTheDriveOpensIt) {
    const std::string start = folder.MakeFolder("Models");
    const std::string volume = folder.MakeFolder("volume");
    folder.Write("volume/index.htm", "x");
    std::string textShown;
    Then([&](FolderDialog& d) {
        // A temporary folder stands as the second drive, so the test needs no real volume.
        d.Drive1.SetDrives({"/", volume});
        // The folder list follows within this call: the text and path read next are already the
        // new drive's.
        d.Drive1.SetDrive(volume);
        textShown = d.txtSelectedFile.Text();
        EXPECT_EQ(d.Dir1.Path(), volume);
        d.cmdAccept.Click();
    });
    ArticleLocation loc = Choose(start);
    EXPECT_EQ(textShown, volume);
    EXPECT_EQ(state.SelectedFolder, volume);
    EXPECT_EQ(loc.Found, "TRUE");
    EXPECT_EQ(loc.FullPath, volume + "/index.htm");
}

// A drive that cannot be read costs one message and leaves the window usable, unlike a folder that
// vanished, which ends the choice.
TEST_F(FolderChooserTest, UnreadableDriveIsReportedAndTheListStays) {
    const std::string start = folder.MakeFolder("Models/beats");
    folder.Write("Models/beats/index.htm", "x");
    // Only the path is formed; the folder is never created, so reading it fails.
    const std::string gone = folder / "unplugged";
    bool stillOpen = false;
    Then([&](FolderDialog& d) {
        d.Drive1.SetDrives({"/", gone});
        d.Drive1.SetDrive(gone);
        stillOpen = !d.closed;
        // Putting the drive box back to / must not open / in the folder list, which still stands
        // at the start folder.
        EXPECT_EQ(d.Dir1.Path(), start);
        EXPECT_EQ(d.txtSelectedFile.Text(), start);
        EXPECT_EQ(d.Drive1.Drive(), "/");  // back at the drive that holds the open folder
        d.cmdAccept.Click();
    });
    ArticleLocation loc = Choose(start);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(desktop.Prompts(),
              (std::vector<std::string>{"The drive " + gone + " cannot be read.\r\nPath not found: " + gone +
                                        "\r\nThe folder list stays at " + start + "."}));
    EXPECT_EQ(loc.Found, "TRUE");
    EXPECT_EQ(loc.FolderPath, start);
}

TEST_F(FolderChooserTest, StartFolderThatDoesNotExistIsReportedBeforeTheWindowShows) {
    const std::string start = folder / "Models/beats/Problems";
    // A leftover value that differs from the start folder shows where the message's last line
    // comes from: it prints ChosenLocation.FolderPath as it was before the call.
    state.ChosenLocation.FolderPath = "/left/over";
    ArticleLocation loc = Choose(start);
    EXPECT_EQ(desktop.folderDialogsShown, 0);
    EXPECT_EQ(desktop.Prompts(),
              (std::vector<std::string>{"EXCEPTION 76\r\nPath not found: " + start +
                                        "\r\nexception when selecting Location\r\n/left/over"}));
    // Empty rather than FALSE, so a failure differs from a cancelled choice.
    EXPECT_EQ(loc.Found, "");
    EXPECT_EQ(loc.FullPath, "");
    // The window was created at the program's folder before the start folder failed.
    EXPECT_EQ(state.SelectedFolder, folder.Path());
}

// The folder goes either before it is opened or between opening and accepting. In the first case
// no accept is queued, so the failure itself has to close the window.
TEST_F(FolderChooserTest, FolderThatVanishedEndsTheChoiceWithTheMessage) {
    const std::string start = folder.MakeFolder("Models");
    const std::string doomed = folder.MakeFolder("Models/doomed");
    struct Case {
        const char* what;
        std::function<void(FolderDialog&)> action;
    };
    for (const Case& c : {Case{"opened after it went",
                               [&](FolderDialog& d) {
                                   std::filesystem::remove_all(doomed);
                                   d.Dir1.SetPath(doomed);
                               }},
                          Case{"accepted after it went", [&](FolderDialog& d) {
                                   d.Dir1.SetPath(doomed);
                                   std::filesystem::remove_all(doomed);
                                   d.cmdAccept.Click();
                               }}}) {
        // The case before deleted this folder, and the second case must be able to open it before
        // removing it.
        folder.MakeFolder("Models/doomed");
        desktop.boxes.clear();
        bool closed = false;
        Then([&](FolderDialog& d) {
            c.action(d);
            // Read inside the action, right after the failing step, while the dialog certainly
            // still exists.
            closed = d.closed;
        });
        // Set anew each round because the expected message ends with this path.
        state.ChosenLocation.FolderPath = start;
        ArticleLocation loc = Choose(start);
        EXPECT_TRUE(closed) << c.what;
        EXPECT_EQ(desktop.Prompts(),
                  (std::vector<std::string>{"EXCEPTION 76\r\nPath not found: " + doomed +
                                            "\r\nexception when selecting Location\r\n" + start}))
            << c.what;
        EXPECT_EQ(loc.Found, "") << c.what;
        // A leftover action would run in the next round's window and spoil that case.
        EXPECT_TRUE(desktop.folderActions.empty()) << c.what;
    }
    EXPECT_TRUE(desktop.dialogs.empty());
}

// The start folder has no index.htm, so accepting it leads to the open dialog, which proposes
// start/index.htm. For example, the answer start/article.htm is split into folder path start,
// folder name beats and file name article.htm. A path that exists but is a folder is refused just
// like a missing one.
TEST_F(FolderChooserTest, FileConfirmationOutcomes) {
    const std::string start = folder.MakeFolder("Models/beats");
    const std::string other = folder.Write("Models/beats/article.htm", "x");
    const std::string aFolder = folder.MakeFolder("Models/beats/sub");
    const std::string missing = start + "/nothing.htm";
    struct Case {
        const char* what;
        // Without a value the dialog is cancelled, or fails if failure is set.
        std::optional<std::string> answer;
        std::optional<AppError> failure;
        std::string found;
        std::vector<std::string> prompts;
    };
    const std::string noFile = "\r\nModel Article or Problem Article must be a file.";
    for (const Case& c : {
             Case{"cancelled", std::nullopt, std::nullopt, "FALSE", {}},
             Case{"another file", other, std::nullopt, "TRUE", {}},
             Case{"no such file",
                  missing,
                  std::nullopt,
                  "FALSE",
                  {"there is no file \r\n" + missing + noFile}},
             Case{"a folder", aFolder, std::nullopt, "FALSE", {"there is no file \r\n" + aFolder + noFile}},
             Case{"dialog failed",
                  std::nullopt,
                  AppError(57, "Device I/O error"),
                  "FALSE",
                  {"EXCEPTION 57\r\nDevice I/O error\r\nexception when selecting Location ... \r\n/earlier"}},
         }) {
        desktop.boxes.clear();
        desktop.dialogs.clear();
        desktop.dialogAnswers = {c.answer};
        // Assigned even when empty, so that a failure cannot carry over into another case.
        desktop.dialogFailure = c.failure;
        // Reset each round because a successful case overwrites it with the chosen folder, and the
        // unsuccessful ones expect it untouched.
        state.ChosenLocation.FolderPath = "/earlier";
        ThenAccept();
        ArticleLocation loc = Choose(start);
        // An assertion rather than an expectation, since the next lines index the first dialog.
        ASSERT_EQ(desktop.dialogs.size(), 1u) << c.what;
        EXPECT_EQ(desktop.dialogs[0].kind, "open");
        EXPECT_EQ(desktop.dialogs[0].fileName, start + "/index.htm");
        // Cancel comes back from the dialog as an error, yet the cancelled case expects no message
        // while the failed dialog expects one, so the two must be told apart.
        EXPECT_TRUE(desktop.dialogs[0].cancelError);
        EXPECT_EQ(loc.Found, c.found) << c.what;
        EXPECT_EQ(desktop.Prompts(), c.prompts) << c.what;
        if (c.found == "TRUE") {
            EXPECT_EQ(loc.FullPath, other);
            EXPECT_EQ(loc.FileName, "article.htm");
            EXPECT_EQ(loc.FolderPath, start);
            EXPECT_EQ(loc.FolderName, "beats");
        } else {
            EXPECT_EQ(loc.FolderPath, "/earlier") << c.what;  // nothing was split
        }
    }
}

}  // namespace
}  // namespace vantrel
