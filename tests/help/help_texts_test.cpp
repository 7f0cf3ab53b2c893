/*
 * Checks what the help commands show, driving the core window through menu clicks and reading back
 * its controls and the recorded message boxes. Two of the commands put a file into the text pane,
 * one shows a file in a box, and the brief instructions are two fixed boxes. Files are written
 * into the test's folder before the window is created or started, and a missing file yields a
 * message in the place where its text would stand. The last test calls the file reader directly.
 */
#include <gtest/gtest.h>

#include "help/help_texts.h"
#include "support/core_window.h"

namespace vantrel {
namespace {

TEST(HelpTexts, TextPaneCommandsShowTheFilesInTheTextViewAndCannotBeSavedOverTheArticle) {
    test::CoreWindow w;
    w.AddModel("beats", "Model ID = BEATS;");
    w.AddProblem("beats", "first", "Model ID = BEATS;");
    // The lone byte E9 is not valid UTF-8, so the comparison below shows that the pane gets the
    // file's bytes unconverted. The escape ends at "t", which is no hex digit.
    std::string bytes("Readme \xE9t\xE9\r\nline 2\r\n");
    w.folder.Write("Readme/Readme.txt", bytes);
    // An empty file must give an empty pane, not the message for a missing file; the last check of
    // this test relies on it.
    w.folder.Write("Readme/HowToAddModelAndProblems.txt", "");
    w.Start();
    const std::string problem = w.s().CurrentProblem.FullPath;
    // Read before any help is shown, to compare with the file after the attempt to save.
    const std::string article = test::ReadFileBytes(problem);
    // Shown over the enlarged graphs: the help takes the article pane's place.
    w.c().cmdSnapTab0.Click();
    ASSERT_TRUE(w.c().SSTab1.Visible());
    w.c().mnuReadme.Click();
    EXPECT_EQ(w.c().txtProblemText.Text(), bytes);
    EXPECT_TRUE(w.c().txtProblemText.Visible());
    EXPECT_FALSE(w.viewer.Visible());
    EXPECT_FALSE(w.c().SSTab1.Visible());
    EXPECT_EQ(w.c().cmdSnapTab0.Caption(), "Display Enlarged");
    EXPECT_EQ(w.c().lblState.Caption(), "  Source: PROBLEM  View/Edit: VIEW  Viewer: TEXT  Visible: YES");
    // Setting the text counts as a change, but Save From Text has no article
    // to write it to: the help never replaces the article shown before.
    EXPECT_TRUE(w.c().cmdApply0.Enabled());
    EXPECT_FALSE(w.c().cmdSaveSilently0.Enabled());
    EXPECT_FALSE(w.c().mnuSaveFromText.Enabled());
    // Switches the pane from VIEW to editing, so that the typed text is a real edit and Save has
    // to stay disabled even then.
    w.c().cmdEditOrView.Click();
    w.c().txtProblemText.SetText(bytes + "typed");
    EXPECT_FALSE(w.c().cmdSaveSilently0.Enabled());
    // Clicked although disabled: the article on disk must keep its bytes.
    w.c().cmdSaveSilently0.Click();
    EXPECT_EQ(test::ReadFileBytes(problem), article);
    w.c().mnuAddModelAProblems.Click();
    EXPECT_EQ(w.c().txtProblemText.Text(), "");
}

TEST(HelpTexts, MissingFilesAreNamedInTheirPlace) {
    test::CoreWindow w;
    w.Create();
    const std::string base = w.ProgramFolder() + "/Readme/";
    w.c().mnuReadme.Click();
    EXPECT_EQ(w.c().txtProblemText.Text(), "file \r\n" + base + "Readme.txt\r\ndoes not exist ... ");
    w.c().mnuAddModelAProblems.Click();
    EXPECT_EQ(w.c().txtProblemText.Text(),
              "file \r\n" + base + "HowToAddModelAndProblems.txt\r\ndoes not exist ... ");
    w.c().mnuHowToEditProblem.Click();
    // This command reports in a box, not in the pane. The list holds one prompt, which also shows
    // that the two commands before it opened none.
    EXPECT_EQ(w.desktop.Prompts(),
              (std::vector<std::string>{"file \r\n" + base + "problem_file_format.txt\r\ndoes not exist ... "}));
}

TEST(HelpTexts, HowToEditArticleShowsTheFileInABox) {
    test::CoreWindow w;
    // Angle brackets and punctuation must reach the box as they are, not be taken for markup.
    w.folder.Write("Readme/problem_file_format.txt", "<!computer:> name = value, units; <!.>");
    w.Create();
    w.c().mnuHowToEditProblem.Click();
    EXPECT_EQ(w.desktop.Prompts(), (std::vector<std::string>{"<!computer:> name = value, units; <!.>"}));
}

TEST(HelpTexts, BriefInstructionsShowTwoBoxesWordForWord) {
    test::CoreWindow w;
    w.Create();
    w.c().mnuBriefInstruction.Click();
    // Stops the test before the indexing below if there are fewer than two boxes.
    ASSERT_EQ(w.desktop.boxes.size(), 2u);
    // Compared character for character, including spelling and the blanks before line breaks.
    EXPECT_EQ(w.desktop.boxes[0].prompt,
              "for each \"Model\", you can run, edit, or create a new Problem to research ..\r\n"
              "\"edit\" means that you display loaded problem and edit text and parameters there ... \r\n"
              "to test edited problem before saving, click button \"Apply Problem\" and \"Run\" it ... \r\n"
              "if you create a new Problem, you can edit currently loaded and then save it with different name ... \r\n"
              "you can vary intial and other parameters for each problem ... \r\n"
              "\r\n"
              "it is recommended to make estimations before you vary, for you will know \r\n"
              "what you order computer to do, and to fit graphs and numerical schema limitations nicely ... ");
    EXPECT_EQ(w.desktop.boxes[1].prompt, "To work fast use Shortcut Keys: Select Model, Select Problem ");
}

TEST(HelpTexts, ReadErrorsBecomeText) {
    test::TempFolder t;
    // A folder named like the file exists but is no plain file: it "does not exist".
    t.MakeFolder("Readme.txt");
    EXPECT_EQ(read_help_f(t / "Readme.txt"), "file \r\n" + (t / "Readme.txt") + "\r\ndoes not exist ... ");
}

}  // namespace
}  // namespace vantrel
