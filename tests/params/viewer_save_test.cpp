// Save As in the viewer: the dialog names the article whose page the viewer
// holds, and writing over it asks the same question as a save from the text
// pane when the file changed elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "support/core_window.h"

namespace vantrel {
namespace {

class ViewerSaveAsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        modelPath = w.AddModel("beats", "Model ID = BEATS; WG = 100;");
        problemPath = w.AddProblem("beats", "first", "Model ID = BEATS; WG = 200;");
        w.Start();
        problemBytes = test::ReadFileBytes(problemPath);
        // Edit, then the page view: Save As saves from the viewer.
        w.c().cmdEditOrView.Click();
        w.c().cmdSelectViewer.Click();
        w.desktop.boxes.clear();
        ASSERT_EQ(w.s().ViewerState, "BROWSER");
        ASSERT_EQ(w.viewer.ShownArticle(), problemPath);
    }
    std::string ChangedElsewhere(const std::string& path) const {
        return "The file\r\n" + path + "\r\nwas changed elsewhere after Vantrel read it.\r\n" +
               "Overwrite those changes with the text shown here?";
    }
    test::CoreWindow w;
    std::string modelPath, problemPath, problemBytes;
};

TEST_F(ViewerSaveAsCommand, WritingOverAnArticleChangedElsewhereAsksFirst) {
    struct Case {
        const char* name;
        bool changed;
        std::vector<std::string> answers;
        bool written;
    };
    const Case cases[] = {
        {"unchanged", false, {}, true},
        {"changed, cancelled", true, {"Cancel"}, false},
        {"changed, overwritten", true, {"Overwrite"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page was made of the bytes the program read; another program
        // may have saved the article since.
        w.viewer.pageRead = problemBytes;
        w.viewer.checked.clear();
        w.viewer.written.clear();
        w.desktop.questions.clear();
        if (c.changed) w.folder.Write("Models/beats/Problems/first/index.htm", "saved by another program");
        for (const std::string& a : c.answers) w.desktop.questionAnswers.push_back(a);
        w.c().cmdSaveProblem0.Click();
        EXPECT_EQ(w.viewer.checked, std::vector<std::string>{problemPath});
        EXPECT_EQ(w.viewer.written, c.written ? std::vector<std::string>{problemPath} : std::vector<std::string>{});
        ASSERT_EQ(w.desktop.questions.size(), c.answers.size());
        if (!c.answers.empty()) {
            EXPECT_EQ(w.desktop.questions[0].prompt, ChangedElsewhere(problemPath));
            EXPECT_EQ(w.desktop.questions[0].buttons, (std::vector<std::string>{"Overwrite", "Cancel"}));
        }
        EXPECT_TRUE(w.desktop.boxes.empty());
        w.folder.Write("Models/beats/Problems/first/index.htm", problemBytes);
    }
}

// Save As clicked while a Display toggle is still parsing: the state words
// still name the problem, the viewer already holds the model's page. The
// dialog proposes the model, whose page it is.
TEST_F(ViewerSaveAsCommand, SaveAsDuringADisplayProposesTheArticleWhosePageTheViewerHolds) {
    bool clicked = false;
    w.desktop.onEveryYield = [&](long) {
        if (clicked || w.viewer.ShownArticle() != modelPath) return;
        clicked = true;
        EXPECT_EQ(w.s().SourceState, "PROBLEM");
        w.c().cmdSaveProblem0.Click();
    };
    w.c().cmdToggleModelProblem.Click();
    ASSERT_TRUE(clicked);
    ASSERT_EQ(w.viewer.saves.size(), 1u);
    EXPECT_EQ(w.viewer.saves[0].proposedPath, modelPath);
    EXPECT_EQ(test::ReadFileBytes(problemPath), problemBytes);
}

TEST_F(ViewerSaveAsCommand, APageThatIsNeitherArticleIsNotSaved) {
    w.viewer.Navigate("file://" + w.folder.Write("elsewhere.htm", "<p>x</p>"), Viewer::kNavigateFlags);
    w.c().cmdSaveProblem0.Click();
    EXPECT_TRUE(w.viewer.saves.empty());
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    EXPECT_NE(w.desktop.boxes[0].prompt.find("The viewer does not show the article\r\n" + problemPath +
                                             "\r\nbut another page, so nothing was saved."),
              std::string::npos)
        << w.desktop.boxes[0].prompt;
}

}  // namespace
}  // namespace vantrel
