/*
 * Drives the main window through its controls to check how the article pane switches between model
 * and problem, between text and browser view, and between viewing and editing. The window tests
 * write articles to disk, start the window with a scripted desktop, click, and then compare state
 * words, enabled controls, shown text or message boxes. The last test calls read_f directly,
 * without a window.
 */
#include <gtest/gtest.h>

#include "params/parameter_table.h"
#include "support/core_window.h"
#include "ui/article_pane.h"

namespace vantrel {
namespace {

class ArticlePaneTest : public ::testing::Test {
protected:
    void StartWith(const std::string& problemBlock) {
        // A problem may set WG as well, so its value tells which article was parsed last.
        w.AddModel("beats", "Model ID = BEATS; WG = 100; shared = model;");
        if (!problemBlock.empty()) w.AddProblem("beats", "first", problemBlock);
        w.Start();
    }
    // Run, Save As, Save From Text, Apply, menu Save From Text, menu Save As.
    std::vector<bool> Enabled() {
        return {w.c().cmdRun0.Enabled(),       w.c().cmdSaveProblem0.Enabled(),
                w.c().cmdSaveSilently0.Enabled(), w.c().cmdApply0.Enabled(),
                w.c().mnuSaveFromText.Enabled(), w.c().mnuSaveAs.Enabled()};
    }
    ArticlePane& pane() { return w.window->Article(); }
    test::CoreWindow w;
};

TEST_F(ArticlePaneTest, DisplayGoesBackAndForthParsingEachArticleAnew) {
    StartWith("Model ID = BEATS; WG = 200; only_problem = 1;");
    // Before any edit, Run is the only one of the six available.
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, false, false, false, false, false}));

    w.c().cmdToggleModelProblem.Click();  // the model, in the viewer
    EXPECT_EQ(w.c().lblState.Caption(), "  Source: MODEL  View/Edit: VIEW  Viewer: BROWSER  Visible: YES");
    EXPECT_EQ(w.viewer.LastAddress(), "file://" + w.s().CurrentModel.FullPath);
    EXPECT_EQ(w.window->Params().par_ValueOf("WG"), "100");
    EXPECT_EQ(w.window->Params().par_ValueOf("only_problem"), "1");  // overlay: names only the problem sets stay
    EXPECT_FALSE(w.c().cmdRun0.Enabled());
    // The button stands level with the label of the article it would show next, hence the
    // problem's label while the model is shown.
    EXPECT_EQ(w.c().cmdToggleModelProblem.Top(), w.c().lblCurrentProblem0.Top());

    w.c().cmdToggleModelProblem.Click();  // the problem again
    // Parsing the problem again puts its 200 over the model's 100.
    EXPECT_EQ(w.window->Params().par_ValueOf("WG"), "200");
    EXPECT_TRUE(w.c().cmdRun0.Enabled());
    EXPECT_EQ(w.c().cmdToggleModelProblem.Top(), w.c().lblCurrentModel0.Top());
    EXPECT_EQ(w.c().txtProblemText.Text(), test::ReadFileBytes(w.s().CurrentProblem.FullPath));
    EXPECT_EQ(w.viewer.LastDesignMode(), "Off");
}

TEST_F(ArticlePaneTest, ProblemWithoutParameterBlockIsShownAsTextWithTheRemark) {
    // One page without the parameter markers and one empty file; for the empty one the text box
    // holds just the line break and the remark.
    for (std::string content : {std::string("<html><body>No block here.</body></html>"), std::string()}) {
        test::CoreWindow fresh;
        fresh.AddModel("beats", "Model ID = BEATS;");
        // Written directly, so that the article really lacks a parameter block.
        fresh.folder.Write("Models/beats/Problems/first/index.htm", content);
        fresh.Start();
        EXPECT_EQ(fresh.c().txtProblemText.Text(), content + "\r\nexception when reading source");
        EXPECT_EQ(fresh.s().ViewerState, "TEXT");
        EXPECT_TRUE(fresh.c().txtProblemText.Visible());
        EXPECT_FALSE(fresh.viewer.Visible());
        EXPECT_FALSE(fresh.c().cmdRun0.Enabled());
        EXPECT_FALSE(fresh.c().cmdSaveProblem0.Enabled());
        EXPECT_FALSE(fresh.c().cmdApply0.Enabled());
        EXPECT_EQ(fresh.c().lblState.Caption(), "  Source: PROBLEM  View/Edit: VIEW  Viewer: TEXT  Visible: YES");
    }
}

TEST(ArticlePane, BlankOrMissingModelIdDisablesRun) {
    struct Case { const char* modelBlock; const char* problemBlock; bool run; };
    // In the first case the problem's blank ID overrides the model's BEATS: the part before the
    // comma is empty, and what follows it is only units. In the second neither article names a
    // model. In the third the problem's ID is enough without one in the model, and any text that
    // is not blank will do.
    for (Case c : {Case{"Model ID = BEATS;", "Model ID =   , none; title = x;", false},
                   {"title = m;", "title = x;", false},
                   {"title = m;", "Model ID = anything;", true}}) {
        test::CoreWindow w;
        w.AddModel("beats", c.modelBlock);
        w.AddProblem("beats", "first", c.problemBlock);
        w.Start();
        EXPECT_EQ(w.c().cmdRun0.Enabled(), c.run) << c.problemBlock;
        EXPECT_EQ(w.s().ViewerState, "BROWSER");
        EXPECT_TRUE(w.desktop.boxes.empty());
    }
}

