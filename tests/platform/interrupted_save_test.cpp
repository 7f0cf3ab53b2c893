// An article with one link is saved through a temporary renamed over it: a
// save killed at any step of that leaves the old text whole or the new text
// whole, and at most a temporary that the next save removes. An article with
// a second hard link is saved in place. A save killed at any step of that
// leaves the old text whole, the new text whole, or a recovery copy beside
// the article that gives the new text back; the copy goes only when it is no
// longer needed or the user says so.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "platform/file_system.h"
#include "platform/own_files.h"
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

// The bytes of the one hidden file in `folder`, or nothing when there is none.
std::optional<std::string> HiddenBytes(const std::string& folder) {
    const std::vector<std::string> names = Hidden(folder);
    if (names.size() != 1) return std::nullopt;
    return test::ReadFileBytes(folder + "/" + names[0]);
}

TEST(InterruptedSave, AKillAtEveryStepOfARenameLeavesAWholeTextAndNoTemporaryAfterTheNextSave) {
    using files::WriteStep;
    struct Case {
        WriteStep step;
        const char* what;
        bool renamed;                        // the article holds the new text, else the old one
        std::optional<std::string> leftover; // the temporary the kill leaves beside it, with its bytes
    };
    const Case cases[] = {
        {WriteStep::TemporaryCreated, "temporary created", false, ""},
        {WriteStep::TemporaryWritten, "temporary written", false, kNew},
        {WriteStep::TemporarySynced, "temporary synced", false, kNew},
        {WriteStep::TemporaryReady, "temporary given the owner and mode", false, kNew},
        {WriteStep::Renamed, "renamed", true, std::nullopt},
        {WriteStep::FolderSynced, "folder synced", true, std::nullopt},
    };
    const std::string newer = "<html>the text of the next save</html>\r\n";
    // The kill's leftover goes by the next save into the folder, or by the
    // clean-up alone, which leaves the article as the kill left it.
    for (const bool nextSave : {true, false}) {
        // An article that is there already, and one saved for the first time.
        for (const bool existed : {true, false}) {
            for (const Case& c : cases) {
                const std::string what = std::string(c.what) + (existed ? ", over the old text" : ", a new file") +
                                         (nextSave ? ", then saved again" : ", then cleaned up");
                SCOPED_TRACE(what);
                test::TempFolder folder;
                const std::string path = folder / "index.htm";
                if (existed) {
                    folder.Write("index.htm", kOld);
                    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
                }

                ASSERT_TRUE(SaveKilledAt(path, kNew, c.step));
                if (c.renamed) {
                    EXPECT_EQ(test::ReadFileBytes(path), kNew);
                } else if (existed) {
                    EXPECT_EQ(test::ReadFileBytes(path), kOld);
                } else {
                    EXPECT_FALSE(fs::exists(path));
                }
                if (existed) {
                    // The mode goes with the temporary, before it takes the name.
                    EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask,
                              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
                }
                EXPECT_EQ(HiddenBytes(folder.Path()), c.leftover);
                // A temporary is never offered as an interrupted save.
                EXPECT_EQ(files::FindInterruptedSaves(path).size(), 0u);

                if (nextSave) {
                    files::WriteFileAtomic(path, newer);
                    EXPECT_EQ(test::ReadFileBytes(path), newer);
                } else {
                    const int dir = open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                    ASSERT_GE(dir, 0);
                    files::RemoveAbandonedTemporariesAt(dir);
                    close(dir);
                    if (c.renamed || existed) {
                        EXPECT_EQ(test::ReadFileBytes(path), c.renamed ? kNew : kOld);
                    }
                }
                EXPECT_EQ(Hidden(folder.Path()), std::vector<std::string>{});
                if (fs::exists(path)) {
                    EXPECT_EQ(fs::hard_link_count(path), 1u);
                }
            }
        }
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

// The mark an in-place save leaves on a torn article, or empty.
std::string MarkOf(const std::string& path) {
    char value[256];
    const ssize_t n = getxattr(path.c_str(), "user.vantrel.save", value, sizeof value);
    return n < 0 ? std::string() : std::string(value, static_cast<std::size_t>(n));
}

// A writable article in a folder the user may not write into: the copy goes
// to the user's own recovery folder, is found from the article again and
// restores; afterwards neither the copy nor the mark is left.
TEST(InterruptedSave, WhereTheFolderTakesNoCopyItGoesToTheUsersOwnFolder) {
    test::TempFolder folder;
    const std::string path = folder.Write("class/index.htm", kOld);
    const std::string state = folder.MakeFolder("state");
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod((folder / "class").c_str(), 0755), 0);
    if (test::RunningAsRoot()) {
        ASSERT_EQ(chown(state.c_str(), test::kOtherUser, test::kOtherUser), 0);
    }
    EXPECT_EQ(test::AsOtherUser([&] {
                  setenv("XDG_STATE_HOME", state.c_str(), 1);
                  if (access((folder / "class").c_str(), W_OK) == 0) return std::string("the folder is writable");
                  if (!SaveKilledAt(path, kNew, files::WriteStep::HalfWrittenInPlace)) return std::string("no kill");
                  const auto saves = files::FindInterruptedSaves(path);
                  if (saves.size() != 1) return "saves: " + std::to_string(saves.size());
                  if (saves[0].copy.rfind(state + "/vantrel/saves/", 0) != 0) return "copy at " + saves[0].copy;
                  if (saves[0].savedSince) return std::string("taken for saved since");
                  files::RestoreInterruptedSave(saves[0]);
                  if (test::ReadFileBytes(path) != kNew) return std::string("not restored");
                  if (!MarkOf(path).empty()) return "marked " + MarkOf(path);
                  return "restored, " + std::to_string(files::FindInterruptedSaves(path).size()) + " left";
              }),
              "restored, 0 left");
    EXPECT_EQ(Hidden(folder / "class"), std::vector<std::string>{});
}

// One user's save is killed midway; what each finds when they open the
// article next, before or after the other saved it whole.
TEST(InterruptedSave, ATornArticleIsToldToAnyoneAndNoRestoreGoesOverANewerSaveUnasked) {
    test::TempFolder folder;
    const std::string path = folder.Write("index.htm", kOld);
    ASSERT_EQ(link(path.c_str(), (folder / "copy.htm").c_str()), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    // Killed as the other user, with the article half new, half old.
    ASSERT_EQ(test::AsOtherUser([&] {
                  return SaveKilledAt(path, kNew, files::WriteStep::HalfWrittenInPlace) ? "killed" : "no kill";
              }),
              "killed");
    ASSERT_FALSE(MarkOf(path).empty());

    // This user is told, and offered nothing of the other user's.
    std::vector<files::InterruptedSave> saves = files::FindInterruptedSaves(path);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].copy, "");
    EXPECT_EQ(saves[0].article, path);
    // ... and saves the article whole: the mark goes with that save.
    const std::string newer = "<html>this user's newer text</html>\r\n";
    files::WriteFileAtomic(path, newer);
    EXPECT_EQ(MarkOf(path), "");
    EXPECT_EQ(files::FindInterruptedSaves(path).size(), 0u);

    // The user whose save was killed is asked before the newer text goes.
    EXPECT_EQ(test::AsOtherUser([&] {
                  const auto found = files::FindInterruptedSaves(path);
                  if (found.size() != 1) return "saves: " + std::to_string(found.size());
                  if (!found[0].savedSince) return std::string("not known as saved since");
                  if (found[0].bytes != kNew) return std::string("other bytes");
                  files::DiscardInterruptedSave(found[0]);
                  return "discarded, " + std::to_string(files::FindInterruptedSaves(path).size()) + " left";
              }),
              "discarded, 0 left");
    EXPECT_EQ(test::ReadFileBytes(path), newer);
    EXPECT_EQ(Hidden(folder.Path()), std::vector<std::string>{});
}

