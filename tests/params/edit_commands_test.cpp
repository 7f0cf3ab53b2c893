/*
 * Drives the edit, save and apply commands of a whole window by clicking its controls, then checks
 * the files on disk, the window's state and the boxes and dialogs it raised. The fixture writes a
 * model article with WG = 100 and a problem article with WG = 200 before it starts the window.
 * Answers to dialogs and boxes are queued ahead of the click that asks for them. Files are
 * compared byte for byte with snapshots taken in SetUp.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "params/edit_commands.h"
#include "params/parameter_table.h"
#include "support/core_window.h"

namespace vantrel {
namespace {

class EditCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        modelPath = w.AddModel("beats", "Model ID = BEATS; WG = 100;");
        problemPath = w.AddProblem("beats", "first", "Model ID = BEATS; WG = 200;");
        w.Start();
        // The snapshots come from disk, so the tests can compare whole files without knowing what
        // AddProblem and AddModel put around the parameters.
        problemBytes = test::ReadFileBytes(problemPath);
        modelBytes = test::ReadFileBytes(modelPath);
    }
    // Replaces the whole text of the pane. A test that wants to append has to put the old text in
    // front itself.
    void Type(const std::string& text) { w.c().txtProblemText.SetText(text); }
    test::CoreWindow w;
    std::string modelPath, problemPath, problemBytes, modelBytes;
};

TEST_F(EditCommandsTest, SaveFromTextWritesTheTextThenShowsTheArticleAgain) {
    w.c().cmdEditOrView.Click();
    Type(w.c().txtProblemText.Text() + "<p>more</p>");
    w.c().cmdSaveSilently0.Click();
    // Saving ends the text with a line break, so the file holds the old bytes, the added paragraph
    // and one CR LF.
    EXPECT_EQ(test::ReadFileBytes(problemPath), problemBytes + "<p>more</p>\r\n");
    EXPECT_EQ(w.s().EditState, "VIEW");
    EXPECT_EQ(w.s().ViewerState, "BROWSER");
    EXPECT_FALSE(w.c().cmdSaveSilently0.Enabled());
    EXPECT_FALSE(w.c().cmdApply0.Enabled());
    // An unchanged save adds no further line end.
    Type(w.c().txtProblemText.Text());
    w.c().mnuSaveFromText.Click();
    EXPECT_EQ(test::ReadFileBytes(problemPath), problemBytes + "<p>more</p>\r\n");
    EXPECT_TRUE(w.desktop.boxes.empty());
}

TEST_F(EditCommandsTest, SaveFromTextOfTheModelWritesTheModel) {
    w.c().cmdToggleModelProblem.Click();
    Type("<!computer:> Model ID = BEATS; WG = 150; <!.>");
    w.c().cmdSaveSilently0.Click();
    EXPECT_EQ(test::ReadFileBytes(modelPath), "<!computer:> Model ID = BEATS; WG = 150; <!.>\r\n");
    EXPECT_EQ(test::ReadFileBytes(problemPath), problemBytes);
    EXPECT_EQ(w.s().SourceState, "MODEL");
    // The problem file still says 200. Reading 150 shows that the table follows the saved model
    // text while the model is the source.
    EXPECT_EQ(w.window->Params().par_ValueOf("WG"), "150");
}

TEST_F(EditCommandsTest, F2DoesNothingWhileSaveFromTextIsDisabled) {
    // ASSERT, because the unchanged file below would say nothing about the disabled state if the
    // button were enabled here.
    ASSERT_FALSE(w.c().cmdSaveSilently0.Enabled());
    w.c().mnuSaveFromText.Click();
    EXPECT_EQ(test::ReadFileBytes(problemPath), problemBytes);
}

TEST_F(EditCommandsTest, SaveAsCancelledWritesNothingAndShowsNothing) {
    w.c().cmdEditOrView.Click();
    // An empty optional plays the user who cancels the dialog.
    w.desktop.dialogAnswers.push_back(std::nullopt);
    // Counted before the click, so that a repeated display of the article would show up as a
    // higher number.
    auto navigations = w.viewer.navigations.size();
    w.c().cmdSaveProblem0.Click();
    ASSERT_EQ(w.desktop.dialogs.size(), 1u);
    EXPECT_EQ(w.desktop.dialogs[0].kind, "save");
    EXPECT_EQ(w.desktop.dialogs[0].fileName, problemPath);
    // The dialog is asked to report a cancel as an error. The command has to absorb that error, so
    // no box appears and editing goes on.
    EXPECT_TRUE(w.desktop.dialogs[0].cancelError);
    EXPECT_TRUE(w.desktop.boxes.empty());
    EXPECT_EQ(w.viewer.navigations.size(), navigations);
    EXPECT_EQ(w.s().EditState, "EDIT");
}

TEST_F(EditCommandsTest, SaveAsOntoAnExistingFileAsksOnce) {
    const std::string other = w.folder.Write("other.htm", "old other");
    // No comes first because it must leave the file alone, so the Yes round still finds the old
    // content to overwrite.
    for (int answer : {vbNo, vbYes}) {
        w.c().mnuEditor.Click();
        Type("new text");
        // Cleared in each round, so the size of 1 below counts only the question of this round.
        w.desktop.boxes.clear();
        w.desktop.dialogAnswers.push_back(other);
        w.desktop.boxAnswers.push_back(answer);
        w.c().cmdSaveProblem0.Click();
        ASSERT_EQ(w.desktop.boxes.size(), 1u);
        EXPECT_EQ(w.desktop.boxes[0].prompt, "File \r\n" + other + "\r\nis already exist ... Overwrite?");
        EXPECT_EQ(w.desktop.boxes[0].style, vbYesNo);
        if (answer == vbNo) {
            EXPECT_EQ(test::ReadFileBytes(other), "old other");
            EXPECT_EQ(w.s().EditState, "EDIT");
        } else {
            EXPECT_EQ(test::ReadFileBytes(other), "new text\r\n");
            // The article keeps its location and is shown again from it.
            EXPECT_EQ(w.s().CurrentProblem.FullPath, problemPath);
            // The pane is back at the text of the problem file. The typed text is now only in the
            // other file.
            EXPECT_EQ(w.c().txtProblemText.Text(), problemBytes);
            EXPECT_EQ(w.s().EditState, "VIEW");
        }
    }
}

TEST_F(EditCommandsTest, SaveAsOntoANewFileMovesTheDisplayedArticleThere) {
    w.c().cmdEditOrView.Click();
    Type("<!computer:> Model ID = BEATS; WG = 300; <!.>");
    // Only the folder is made. The file itself does not exist yet, so no overwrite question is
    // due.
    const std::string target = w.folder.MakeFolder("Models/beats/Problems/second") + "/index.htm";
    w.desktop.dialogAnswers.push_back(target);
    // A copy rather than a reference, since the save changes the state it is compared with.
    const ArticleLocation modelBefore = w.s().CurrentModel;
    w.c().cmdSaveProblem0.Click();
    EXPECT_TRUE(w.desktop.boxes.empty());
    EXPECT_EQ(test::ReadFileBytes(target), "<!computer:> Model ID = BEATS; WG = 300; <!.>\r\n");
    EXPECT_EQ(test::ReadFileBytes(problemPath), problemBytes);
    // Unlike the save onto an existing file above, this one gives the displayed article the new
    // path, and the parameters are read from it: WG becomes 300.
    EXPECT_EQ(w.s().CurrentProblem.FullPath, target);
    EXPECT_EQ(w.s().CurrentProblem.FolderName, "second");
    EXPECT_EQ(w.s().CurrentProblem.FileName, "index.htm");
    EXPECT_EQ(w.s().CurrentModel.FullPath, modelBefore.FullPath);
    EXPECT_EQ(w.viewer.LastAddress(), "file://" + target);
    // The saved text has neither title nor heading. The caption matches the folder name with its
    // first letter raised.
    EXPECT_EQ(w.c().lblCurrentProblem0.Caption(), "Second");
    EXPECT_EQ(w.window->Params().par_ValueOf("WG"), "300");
}

TEST_F(EditCommandsTest, SaveAsInTheViewerHandsTheJobToTheViewer) {
    w.c().cmdEditOrView.Click();
    w.c().cmdSelectViewer.Click();
    w.desktop.boxes.clear();
    w.c().cmdSaveProblem0.Click();
    ASSERT_EQ(w.viewer.saves.size(), 1u);
    // The viewer is left to ask the user itself and gets the article's path as a mere proposal.
    // The desktop's own save dialog stays unused.
    EXPECT_FALSE(w.viewer.saves[0].noUserInterface);
    EXPECT_EQ(w.viewer.saves[0].proposedPath, problemPath);
    EXPECT_TRUE(w.desktop.dialogs.empty());
    EXPECT_EQ(w.s().EditState, "EDIT");
}

TEST_F(EditCommandsTest, AFailingWriteLeavesTheOldFileAndReportsIt) {
    struct Case { std::string target; std::string context; };
    const std::string folderTarget = w.folder.MakeFolder("a_folder");
    const std::string missingFolder = w.folder / "no/such/folder/index.htm";
    // Two ways for the write to fail: the target is itself a folder, or its parent folders do not
    // exist. The prompt must name the path in both.
    for (const Case& c : {Case{folderTarget, "when opening a file `" + folderTarget + "` in `write_f` module"},
                          Case{missingFolder, "when opening a file `" + missingFolder + "` in `write_f` module"}}) {
        w.c().mnuEditor.Click();
        Type("replacement");
        w.desktop.boxes.clear();
        w.desktop.dialogAnswers.push_back(c.target);
        w.c().cmdSaveProblem0.Click();
        // Exactly one box also means that the existing folder did not bring up the overwrite
        // question.
        ASSERT_EQ(w.desktop.boxes.size(), 1u) << c.target;
        const std::string& prompt = w.desktop.boxes[0].prompt;
        // A starts-with test: rfind at position 0 can match only at the front. The number that
        // follows is left open.
        EXPECT_EQ(prompt.rfind("EXCEPTION ", 0), 0u);
        EXPECT_NE(prompt.find("\r\n" + c.context + "\r\ncmdSaveProblem ... "), std::string::npos) << prompt;
        EXPECT_EQ(w.s().CurrentProblem.FullPath, problemPath);
        EXPECT_EQ(test::ReadFileBytes(problemPath), problemBytes);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folderTarget));
}

TEST_F(EditCommandsTest, SaveFromTextOntoAVanishedFolderKeepsTheTextAndReports) {
    w.c().cmdEditOrView.Click();
    Type("keep me");
    // Removed after typing, so the window has already loaded the article and the failure comes at
    // the write.
    std::filesystem::remove_all(w.s().CurrentProblem.FolderPath);
    w.c().cmdSaveSilently0.Click();
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    EXPECT_NE(w.desktop.boxes[0].prompt.find("in `write_f` module\r\nin cmdSaveSilently_Click"), std::string::npos);
    // The text exists nowhere else after a failed write, so showing the article again here would
    // lose it.
    EXPECT_EQ(w.c().txtProblemText.Text(), "keep me");
}

TEST_F(EditCommandsTest, SaveDialogFailureGainsItsOwnLine) {
    w.c().cmdEditOrView.Click();
    w.desktop.dialogFailure = AppError(20476, "Buffer too small");
    w.c().cmdSaveProblem0.Click();
    // The message grows from the inside out: number and description of the error, then the line
    // for the dialog step, then the line for the command.
    EXPECT_EQ(w.desktop.Prompts(), (std::vector<std::string>{
                  "EXCEPTION 20476\r\nBuffer too small\r\nexception when selecting the file to save ... \r\ncmdSaveProblem ... "}));
}

TEST_F(EditCommandsTest, ApplyParsesTheTextOnlyInTheTextView) {
    w.c().cmdEditOrView.Click();
    Type("<!computer:> WG = 555; added = 1; <!.>");
    w.c().cmdApply0.Click();
    EXPECT_EQ(w.window->Params().par_ValueOf("WG"), "555");
    EXPECT_EQ(w.window->Params().par_ValueOf("Model ID"), "BEATS");  // deleted from the text, kept in the table
    EXPECT_FALSE(w.c().cmdApply0.Enabled());
    // Apply feeds the table from the pane and leaves the file alone.
    EXPECT_EQ(test::ReadFileBytes(problemPath), problemBytes);

    Type("<!computer:> WG = 777; <!.>");
    // Set directly, so that Apply is clicked with fresh text in the pane but the browser as the
    // current view. WG then stays 555 instead of becoming 777, and the button is still disabled.
    w.s().ViewerState = "BROWSER";
    w.c().mnuApply.Click();
    EXPECT_EQ(w.window->Params().par_ValueOf("WG"), "555");
    EXPECT_FALSE(w.c().cmdApply0.Enabled());
    w.c().mnuApply.Click();  // disabled: nothing
}

TEST_F(EditCommandsTest, NothingToSaveWithoutALocation) {
    // As when no article could be loaded: no location, and no article whose
    // text the pane holds.
    w.s().CurrentProblem = ArticleLocation{};
    w.s().TextPaneArticle.clear();
    w.c().cmdEditOrView.Click();
    Type("text");
    // With no location, both ways of saving must end quietly: no dialog, no box and no write.
    w.c().cmdSaveSilently0.Click();
    w.c().cmdSaveProblem0.Click();
    EXPECT_TRUE(w.desktop.boxes.empty());
    EXPECT_TRUE(w.desktop.dialogs.empty());
    EXPECT_EQ(test::ReadFileBytes(problemPath), problemBytes);
    // The model is checked too, so text that went there in place of the problem would be noticed.
    EXPECT_EQ(test::ReadFileBytes(modelPath), modelBytes);
}

}  // namespace
}  // namespace vantrel
