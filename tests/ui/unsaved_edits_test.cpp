// Edits in the text pane that are not saved are never thrown away without
// asking, and a problem that cannot be shown at startup leaves the window
// consistent.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "params/parameter_table.h"
#include "platform/app_error.h"
#include "support/core_window.h"
#include "ui/main_window.h"
#include "ui/problems_menu.h"

namespace vantrel {
namespace {

// Pairs a command that leaves the article with a test of its own visible result, since each
// command shows in a different place that it went on. Both functions get the window as an
// argument, so one list serves any number of windows.
struct Command {
    const char* name;
    std::function<void(test::CoreWindow&)> run;
    // Whether the command went on after the question.
    std::function<bool(test::CoreWindow&)> wentOn;
};

// Ending the program is signalled by throwing ProgramEnded. It is caught here so that the test can
// go on to check desktop.ended; any other exception still fails the test. When the user cancels,
// nothing is thrown and the click just returns.
template <class Clickable>
void Click(Clickable& b) {
    try {
        b.Click();
    } catch (const ProgramEnded&) {
    }
}

// The Problems menu entry needs the problem "second", which Open adds. The two Select commands
// count as gone on once a dialog of either kind has been shown, whatever is chosen in it.
std::vector<Command> Commands() {
    return {
        {"Display", [](test::CoreWindow& w) { w.c().cmdToggleModelProblem.Click(); },
         [](test::CoreWindow& w) { return w.s().SourceState == "MODEL"; }},
        {"Select Model", [](test::CoreWindow& w) { w.c().mnuSelectModel.Click(); },
         [](test::CoreWindow& w) { return w.desktop.folderDialogsShown + w.desktop.dialogs.size() > 0; }},
        {"Select Problem", [](test::CoreWindow& w) { w.c().cmdSelectProblem0.Click(); },
         [](test::CoreWindow& w) { return w.desktop.folderDialogsShown + w.desktop.dialogs.size() > 0; }},
        {"Problems menu",
         [](test::CoreWindow& w) { w.window->Problems().Choose(w.ModelsFolder() + "/beats/Problems/second"); },
         [](test::CoreWindow& w) { return w.s().CurrentProblem.FolderName == "second"; }},
        {"Readme", [](test::CoreWindow& w) { w.c().mnuReadme.Click(); },
         [](test::CoreWindow& w) { return w.s().TextPaneFrom.helpText == "Readme.txt"; }},
        {"How To Add Model", [](test::CoreWindow& w) { w.c().mnuAddModelAProblems.Click(); },
         [](test::CoreWindow& w) { return w.s().TextPaneFrom.helpText == "HowToAddModelAndProblems.txt"; }},
        {"End", [](test::CoreWindow& w) { Click(w.c().cmdEnd0); },
         [](test::CoreWindow& w) { return w.desktop.ended; }},
        {"End from the menu", [](test::CoreWindow& w) { Click(w.c().mnuEnd); },
         [](test::CoreWindow& w) { return w.desktop.ended; }},
        {"Closing the window",
         [](test::CoreWindow& w) {
             // Form_QueryUnload answers whether the window may close. Nothing is thrown on this
             // path, so the entry sets ended itself, to be checked like the other ways of ending.
             if (w.window->Form_QueryUnload()) w.desktop.ended = true;
         },
         [](test::CoreWindow& w) { return w.desktop.ended; }},
    };
}

class UnsavedEdits : public ::testing::Test {
protected:
    // Must come before Edit: it loads the problem, keeps the file's bytes in original and switches
    // to editing. It sets problemPath and original anew for each window, so a test may open
    // several in turn.
    void Open(test::CoreWindow& w) {
        w.AddModel("beats", "Model ID = BEATS; WG = 100;");
        problemPath = w.AddProblem("beats", "first", "Model ID = BEATS; WG = 200;");
        w.AddProblem("beats", "second", "Model ID = BEATS; WG = 300;");
        w.Start();
        original = test::ReadFileBytes(problemPath);
        w.c().cmdEditOrView.Click();
    }
    void Edit(test::CoreWindow& w) { w.c().txtProblemText.SetUserText(edited, false); }

