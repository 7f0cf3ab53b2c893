// A save killed while it wrote an article in place is offered back when the
// article is opened, at start and later, and never thrown away unasked.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "app/app_state.h"
#include "params/interrupted_saves.h"
#include "params/parameter_table.h"
#include "platform/file_system.h"
#include "support/core_window.h"
#include "ui/main_window.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

int CopiesIn(const std::string& folder) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".vantrel-save-", 0) == 0) ++n;
    return n;
}

// Another program saves `bytes` over `path` and is killed with the new text
// written over the old, the old tail still after it.
void SaveKilledMidway(const std::string& path, const std::string& bytes) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            files::WriteFileAtomic(path, bytes, [](files::WriteStep step) {
                if (step == files::WriteStep::WrittenInPlace) raise(SIGKILL);
            });
        } catch (...) {
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST(InterruptedSaveOffer, TheArticleOpenedAtStartOffersTheTextItsSaveWasWriting) {
    struct Case {
        const char* answer;
        std::string wg;  // the value the table holds after start
        int copiesLeft;
    };
    for (const Case& c : {Case{"Restore", "222", 0}, Case{"Discard", "", 0}, Case{"Not Now", "", 1}}) {
        test::CoreWindow w;
        w.AddModel("beats", "Model ID = BEATS; WG = 100;");
        const std::string problem =
            w.AddProblem("beats", "first", "Model ID = BEATS; WG = 200; title = a long old title that is cut;");
        ASSERT_EQ(link(problem.c_str(), (w.folder.Path() + "/linked.htm").c_str()), 0);
        const std::string saved = test::Article("first", "Model ID = BEATS; WG = 222;");
        SaveKilledMidway(problem, saved);
        const std::string damaged = test::ReadFileBytes(problem);
        ASSERT_NE(damaged, saved);

        w.desktop.questionAnswers.push_back(c.answer);
        w.Start();
        ASSERT_EQ(w.desktop.questions.size(), 1u) << c.answer;
        EXPECT_EQ(w.desktop.questions[0].prompt,
                  "A save of " + problem + " was interrupted. Restore the text it was saving?");
        EXPECT_EQ(w.desktop.questions[0].buttons, (std::vector<std::string>{"Restore", "Discard", "Not Now"}));
        const std::string now = test::ReadFileBytes(problem);
        EXPECT_EQ(now, c.wg == "222" ? saved : damaged) << c.answer;
        EXPECT_EQ(test::ReadFileBytes(w.folder.Path() + "/linked.htm"), now) << c.answer;
        EXPECT_EQ(w.c().txtProblemText.Text(), now) << c.answer;
        if (!c.wg.empty()) {
            EXPECT_EQ(w.window->Params().par_ValueOf("WG"), c.wg) << c.answer;
        }
        EXPECT_EQ(CopiesIn(fs::path(problem).parent_path().string()), c.copiesLeft) << c.answer;

        // Kept for later, it is offered again when the article is opened.
        if (c.copiesLeft == 1) {
            w.desktop.questionAnswers.push_back("Restore");
            w.c().cmdToggleModelProblem.Click();  // the model
            w.c().cmdToggleModelProblem.Click();  // the problem again
            ASSERT_EQ(w.desktop.questions.size(), 2u);
            EXPECT_EQ(w.desktop.questions[1].prompt, w.desktop.questions[0].prompt);
            EXPECT_EQ(test::ReadFileBytes(problem), saved);
            EXPECT_EQ(w.c().txtProblemText.Text(), saved);
            EXPECT_EQ(CopiesIn(fs::path(problem).parent_path().string()), 0);
        }
    }
}

// What the next open says of an article whose save was interrupted when it
// cannot simply offer the text back.
TEST(InterruptedSaveOffer, ATornArticleIsToldAndANewerSaveIsNamedBeforeARestore) {
    const std::string newer = test::Article("first", "Model ID = BEATS; WG = 333;");
    for (const bool otherUser : {true, false}) {
        SCOPED_TRACE(otherUser ? "another user's save" : "saved again since");
        test::CoreWindow w;
        w.AddModel("beats", "Model ID = BEATS; WG = 100;");
        const std::string problem = w.AddProblem("beats", "first", "Model ID = BEATS; WG = 200;");
        ASSERT_EQ(link(problem.c_str(), (w.folder.Path() + "/linked.htm").c_str()), 0);
        if (otherUser) {
            // Marked torn by a save whose copy lies in that user's own folder.
            const std::string mark = "65534 CCCCCCCCCCCC";
            ASSERT_EQ(setxattr(problem.c_str(), "user.vantrel.save", mark.data(), mark.size(), 0), 0);
        } else {
            SaveKilledMidway(problem, test::Article("first", "Model ID = BEATS; WG = 222;"));
            files::WriteFileAtomic(problem, newer);
        }
        const std::string before = test::ReadFileBytes(problem);
        w.desktop.questionAnswers.push_back("Not Now");
        w.Start();
        if (otherUser) {
            EXPECT_TRUE(w.desktop.questions.empty());
            ASSERT_EQ(w.desktop.boxes.size(), 1u);
            EXPECT_EQ(w.desktop.boxes[0].prompt,
                      "A save of\r\n" + problem +
                          "\r\nwas interrupted, and Vantrel holds nothing of it to restore: the save was another "
                          "user's, or its copy is gone. The article may hold the start of the new text followed by "
                          "the end of the old one.\r\nCheck it before you work on it; the next complete save makes "
                          "it whole.");
        } else {
            ASSERT_EQ(w.desktop.questions.size(), 1u);
            EXPECT_EQ(w.desktop.questions[0].prompt, SavedSinceQuestion(problem));
            EXPECT_EQ(SavedSinceQuestion(problem),
                      "A save of " + problem +
                          " was interrupted, and the article has been saved again since. Restore the text the "
                          "interrupted save was writing over the newer text?");
            EXPECT_EQ(before, newer);
        }
        // Shown as it is, unchanged.
        EXPECT_EQ(test::ReadFileBytes(problem), before);
        EXPECT_EQ(w.c().txtProblemText.Text(), before);
    }
}

}  // namespace
}  // namespace vantrel
