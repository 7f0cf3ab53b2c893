// The one routine that writes files, on real folders: a save writes where the
// user meant and nowhere else, keeps what the file is (its links, mode and
// owner), refuses what a plain open would refuse, and two saves at once never
// mix their texts.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/file_system.h"
#include "support/other_user.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Hands a path to the user the permission cases run as.
void GiveToUser(const std::string& path) {
    if (test::RunningAsRoot()) {
        ASSERT_EQ(chown(path.c_str(), test::kOtherUser, test::kOtherUser), 0) << path;
    }
}

// What a save came to, as the user reads it.
std::string Outcome(const std::string& path, const std::string& bytes) {
    try {
        files::WriteFileAtomic(path, bytes);
        return "saved";
    } catch (const files::FileError& e) {
        return std::to_string(e.Number()) + " " + e.Description() +
               (e.GetStage() == files::FileError::Stage::Open ? " (open)" : " (transfer)");
    }
}

// What saves left beside their articles in `folder`.
std::vector<std::string> Leftovers(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().rfind(".vantrel-", 0) == 0)
            names.push_back(entry.path().string());
    return names;
}

std::string Octal(mode_t mode) {
    char text[16];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
}

TEST(FileWrite, ALinkPlantedAtAGuessableNameIsNotWrittenThrough) {
    test::TempFolder folder;
    const std::string victim = folder.Write("victim.txt", "victim");
    const std::string path = folder.Write("library/index.htm", "old");
    ASSERT_EQ(symlink(victim.c_str(), (path + ".vantrel-tmp").c_str()), 0);

    EXPECT_EQ(Outcome(path, "new"), "saved");
    EXPECT_EQ(test::ReadFileBytes(victim), "victim");
    EXPECT_TRUE(S_ISREG(StatOf(path).st_mode));
    EXPECT_EQ(test::ReadFileBytes(path), "new");
}

TEST(FileWrite, AnArticleWithALongNameSaves) {
    test::TempFolder folder;
    const std::string path = folder.Write(std::string(246, 'n') + ".htm", "old");

    EXPECT_EQ(Outcome(path, "new"), "saved");
    EXPECT_EQ(test::ReadFileBytes(path), "new");
    EXPECT_EQ(Leftovers(folder.Path()), std::vector<std::string>{});
}

// A save through a chain of links writes the file at its end; the links stay.
TEST(FileWrite, ASaveThroughLinksWritesTheirTargetAndKeepsTheLinks) {
    struct Link {
        std::string name;
        std::string destination;  // one starting with "/" lies inside the case's folder
    };
    struct Case {
        const char* what;
        std::vector<Link> links;
        std::string target;
        bool targetExists;
    };
    for (const Case& c : {Case{"absolute link", {{"index.htm", "/store/real.htm"}}, "store/real.htm", true},
                          Case{"relative chain",
                               {{"index.htm", "hop/one.htm"}, {"hop/one.htm", "../store/real.htm"}},
                               "store/real.htm",
                               true},
                          Case{"dangling link", {{"index.htm", "store/new.htm"}}, "store/new.htm", false}}) {
        test::TempFolder folder;
        folder.MakeFolder("store");
        folder.MakeFolder("hop");
        if (c.targetExists) folder.Write(c.target, "old");
        for (const Link& link : c.links) {
            const std::string destination =
                link.destination[0] == '/' ? folder.Path() + link.destination : link.destination;
            ASSERT_EQ(symlink(destination.c_str(), (folder / link.name).c_str()), 0) << c.what;
        }

        EXPECT_EQ(Outcome(folder / "index.htm", "new"), "saved") << c.what;
        EXPECT_EQ(test::ReadFileBytes(folder / c.target), "new") << c.what;
        EXPECT_TRUE(S_ISREG(StatOf(folder / c.target).st_mode)) << c.what;
        for (const Link& link : c.links)
            EXPECT_TRUE(S_ISLNK(StatOf(folder / link.name).st_mode)) << c.what << ": " << link.name;
        EXPECT_EQ(Leftovers(folder.Path()), std::vector<std::string>{}) << c.what;
    }
}

TEST(FileWrite, EveryHardLinkShowsTheNewText) {
    test::TempFolder folder;
    const std::string path = folder.Write("index.htm", "old");
    ASSERT_EQ(link(path.c_str(), (folder / "copy.htm").c_str()), 0);

    EXPECT_EQ(Outcome(path, "new text"), "saved");
    EXPECT_EQ(test::ReadFileBytes(path), "new text");
    EXPECT_EQ(test::ReadFileBytes(folder / "copy.htm"), "new text");
    EXPECT_EQ(StatOf(path).st_nlink, 2u);
    EXPECT_EQ(Leftovers(folder.Path()), std::vector<std::string>{});
}

