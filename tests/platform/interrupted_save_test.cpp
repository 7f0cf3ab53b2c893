// An article with a second hard link is saved in place. A save killed at any
// step of that leaves the old text whole, the new text whole, or a recovery
// copy beside the article that gives the new text back; the copy goes only
// when it is no longer needed or the user says so.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/file_system.h"
#include "support/other_user.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Hidden(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".vantrel-", 0) == 0)
            names.push_back(entry.path().filename().string());
    return names;
}

// Saves `bytes` over `path` in a child process that kills itself when the
// writer reaches `step`; true when it died there.
bool SaveKilledAt(const std::string& path, const std::string& bytes, files::WriteStep step) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        try {
            files::WriteFileAtomic(path, bytes, [step](files::WriteStep now) {
                if (now == step) raise(SIGKILL);
            });
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

const std::string kOld = "<html>the old text, which is longer than the new one: " + std::string(3000, 'o') + "</html>\r\n";
const std::string kNew = "<html>the new text " + std::string(1000, 'n') + "</html>\r\n";

TEST(InterruptedSave, AKillAtEveryStepLeavesAWholeTextOrACopyThatRestoresIt) {
    using files::WriteStep;
    struct Case {
        WriteStep step;
        const char* what;
        std::string article;  // as the kill leaves it
        bool offered;         // a copy with the new text is offered
    };
    const std::string half = kNew.substr(0, kNew.size() / 2) + kOld.substr(kNew.size() / 2);
    const std::string newThenOldTail = kNew + kOld.substr(kNew.size());
    for (const Case& c : {
             Case{WriteStep::RecoveryWritten, "copy written", kOld, true},
             Case{WriteStep::RecoverySynced, "copy synced", kOld, true},
             Case{WriteStep::HalfWrittenInPlace, "half written in place", half, true},
             Case{WriteStep::WrittenInPlace, "written, old tail left", newThenOldTail, true},
             Case{WriteStep::Truncated, "truncated", kNew, false},
             Case{WriteStep::Synced, "synced", kNew, false},
             Case{WriteStep::RecoveryRemoved, "done", kNew, false},
         }) {
        test::TempFolder folder;
        const std::string path = folder.Write("index.htm", kOld);
        ASSERT_EQ(link(path.c_str(), (folder / "copy.htm").c_str()), 0);

        ASSERT_TRUE(SaveKilledAt(path, kNew, c.step)) << c.what;
        EXPECT_EQ(test::ReadFileBytes(path), c.article) << c.what;

        const std::vector<files::InterruptedSave> saves = files::FindInterruptedSaves(path);
        ASSERT_EQ(saves.size(), c.offered ? 1u : 0u) << c.what;
        if (c.offered) {
            EXPECT_EQ(saves[0].bytes, kNew) << c.what;
            EXPECT_EQ(saves[0].article, path) << c.what;
            // Asked again, the copy is still there: nothing went unasked.
            ASSERT_EQ(files::FindInterruptedSaves(path).size(), 1u) << c.what;
            files::RestoreInterruptedSave(saves[0]);
        }
        EXPECT_EQ(test::ReadFileBytes(path), kNew) << c.what;
        EXPECT_EQ(test::ReadFileBytes(folder / "copy.htm"), kNew) << c.what;
        EXPECT_EQ(fs::hard_link_count(path), 2u) << c.what;
        EXPECT_EQ(Hidden(folder.Path()), std::vector<std::string>{}) << c.what;
        EXPECT_EQ(files::FindInterruptedSaves(path).size(), 0u) << c.what;
    }
}

// A copy is found through the link the user opens, is the user's own, and
// one that a save still running holds is left alone.
TEST(InterruptedSave, ACopyIsFoundThroughALinkAndOnlyForItsOwnArticle) {
    test::TempFolder folder;
    const std::string path = folder.Write("store/index.htm", kOld);
    const std::string other = folder.Write("store/other.htm", kOld);
    ASSERT_EQ(link(path.c_str(), (folder / "store/copy.htm").c_str()), 0);
    ASSERT_EQ(symlink((folder / "store/index.htm").c_str(), (folder / "shown.htm").c_str()), 0);
    ASSERT_TRUE(SaveKilledAt(folder / "shown.htm", kNew, files::WriteStep::WrittenInPlace));

    EXPECT_EQ(files::FindInterruptedSaves(other).size(), 0u);
    const std::vector<files::InterruptedSave> saves = files::FindInterruptedSaves(folder / "shown.htm");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].article, path);
    files::DiscardInterruptedSave(saves[0]);
    EXPECT_EQ(test::ReadFileBytes(path), kNew + kOld.substr(kNew.size()));
    EXPECT_EQ(Hidden(folder / "store"), std::vector<std::string>{});
}

// An article of another user's folder, saved by a user who is not root: the
// copy is theirs and restores.
TEST(InterruptedSave, AUserWhoIsNotRootGetsTheirTextBack) {
    test::TempFolder folder;
    const std::string path = folder.Write("index.htm", kOld);
    ASSERT_EQ(link(path.c_str(), (folder / "copy.htm").c_str()), 0);
    if (test::RunningAsRoot()) {
        ASSERT_EQ(chown(folder.Path().c_str(), test::kOtherUser, test::kOtherUser), 0);
        ASSERT_EQ(chown(path.c_str(), test::kOtherUser, test::kOtherUser), 0);
    }
    EXPECT_EQ(test::AsOtherUser([&] {
                  if (!SaveKilledAt(path, kNew, files::WriteStep::HalfWrittenInPlace)) return std::string("no kill");
                  const auto saves = files::FindInterruptedSaves(path);
                  if (saves.size() != 1) return "copies: " + std::to_string(saves.size());
                  files::RestoreInterruptedSave(saves[0]);
                  return test::ReadFileBytes(path) == kNew ? std::string("restored") : std::string("not restored");
              }),
              "restored");
    EXPECT_EQ(Hidden(folder.Path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace vantrel