TEST_F(ArticlePaneTest, EditThenInBrowserWarnsOnceAndSwitchesDesignModeOn) {
    StartWith("Model ID = BEATS;");
    w.c().cmdEditOrView.Click();
    // Edit from the viewer lands in the text view without a warning.
    EXPECT_TRUE(w.desktop.boxes.empty());
    EXPECT_EQ(w.s().ViewerState, "TEXT");
    EXPECT_EQ(w.s().EditState, "EDIT");
    EXPECT_FALSE(w.c().txtProblemText.Locked());
    EXPECT_EQ(w.viewer.LastDesignMode(), "On");
    EXPECT_EQ(w.c().cmdEditOrView.Caption(), "View");
    // Saving under a new name needs no change to the text, while Save From Text and Apply wait for
    // one.
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, false, false, false, true}));

    w.c().cmdSelectViewer.Click();
    // The whole list is compared, so the earlier Edit click must have added no box and this click
    // exactly one.
    ASSERT_EQ(w.desktop.Prompts(), (std::vector<std::string>{
                  "Be careful. The article viewer's page editor\r\ncan change low level text unexpectably ... "}));
    EXPECT_TRUE(w.viewer.Visible());
    EXPECT_EQ(w.c().cmdSelectViewer.Caption(), "In Text");
}

TEST_F(ArticlePaneTest, InBrowserInViewModeShowsNoWarning) {
    StartWith("Model ID = BEATS;");
    w.c().mnuText.Click();
    EXPECT_EQ(w.s().ViewerState, "TEXT");
    w.c().mnuBrowser.Click();
    EXPECT_EQ(w.s().ViewerState, "BROWSER");
    EXPECT_TRUE(w.desktop.boxes.empty());
}

TEST_F(ArticlePaneTest, EnabledStatesAfterTypingViewAndApply) {
    StartWith("Model ID = BEATS;");
    w.c().mnuEditor.Click();
    EXPECT_EQ(w.s().EditState, "EDIT");
    w.c().txtProblemText.SetText(w.c().txtProblemText.Text() + "x");  // a keystroke
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, true, true, true, true}));
    w.c().cmdApply0.Click();
    EXPECT_FALSE(w.c().cmdApply0.Enabled());
    w.c().mnuUser.Click();  // View
    EXPECT_EQ(w.s().EditState, "VIEW");
    EXPECT_TRUE(w.c().txtProblemText.Locked());
    // Back in View only Run stays on, although text was typed before.
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, false, false, false, false, false}));
}

TEST_F(ArticlePaneTest, EditSwitchFailureIsReportedAndKeepsWhatChanged) {
    StartWith("Model ID = BEATS;");
    // Set after the start, so that only the design mode switch made by the click can fail.
    w.viewer.designModeFailure = AppError(91, "Object variable not set");
    w.c().cmdEditOrView.Click();
    ASSERT_EQ(w.desktop.Prompts(),
              (std::vector<std::string>{"EXCEPTION 91\r\nObject variable not set\r\nin cmdEditorView_Click"}));
    // Nothing is rolled back here: the edit state and the unlocked text box stay although the
    // viewer refused.
    EXPECT_EQ(w.s().EditState, "EDIT");
    EXPECT_FALSE(w.c().txtProblemText.Locked());
}

TEST_F(ArticlePaneTest, DisplayOfAVanishedArticleIsReportedAndNothingIsLost) {
    StartWith("Model ID = BEATS;");
    const std::string shown = w.c().txtProblemText.Text();
    std::string modelPath = w.s().CurrentModel.FullPath;
    std::remove(modelPath.c_str());
    w.c().cmdToggleModelProblem.Click();
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    // rfind from position 0 tests for a prefix; the wording between this and the path is left
    // open.
    EXPECT_EQ(w.desktop.boxes[0].prompt.rfind("EXCEPTION 53\r\n", 0), 0u) << w.desktop.boxes[0].prompt;
    EXPECT_NE(w.desktop.boxes[0].prompt.find("\r\nerror opening file `" + modelPath + "`\r\nin cmdToggleModelProblem"),
              std::string::npos)
        << w.desktop.boxes[0].prompt;
    EXPECT_EQ(w.s().SourceState, "PROBLEM");
    EXPECT_EQ(w.c().txtProblemText.Text(), shown);
    // Putting the old article back must not count as an edit, or saving would be offered for
    // unchanged text.
    EXPECT_FALSE(w.c().cmdSaveSilently0.Enabled());
    EXPECT_FALSE(w.c().mnuSaveFromText.Enabled());
}

TEST(ReadF, ReadsBytesWholeAndNamesThePathOnFailure) {
    test::TempFolder t;
    // The explicit length keeps the zero byte and what follows it; from the literal alone the
    // string would end after 4 bytes.
    std::string bytes("a\r\nb\0c\xE9\n", 8);
    EXPECT_EQ(read_f(t.Write("x.htm", bytes)), bytes);
    EXPECT_EQ(read_f(t.Write("empty.htm", "")), "");
    try {
        read_f(t / "missing.htm");
        // Reached only if read_f returned instead of throwing.
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), err::kFileNotFound);
        EXPECT_NE(e.Description().find("\r\nerror opening file `" + (t / "missing.htm") + "`"), std::string::npos);
    }
    try {
        read_f(t.Path());  // a folder opens but cannot be read
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_NE(e.Description().find("\r\n error reading file `" + t.Path() + "`"), std::string::npos)
            << e.Description();
    }
}

}  // namespace
}  // namespace vantrel