// The saved file keeps its mode and (where this user may set it) its owner;
// a new one gets what a plain creation gives.
TEST(FileWrite, ASaveKeepsTheModeAndOwner) {
    struct Case {
        bool exists;
        mode_t mode;
        mode_t mask;
        mode_t expected;
    };
    const uid_t owner = test::RunningAsRoot() ? test::kOtherUser : getuid();
    const gid_t group = test::RunningAsRoot() ? test::kOtherUser : getgid();
    struct KeepMask {
        mode_t old = umask(022);
        ~KeepMask() { umask(old); }
    } keepMask;
    for (const Case& c :
         {Case{true, 0640, 022, 0640}, Case{true, 0666, 022, 0666}, Case{true, 04750, 022, 04750},
          Case{true, 0400, 022, 0400}, Case{false, 0, 027, 0640}, Case{false, 0, 0, 0666}}) {
        test::TempFolder folder;
        const std::string path = folder / "index.htm";
        if (c.exists) {
            folder.Write("index.htm", "old");
            ASSERT_EQ(chown(path.c_str(), owner, group), 0);
            ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        }
        umask(c.mask);
        const std::string outcome = Outcome(path, "new");
        umask(022);
        const struct stat st = StatOf(path);
        if (c.exists && !test::RunningAsRoot() && !(c.mode & S_IWUSR)) {
            // Not root: the open for writing refuses it, as the next test shows.
            EXPECT_EQ(outcome, "70 Permission denied (open)");
            continue;
        }
        EXPECT_EQ(outcome, "saved") << Octal(c.mode);
        EXPECT_EQ(test::ReadFileBytes(path), "new");
        EXPECT_EQ(Octal(st.st_mode), Octal(c.expected)) << Octal(c.mode) << " under umask " << Octal(c.mask);
        if (c.exists) {
            EXPECT_EQ(st.st_uid, owner) << Octal(c.mode);
            EXPECT_EQ(st.st_gid, group) << Octal(c.mode);
        }
    }
}

// As a user who is not root: what a plain open refuses is refused the same
// way with nothing changed, and a writable article in a folder the user may
// not write into is saved all the same.
TEST(FileWrite, AUserSavesWhatTheyMayWriteAndNothingElse) {
    test::TempFolder folder;
    GiveToUser(folder.Path());
    const std::string readOnly = folder.Write("read_only.htm", "old");
    GiveToUser(readOnly);
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    const std::string locked = folder.MakeFolder("locked");
    const std::string inLocked = folder.Write("locked/index.htm", "old");
    GiveToUser(locked);
    GiveToUser(inLocked);
    ASSERT_EQ(chmod(inLocked.c_str(), 0644), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    const std::string aFolder = folder.MakeFolder("a_folder");

    struct Case {
        const char* what;
        std::string path;
        std::string outcome;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"read-only article", readOnly, "70 Permission denied (open)", "old"},
        {"article in a locked folder", inLocked, "saved", "new"},
        {"folder", aFolder, "75 Path is a folder (open)", ""},
        {"no path", "", "52 Bad file name (open)", ""},
        {"missing folder", folder / "no/such/index.htm", "53 No such file or directory (open)", ""},
    };
    const std::string report = test::AsOtherUser([&] {
        std::string r;
        for (const Case& c : cases) r += std::string(c.what) + ": " + Outcome(c.path, "new") + "\n";
        return r;
    });
    std::string expected;
    for (const Case& c : cases) expected += std::string(c.what) + ": " + c.outcome + "\n";
    EXPECT_EQ(report, expected);
    for (const Case& c : cases)
        if (!c.after.empty()) {
            EXPECT_EQ(test::ReadFileBytes(c.path), c.after) << c.what;
        }
    EXPECT_EQ(Octal(StatOf(readOnly).st_mode), "0444");
    EXPECT_EQ(Octal(StatOf(inLocked).st_mode), "0644");
    EXPECT_EQ(Leftovers(folder.Path()), std::vector<std::string>{});
}