    std::string problemPath, original;
    // A whole article, not just its block, because it is compared with the complete file after a
    // save. WG = 222 occurs in none of the files that Open writes.
    const std::string edited = test::Article("first", "Model ID = BEATS; WG = 222;");
};

TEST_F(UnsavedEdits, EveryCommandThatWouldLoseThemAsksSaveDiscardOrCancel) {
    for (const Command& command : Commands()) {
        for (const char* answer : {"Cancel", "Discard", "Save"}) {
            // Each pair of command and answer gets a new window, 9 times 3 or 27 in all, because a
            // command may end the program or change the article and the file.
            test::CoreWindow w;
            Open(w);
            Edit(w);
            // The question is asked inside the command, so the answer must be waiting before it
            // runs.
            w.desktop.questionAnswers.push_back(answer);
            command.run(w);
            ASSERT_EQ(w.desktop.questions.size(), 1u) << command.name << " / " << answer;
            EXPECT_EQ(w.desktop.questions[0].prompt, "The article\r\n" + problemPath + "\r\nhas changes that are not saved.");
            EXPECT_EQ(w.desktop.questions[0].buttons, (std::vector<std::string>{"Save", "Discard", "Cancel"}));
            const std::string a = answer;
            EXPECT_EQ(command.wentOn(w), a != "Cancel") << command.name << " / " << answer;
            // Save is the one answer that may touch the file; Discard goes on but must leave the
            // old bytes on disk.
            EXPECT_EQ(test::ReadFileBytes(problemPath), a == "Save" ? edited : original)
                << command.name << " / " << answer;
            // Cancel must also leave the typed text in the pane, so that the user can carry on
            // editing.
            if (a == "Cancel") {
                EXPECT_EQ(w.c().txtProblemText.Text(), edited) << command.name;
                EXPECT_EQ(w.s().SourceState, "PROBLEM") << command.name;
            }
        }
    }
}

TEST_F(UnsavedEdits, NothingIsAskedWithoutEditsOrAfterTheyWereSavedOrDiscarded) {
    for (const Command& command : Commands()) {
        for (const char* how : {"none", "saved", "discarded"}) {
            test::CoreWindow w;
            Open(w);
            const std::string h = how;
            if (h == "saved") {
                Edit(w);
                w.c().cmdSaveSilently0.Click();
            } else if (h == "discarded") {
                // The user typed and then took it back.
                Edit(w);
                // Text put back to what the file holds must count as no edit, even though the user
                // has typed.
                w.c().txtProblemText.SetUserText(original, false);
            }
            command.run(w);
            EXPECT_TRUE(w.desktop.questions.empty()) << command.name << " / " << how;
            // Checked as well as the missing question, since a command that did nothing would also
            // ask nothing.
            EXPECT_TRUE(command.wentOn(w)) << command.name << " / " << how;
        }
    }
}

TEST_F(UnsavedEdits, AFailedSaveKeepsTheEditsAndGoesNoFurther) {
    test::CoreWindow w;
    Open(w);
    Edit(w);
    // The article's place became a folder: the write fails.
    std::filesystem::remove(problemPath);
    // The file has to be removed first, because a folder cannot be created where a file of that
    // name exists.
    std::filesystem::create_directory(problemPath);
    w.desktop.questionAnswers.push_back("Save");
    w.c().cmdToggleModelProblem.Click();
    EXPECT_EQ(w.s().SourceState, "PROBLEM");
    EXPECT_EQ(w.c().txtProblemText.Text(), edited);
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    // The message names the save routine, which shows that the failure came from writing the
    // problem and not from showing the model.
    EXPECT_NE(w.desktop.boxes[0].prompt.find("in cmdSaveSilently_Click"), std::string::npos);
}

TEST(StartupFailure, AProblemThatCannotBeReadLeavesTheModelShownAsText) {
    test::CoreWindow w;
    const std::string modelPath = w.AddModel("beats", "Model ID = BEATS; WG = 100;");
    const std::string problemPath = w.AddProblem("beats", "first", "Model ID = BEATS; WG = 200;");
    const std::string modelText = test::ReadFileBytes(modelPath);
    // Between finding the problem and reading it, its file becomes unreadable.
    bool broken = false;
    // Runs at every yield while the window starts, so it does nothing until the problem has been
    // found, and broken keeps it from acting twice. Breaking the file any earlier would test a
    // problem that is not found instead of one that cannot be read.
    w.desktop.onEveryYield = [&](long) {
        if (broken || w.s().CurrentProblem.Found != "TRUE") return;
        std::filesystem::remove(problemPath);
        std::filesystem::create_directory(problemPath);
        broken = true;
    };
    w.Start();
    // Without this a hook that never acted would leave the later checks to fail for a misleading
    // reason.
    ASSERT_TRUE(broken);
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    EXPECT_NE(w.desktop.boxes[0].prompt.find("in Form_Load"), std::string::npos);
    EXPECT_EQ(w.s().SourceState, "MODEL");
    EXPECT_EQ(w.s().ViewerState, "TEXT");
    EXPECT_EQ(w.c().lblState.Caption(), "  Source: MODEL  View/Edit: VIEW  Viewer: TEXT  Visible: YES");
    EXPECT_EQ(w.c().txtProblemText.Text(), modelText);
    // The model's own value; 200 would mean that the table had been filled from the problem that
    // could not be read.
    EXPECT_EQ(w.window->Params().par_ValueOf("WG"), "100");
    // Save As now proposes the model article, whose text the pane holds.
    w.c().cmdEditOrView.Click();
    // The empty answer stands for a dialog closed without a file, so the test can look at the
    // proposed name while the model's file stays unchanged.
    w.desktop.dialogAnswers.push_back(std::nullopt);
    w.c().cmdSaveProblem0.Click();
    ASSERT_EQ(w.desktop.dialogs.size(), 1u);
    EXPECT_EQ(w.desktop.dialogs[0].fileName, modelPath);
    EXPECT_EQ(test::ReadFileBytes(modelPath), modelText);
}

}  // namespace
}  // namespace vantrel
