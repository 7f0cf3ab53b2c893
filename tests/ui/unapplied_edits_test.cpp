// An edit of the article's parameters that is not applied is never run
// silently with the old values: Run asks, and an edit in the page view counts
// as an edit as one in the text pane does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/model_context.h"
#include "models/model_registry.h"
#include "params/parameter_table.h"
#include "support/core_window.h"
#include "ui/main_window.h"

namespace vantrel {
namespace {

const std::string crlf = "\r\n";

// Gives each case its own window with a problem loaded. The model says WG = 100 and the problem WG
// = 200, so a value read by a run tells which text it came from. The constructor's lambda keeps a
// pointer to this object, so a Window must not be copied or moved.
struct Window {
    test::CoreWindow w;
    std::string problemPath;
    std::vector<std::string> read;  // WG as each run read it

    Window() {
        w.AddModel("beats", "Model ID = STEPS; WG = 100;");
        problemPath = w.AddProblem("beats", "first", "Model ID = STEPS; WG = 200; WB = 210, Hz;");
        w.Start();
        // Stands in for a real model: each run adds the WG it sees to read, so the size of read is
        // the number of runs and its entries are their values. It returns at once, so a test can
        // look at read straight after clicking Run.
        w.window->Models().Add("STEPS", [this](ModelContext& c) { read.push_back(c.params.par_ValueOf("WG")); });
    }
    MainControls& c() { return w.c(); }
    // Edit, and a value typed into the text pane.
    void TypeInText(const std::string& block) {
        // Editing has to be switched on first, since the article opens in View.
        c().cmdEditOrView.Click();
        c().txtProblemText.SetUserText(test::Article("first", block), false);
    }
    // Edit, In Browser, and the page edited there.
    void EditPage(const std::string& block) {
        c().cmdEditOrView.Click();
        c().cmdSelectViewer.Click();
        // Confirms that the page is in front before it is edited; otherwise a test could pass or
        // fail for an edit made in the wrong view.
        EXPECT_EQ(w.s().ViewerState, "BROWSER");
        w.viewer.EditPage(test::Article("first", block));
    }
};

TEST(UnappliedEdits, RunAsksNamingTheArticleAndTheValuesThatDifferAndEachAnswerDoesWhatItSays) {
    struct Case {
        const char* answer;
        std::vector<std::string> read;  // by the run, and by a second Run after it
        const char* tableWG;
        bool applyEnabled;
        std::size_t questionsAfterSecondRun;
    };
    // For Apply and Run, the first run reads 250 and the second finds nothing unapplied, so it
    // reads 250 again with still one question. For Run Without Them both runs read 200 and Apply
    // stays enabled. For Cancel there is no run, and the second click brings question two.
    for (const Case& k : {Case{"Apply and Run", {"250", "250"}, "250", false, 1},
                          // Not asked again about the same edit.
                          Case{"Run Without Them", {"200", "200"}, "200", true, 1},
                          // Cancel leaves everything; the next Run asks again.
                          Case{"Cancel", {}, "200", true, 2}}) {
        SCOPED_TRACE(k.answer);
        Window t;
        // Covers three kinds of difference: WG has a new value, WB keeps 210 but changes its unit
        // from Hz to kHz, and more is a parameter the run does not know. The unchanged Model ID
        // must not appear in the question.
        t.TypeInText("Model ID = STEPS; WG = 250; WB = 210, kHz; more = 1;");
        t.w.desktop.questionAnswers.push_back(k.answer);
        // Kept from before the click, to show that a cancelled run leaves the status line as it
        // was.
        const std::string status = t.c().lblRunStatus.Caption();
        t.c().cmdRun0.Click();
        ASSERT_EQ(t.w.desktop.questions.size(), 1u);
        EXPECT_EQ(t.w.desktop.questions[0].prompt,
                  "The article" + crlf + t.problemPath + crlf +
                      "has edits in the text pane that are not applied; the run would not see them:" + crlf +
                      "WG = 250 (the run would read 200)" + crlf + "WB = 210, kHz (the run would read 210, Hz)" +
                      crlf + "more = 1 (the run has no such parameter)");
        EXPECT_EQ(t.w.desktop.questions[0].buttons,
                  (std::vector<std::string>{"Apply and Run", "Run Without Them", "Cancel"}));
        EXPECT_EQ(t.w.window->Params().par_ValueOf("WG"), k.tableWG);
        EXPECT_EQ(t.c().cmdApply0.Enabled(), k.applyEnabled);
        if (std::string(k.answer) == "Cancel") {
            EXPECT_TRUE(t.read.empty());
            EXPECT_EQ(t.c().lblRunStatus.Caption(), status);
            EXPECT_EQ(t.w.s().EditState, "EDIT");
        }
        // Queued for the second Run in case it asks. A question that should not appear would then
        // be cancelled, and the missing entry in read as well as the count of questions would show
        // it.
        t.w.desktop.questionAnswers.push_back("Cancel");
        t.c().cmdRun0.Click();
        EXPECT_EQ(t.read, k.read);
        EXPECT_EQ(t.w.desktop.questions.size(), k.questionsAfterSecondRun);
    }
}

TEST(UnappliedEdits, AnEditThatChangesNoValueOrAnAppliedOneRunsWithoutAQuestion) {
    struct Case {
        const char* name;
        const char* block;
        bool apply;
    };
    for (const Case& k : {Case{"prose only", "Model ID = STEPS; WG = 200; WB = 210, Hz;", false},
                          Case{"applied", "Model ID = STEPS; WG = 260; WB = 210, Hz;", true}}) {
        Window t;
        t.TypeInText(k.block);
        // The added prose makes the text differ from the file in both cases, so the first case
        // proves that Run compares parameter values and not the whole text. In the second case the
        // prose is there before Apply is clicked.
        t.c().txtProblemText.SetUserText(t.c().txtProblemText.Text() + " more prose", false);
        if (k.apply) t.c().cmdApply0.Click();
        t.c().cmdRun0.Click();
        EXPECT_TRUE(t.w.desktop.questions.empty()) << k.name;
        ASSERT_EQ(t.read.size(), 1u) << k.name;
        // The prose edit leaves the problem's 200 in use, while the applied block gives 260.
        EXPECT_EQ(t.read[0], k.apply ? "260" : "200") << k.name;
    }
}

TEST(UnappliedEdits, AnEditInThePageViewEnablesSaveAsAndApplyAndApplyReadsThePage) {
    Window t;
    t.c().cmdEditOrView.Click();
    t.c().cmdSelectViewer.Click();
    // Changing the view must not count as an edit, so Apply is still disabled here.
    EXPECT_FALSE(t.c().cmdApply0.Enabled());
    t.w.viewer.EditPage(test::Article("first", "Model ID = STEPS; WG = 270;"));
    EXPECT_TRUE(t.c().cmdApply0.Enabled());
    EXPECT_TRUE(t.c().cmdSaveProblem0.Enabled());
    EXPECT_TRUE(t.c().mnuSaveAs.Enabled());
    // Save From Text writes the text pane, which holds no edit.
    EXPECT_FALSE(t.c().cmdSaveSilently0.Enabled());
    t.c().mnuApply.Click();
    // The text pane still holds WG = 200, so 270 can have come from the page alone.
    EXPECT_EQ(t.w.window->Params().par_ValueOf("WG"), "270");
    EXPECT_FALSE(t.c().cmdApply0.Enabled());
    t.c().cmdRun0.Click();
    EXPECT_TRUE(t.w.desktop.questions.empty()) << "applied";
    EXPECT_EQ(t.read, std::vector<std::string>{"270"});

    // In View the page cannot be edited: nothing is enabled by it.
    Window v;
    // The click on cmdEditOrView is left out on purpose, so the page is shown in View.
    v.c().cmdSelectViewer.Click();
    v.w.viewer.EditPage(test::Article("first", "Model ID = STEPS; WG = 280;"));
    EXPECT_FALSE(v.c().cmdApply0.Enabled());
}

TEST(UnappliedEdits, APageViewEditIsAskedAboutAtRunAlsoAfterSaveAs) {
    for (const char* answer : {"Apply and Run", "Run Without Them", "Cancel"}) {
        SCOPED_TRACE(answer);
        Window t;
        // The block leaves out WB, which the problem sets to 210, Hz. The question below lists WG
        // alone, so a parameter missing from the edit is not reported as a difference.
        t.EditPage("Model ID = STEPS; WG = 290;");
        // Saving does not apply: the file now has the edit, but the parameter table still has 200,
        // so Run must ask all the same.
        t.c().cmdSaveProblem0.Click();  // the viewer's own Save As
        ASSERT_EQ(t.w.viewer.saves.size(), 1u);
        t.w.desktop.questionAnswers.push_back(answer);
        t.c().cmdRun0.Click();
        ASSERT_EQ(t.w.desktop.questions.size(), 1u);
        EXPECT_EQ(t.w.desktop.questions[0].prompt,
                  "The article" + crlf + t.problemPath + crlf +
                      "has edits in the page view that are not applied; the run would not see them:" + crlf +
                      "WG = 290 (the run would read 200)");
        const std::string a = answer;
        // Cancel leaves read empty; the other answers give one run, with 290 if applied and 200 if
        // not.
        EXPECT_EQ(t.read, a == "Cancel" ? std::vector<std::string>{}
                                        : std::vector<std::string>{a == "Apply and Run" ? "290" : "200"});
    }
}

TEST(UnappliedEdits, TheUnsavedEditsQuestionCoversAPageViewEdit) {
    struct Case {
        const char* answer;
        bool wentOn;
        std::size_t saves;
    };
    for (const Case& k : {Case{"Cancel", false, 0}, Case{"Discard", true, 0}, Case{"Save", true, 1}}) {
        SCOPED_TRACE(k.answer);
        Window t;
        t.EditPage("Model ID = STEPS; WG = 300;");
        t.w.desktop.questionAnswers.push_back(k.answer);
        t.c().cmdToggleModelProblem.Click();
        ASSERT_EQ(t.w.desktop.questions.size(), 1u);
        EXPECT_EQ(t.w.desktop.questions[0].prompt,
                  "The article" + crlf + t.problemPath + crlf + "has changes in the page view that are not saved.");
        EXPECT_EQ(t.w.desktop.questions[0].buttons, (std::vector<std::string>{"Save", "Discard", "Cancel"}));
        EXPECT_EQ(t.w.s().SourceState == "MODEL", k.wentOn);
        // Has to stop the test on a wrong count, because saves[0] is read next.
        ASSERT_EQ(t.w.viewer.saves.size(), k.saves);
        if (k.saves) {
            // The answer Save writes to the article's own path without showing a dialog, unlike
            // the Save As button.
            EXPECT_TRUE(t.w.viewer.saves[0].noUserInterface);
            EXPECT_EQ(t.w.viewer.saves[0].proposedPath, t.problemPath);
        }
    }
    // Saved through Save As, nothing is asked.
    Window s;
    s.EditPage("Model ID = STEPS; WG = 310;");
    s.c().cmdSaveProblem0.Click();
    // Leaving the article asks about unsaved edits, and Save As has settled that, although the
    // same edit is still not applied.
    s.c().cmdToggleModelProblem.Click();
    EXPECT_TRUE(s.w.desktop.questions.empty());
    EXPECT_EQ(s.w.s().SourceState, "MODEL");
}

}  // namespace
}  // namespace vantrel