// Two programs save the same article at once, over and over: the article
// always ends as one of the two texts whole, by rename or in place.
TEST(FileWrite, TwoSavesAtOnceNeverMixTheirTexts) {
    const std::string texts[2] = {std::string(300000, 'a') + "end a", std::string(200000, 'b') + "end b"};
    for (const bool linked : {false, true}) {
        test::TempFolder folder;
        const std::string path = folder.Write("index.htm", "old");
        if (linked) {
            ASSERT_EQ(link(path.c_str(), (folder / "copy.htm").c_str()), 0);
        }
        for (int round = 0; round < 8; ++round) {
            int go[2];
            ASSERT_EQ(pipe(go), 0);
            pid_t writers[2];
            for (int w = 0; w < 2; ++w) {
                writers[w] = fork();
                ASSERT_NE(writers[w], -1) << std::strerror(errno);
                if (writers[w] == 0) {
                    close(go[1]);
                    char c;
                    (void)!read(go[0], &c, 1);
                    for (int n = 0; n < 8; ++n)
                        if (Outcome(path, texts[w]) != "saved") _exit(1);
                    _exit(0);
                }
            }
            close(go[0]);
            close(go[1]);  // both start at once
            for (const pid_t writer : writers) {
                int status = 0;
                ASSERT_EQ(waitpid(writer, &status, 0), writer);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    << "a save failed, linked " << linked;
            }
            const std::string now = test::ReadFileBytes(path);
            ASSERT_TRUE(now == texts[0] || now == texts[1])
                << "round " << round << ", linked " << linked << ": " << now.size() << " bytes";
        }
        if (linked) {
            EXPECT_TRUE(test::ReadFileBytes(folder / "copy.htm") == test::ReadFileBytes(path));
        }
        EXPECT_EQ(Leftovers(folder.Path()), std::vector<std::string>{}) << "linked " << linked;
    }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// What a guarded save came to: written, or which check stopped it.
std::string GuardedOutcome(const std::string& path, const std::string& bytes, const files::WriteGuards& guards) {
    try {
        files::WriteFileAtomic(path, bytes.size(), [&](files::ByteSink& sink) { sink.Write(bytes); }, guards);
        return "saved";
    } catch (const files::LinkLeadsOut& e) {
        return "link to " + e.Target();
    } catch (const files::ChangedElsewhere& e) {
        return "changed" + (e.Reason().empty() ? std::string() : ": " + e.Reason());
    } catch (const files::FileError& e) {
        return std::to_string(e.Number()) + " " + e.Description();
    }
}

// The checks of a save are made on the file it opens: a link that leads out
// of the library and the link's folder, a file that holds other bytes than
// were read (however its size or bytes differ), or nothing of either.
TEST(FileWrite, AGuardedSaveStopsAtALinkOutAndAtAFileChangedSinceItWasRead) {
    test::TempFolder folder;
    const std::string library = folder.MakeFolder("library");
    const std::string outside = folder.Write("home/notes.htm", "the teacher's notes");
    const std::string inside = folder.Write("library/Models/shared.htm", "shared");
    const std::string read = "as read";
    struct Case {
        const char* what;
        std::string name;     // in the library's problem folder
        std::string target;   // what the name links to; empty: a plain file
        std::string onDisk;   // the file's bytes before the save
        bool guardLinks;
        bool accepted;        // the user accepted the link's target
        bool checkRead;       // the save knows the bytes it read
        std::string outcome;
    };
    const std::string problem = library + "/Models/m/Problems/p";
    const Case cases[] = {
        {"a link out", "out.htm", outside, "", true, false, false, "link to " + outside},
        {"a link out, accepted", "accepted.htm", outside, "", true, true, false, "saved"},
        {"a link out, unguarded", "unguarded.htm", outside, "", false, false, false, "saved"},
        {"a link inside the library", "in.htm", inside, "", true, false, false, "saved"},
        {"a relative link out", "relative.htm", "../../../../../home/notes.htm", "", true, false, false,
         "link to " + problem + "/../../../../../home/notes.htm"},
        {"unchanged", "same.htm", "", read, true, false, true, "saved"},
        {"grown", "grown.htm", "", read + "!", true, false, true, "changed"},
        {"same size, other bytes", "other.htm", "", "as reed", true, false, true, "changed"},
        {"gone", "gone.htm", "", "", true, false, true, "saved"},
    };
    for (const Case& c : cases) {
        const std::string path = problem + "/" + c.name;
        fs::create_directories(problem);
        fs::remove(outside);
        folder.Write("home/notes.htm", "the teacher's notes");
        if (!c.target.empty()) {
            fs::create_symlink(c.target, path);
        } else if (std::string(c.what) != "gone") {
            folder.Write("library/Models/m/Problems/p/" + c.name, c.onDisk);
        }
        files::WriteGuards guards;
        if (c.guardLinks) guards.linksInto = {library, problem};
        if (c.accepted) guards.acceptedTarget = outside;
        if (c.checkRead) guards.asRead = &read;
        EXPECT_EQ(GuardedOutcome(path, "new", guards), c.outcome) << c.what;
        const bool written = c.outcome == "saved";
        const std::string reached = c.target.empty() ? path : files::LinkTarget(path);
        EXPECT_EQ(test::ReadFileBytes(reached), written ? "new" : c.target.empty() ? c.onDisk : "the teacher's notes")
            << c.what;
        // A link stays a link.
        EXPECT_EQ(fs::is_symlink(path), !c.target.empty()) << c.what;
    }
}

}  // namespace
}  // namespace vantrel