// Copies that cannot be restored from, or repeat another, are removed; a
// save killed before its copy was complete takes its mark back.
TEST(InterruptedSave, EmptyCutShortAndRepeatedCopiesAreRemoved) {
    struct Case {
        const char* what;
        std::vector<std::string> copies;  // beside the article, in this order
        std::size_t offered;
    };
    const std::string header = "Vantrel interrupted save 1\n9\nindex.htm\n";
    const std::string whole = header + "00000000000000000008\nnew text";
    for (const Case& c : {
             Case{"an empty copy", {""}, 0},
             Case{"a copy cut short in its header", {header.substr(0, 20)}, 0},
             Case{"a copy whose size was not yet written", {header + std::string(20, '-') + "\nnew text"}, 0},
             Case{"two equal copies of a killed restore", {whole, whole}, 1},
             Case{"one whole copy", {whole}, 1},
         }) {
        test::TempFolder folder;
        const std::string path = folder.Write("index.htm", kOld);
        for (std::size_t i = 0; i < c.copies.size(); ++i)
            folder.Write(".vantrel-save-AAAAAAAAAAA" + std::to_string(i), c.copies[i]);
        const std::vector<files::InterruptedSave> saves = files::FindInterruptedSaves(path);
        ASSERT_EQ(saves.size(), c.offered) << c.what;
        if (c.offered) {
            EXPECT_EQ(saves[0].bytes, "new text") << c.what;
        }
        EXPECT_EQ(Hidden(folder.Path()).size(), c.offered) << c.what;
    }

    // Killed while its copy was written: the article was never touched.
    test::TempFolder folder;
    const std::string path = folder.Write("index.htm", kOld);
    ASSERT_EQ(link(path.c_str(), (folder / "copy.htm").c_str()), 0);
    const std::string copy = folder.Write(".vantrel-save-BBBBBBBBBBBB", header.substr(0, 10));
    const std::string mark = std::to_string(geteuid()) + " BBBBBBBBBBBB";
    ASSERT_EQ(setxattr(path.c_str(), "user.vantrel.save", mark.data(), mark.size(), 0), 0);
    EXPECT_EQ(files::FindInterruptedSaves(path).size(), 0u);
    EXPECT_EQ(MarkOf(path), "");
    EXPECT_EQ(Hidden(folder.Path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace vantrel
