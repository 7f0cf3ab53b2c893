// The library in use, on real folders laid out as an installed program: a
// program in bin, its library in share/vantrel, a home. The cases where the
// shipped library may not be written run as a user who is not root.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "library/user_library.h"
#include "support/child_process.h"
#include "support/other_user.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

void GiveToUser(const std::string& path) {
    if (test::RunningAsRoot()) {
        ASSERT_EQ(lchown(path.c_str(), test::kOtherUser, test::kOtherUser), 0) << path;
    }
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

const char* SourceName(LibraryChoice::Source source) {
    switch (source) {
    case LibraryChoice::Source::Given: return "given";
    case LibraryChoice::Source::Shipped: return "shipped";
    case LibraryChoice::Source::PerUser: return "per-user";
    }
    return "?";
}

// A choice as lines, with the case's folder written <t>.
std::string Describe(const LibraryChoice& choice, const std::string& root) {
    std::string text = std::string(SourceName(choice.source)) + " " + choice.folder + "\n";
    if (!choice.error.empty()) text += "error " + std::to_string(choice.errorNumber) + ": " + choice.error + "\n";
    for (const std::string& file : choice.copied) text += "copied " + file + "\n";
    return ReplaceAll(text, root, "<t>");
}

// Every entry below `folder`: a file as its bytes, a link as its target.
// With `identity`, each file's inode and change time too, so that a file
// written again with the same bytes shows.
std::map<std::string, std::string> Tree(const std::string& folder, bool identity = false) {
    std::map<std::string, std::string> tree;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(folder, ec))) return tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Lexically: a link planted in the tree is named where it stands.
        const std::string relative = entry.path().lexically_relative(folder).string();
        struct stat st {};
        lstat(entry.path().c_str(), &st);
        std::string what;
        if (S_ISLNK(st.st_mode))
            what = "-> " + fs::read_symlink(entry.path()).string();
        else if (S_ISDIR(st.st_mode))
            what = "folder";
        else if (!S_ISREG(st.st_mode))
            what = "special";  // a pipe is not opened: that would wait for a writer
        else if (st.st_size > (1 << 20))
            what = std::to_string(st.st_size) + " bytes";
        else
            what = test::ReadFileBytes(entry.path().string());
        if (identity)
            what += " @" + std::to_string(st.st_ino) + "." + std::to_string(st.st_ctim.tv_sec) + "." +
                    std::to_string(st.st_ctim.tv_nsec);
        tree[relative] = what;
    }
    return tree;
}

std::string ModeOf(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return "none";
    char text[16];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return text;
}

// An installed program: <t>/bin holds the executable, <t>/share/vantrel the
// library that nobody but root may write, <t>/home the user's home.
class UserLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::canonical(m_folder.Path()).string();
        ASSERT_EQ(chmod(m_root.c_str(), 0755), 0);
        m_folder.MakeFolder("bin");
        Ship("Models/beats/index.htm", "<html>beats</html>\r\n");
        Ship("Models/beats/Problems/one/index.htm", "<html>one</html>\r\n");
        Ship("Readme/Readme.txt", "Read me\r\n\xe9t\xe9\r\n");
        Lock();
        m_folder.MakeFolder("home");
        GiveToUser(Path("home"));
    }

    std::string Path(const std::string& relative) const { return m_root + "/" + relative; }
    std::string Shipped() const { return Path("share/vantrel"); }
    std::string UserFolder() const { return Path("home/.local/share/vantrel"); }

    // Writes a shipped file that every user may read.
    void Ship(const std::string& relative, const std::string& bytes) {
        Unlock();
        const std::string path = m_folder.Write("share/vantrel/" + relative, bytes);
        for (fs::path p = path; p.string().size() > m_root.size(); p = p.parent_path())
            ASSERT_EQ(chmod(p.c_str(), p == fs::path(path) ? 0644 : 0755), 0) << p;
        Lock();
    }
    // The shipped library's own folder is what decides whether it may be written.
    void Lock() { ASSERT_EQ(chmod(Shipped().c_str(), 0555), 0); }
    void Unlock() {
        if (fs::exists(Shipped())) { ASSERT_EQ(chmod(Shipped().c_str(), 0755), 0); }
    }

    LibraryRequest Request() const {
        LibraryRequest request;
        request.executableFolder = Path("bin");
        request.home = Path("home");
        request.programVersion = VANTREL_VERSION;
        return request;
    }

    // One start of the program as the user.
    std::string Start(const LibraryRequest& request) {
        const std::string root = m_root;
        return test::AsOtherUser([&] { return Describe(ChooseLibrary(request), root); });
    }
    std::string Start() { return Start(Request()); }

    // The user writes a file of their library (and the folders it needs).
    void UserWrites(const std::string& relative, const std::string& bytes) {
        const std::string path = UserFolder() + "/" + relative;
        std::vector<std::string> made;
        for (fs::path p = fs::path(path).parent_path(); !fs::exists(p); p = p.parent_path())
            made.push_back(p.string());
        m_folder.Write(fs::relative(path, m_root).string(), bytes);
        made.push_back(path);
        for (const std::string& p : made) GiveToUser(p);
    }

    test::TempFolder m_folder;
    std::string m_root;
};

const std::string kFirstManifest =
    VANTREL_VERSION "\n"
    "Models/beats/Problems/one/index.htm\n"
    "Models/beats/index.htm\n"
    "Readme/Readme.txt\n";

TEST_F(UserLibrary, TheShippedLibraryIsBesideTheProgramOrInShare) {
    struct Case {
        const char* what;
        std::vector<std::string> folders;  // made below <t>/other
        const char* executable;
        const char* shipped;
    };
    for (const Case& c : {
             Case{"Models beside the program", {"bin/Models", "share/vantrel/Models"}, "bin", "bin"},
             Case{"Models in share", {"bin/Readme", "share/vantrel/Models"}, "bin", "share/vantrel"},
             Case{"a trailing separator", {"bin", "share/vantrel/Models"}, "bin/", "share/vantrel"},
             Case{"no Models anywhere", {"bin", "share/vantrel/Readme"}, "bin", "bin"},
         }) {
        test::TempFolder other;
        const std::string root = fs::canonical(other.Path()).string();
        for (const std::string& folder : c.folders) other.MakeFolder(folder);
        EXPECT_EQ(ShippedLibraryFolder(root + "/" + c.executable), root + "/" + c.shipped) << c.what;
    }
}

TEST_F(UserLibrary, AGivenFolderIsUsedAsItIsAndNothingIsCopied) {
    // A relative folder is taken from the current folder at start.
    std::error_code ec;
    const fs::path before = fs::current_path(ec);
    fs::current_path(m_root);
    const std::string cwd = m_root;
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string variable;
        std::string folder;
    };
    const std::string a = Path("class/a");
    const std::string b = Path("class/b");
    for (const Case& c : {
             Case{"--library folder", {"--library", a}, "", a},
             Case{"--library=folder", {"--library=" + a}, "", a},
             Case{"the variable", {}, b, b},
             Case{"the command line over the variable", {"--library", a}, b, a},
             Case{"the last of two options", {"--library=" + b, "--library", a}, "", a},
             Case{"an option without a folder", {"--library"}, b, b},
             Case{"options end at --", {"--", "--library", a}, b, b},
             Case{"a trailing separator", {"--library", a + "/"}, "", a},
             Case{"a relative folder", {"--library", "shared/lib"}, "", cwd + "/shared/lib"},
         }) {
        LibraryRequest request = Request();
        request.arguments = c.arguments;
        request.libraryVariable = c.variable;
        EXPECT_EQ(Start(request), "given " + ReplaceAll(c.folder, m_root, "<t>") + "\n") << c.what;
        EXPECT_EQ(Tree(Path("home")), (std::map<std::string, std::string>{})) << c.what;
        EXPECT_FALSE(fs::exists(Path("class"))) << c.what;
    }
    fs::current_path(ec ? fs::path("/") : before, ec);
}

TEST_F(UserLibrary, AProgramFolderTheUserMayWriteIsUsedAsItIs) {
    m_folder.Write("bin/Models/beats/index.htm", "<html>beats</html>\r\n");
    GiveToUser(Path("bin"));
    const auto before = Tree(Path("bin"), true);

    EXPECT_EQ(Start(), "shipped <t>/bin\n");
    EXPECT_EQ(Tree(Path("bin"), true), before);
    EXPECT_EQ(Tree(Path("home")), (std::map<std::string, std::string>{}));
}

TEST_F(UserLibrary, TheFirstStartFillsTheUserLibraryFromTheShippedOne) {
    // Links inside the shipped tree are followed to files and folders only.
    Unlock();
    ASSERT_EQ(symlink("Readme.txt", Path("share/vantrel/Readme/Shared.txt").c_str()), 0);
    ASSERT_EQ(symlink("nowhere.txt", Path("share/vantrel/Readme/gone.txt").c_str()), 0);
    ASSERT_EQ(mkfifo(Path("share/vantrel/Readme/pipe").c_str(), 0644), 0);
    ASSERT_EQ(symlink("beats", Path("share/vantrel/Models/copy_of_beats").c_str()), 0);
    ASSERT_EQ(symlink("..", Path("share/vantrel/Models/beats/loop").c_str()), 0);
    Lock();

    EXPECT_EQ(Start(),
              "per-user <t>/home/.local/share/vantrel\n"
              "copied Models/beats/Problems/one/index.htm\n"
              "copied Models/beats/index.htm\n"
              "copied Models/copy_of_beats/Problems/one/index.htm\n"
              "copied Models/copy_of_beats/index.htm\n"
              "copied Readme/Readme.txt\n"
              "copied Readme/Shared.txt\n");
    const std::map<std::string, std::string> expected{
        {".vantrel-library",
         VANTREL_VERSION "\n"
         "Models/beats/Problems/one/index.htm\n"
         "Models/beats/index.htm\n"
         "Models/copy_of_beats/Problems/one/index.htm\n"
         "Models/copy_of_beats/index.htm\n"
         "Readme/Readme.txt\n"
         "Readme/Shared.txt\n"},
        {"Models", "folder"},
        {"Models/beats", "folder"},
        {"Models/beats/index.htm", "<html>beats</html>\r\n"},
        {"Models/beats/Problems", "folder"},
        {"Models/beats/Problems/one", "folder"},
        {"Models/beats/Problems/one/index.htm", "<html>one</html>\r\n"},
        {"Models/copy_of_beats", "folder"},
        {"Models/copy_of_beats/index.htm", "<html>beats</html>\r\n"},
        {"Models/copy_of_beats/Problems", "folder"},
        {"Models/copy_of_beats/Problems/one", "folder"},
        {"Models/copy_of_beats/Problems/one/index.htm", "<html>one</html>\r\n"},
        {"Readme", "folder"},
        {"Readme/Readme.txt", "Read me\r\n\xe9t\xe9\r\n"},
        {"Readme/Shared.txt", "Read me\r\n\xe9t\xe9\r\n"},
    };
    EXPECT_EQ(Tree(UserFolder()), expected);
    // The folders made for the user's library are the user's alone.
    for (const char* folder : {"home/.local", "home/.local/share", "home/.local/share/vantrel",
                               "home/.local/share/vantrel/Models/beats/Problems"})
        EXPECT_EQ(ModeOf(Path(folder)), "0700") << folder;
}

TEST_F(UserLibrary, ASecondStartChangesNothing) {
    ASSERT_EQ(Start(),
              "per-user <t>/home/.local/share/vantrel\n"
              "copied Models/beats/Problems/one/index.htm\n"
              "copied Models/beats/index.htm\n"
              "copied Readme/Readme.txt\n");
    const auto before = Tree(Path("home"), true);

    EXPECT_EQ(Start(), "per-user <t>/home/.local/share/vantrel\n");
    EXPECT_EQ(Tree(Path("home"), true), before);
    EXPECT_EQ(test::ReadFileBytes(UserFolder() + "/.vantrel-library"), kFirstManifest);
}

TEST_F(UserLibrary, ALaterVersionKeepsWhatTheUserHasAndDidAndBringsWhatIsNew) {
    Ship("Models/beats/Problems/two/index.htm", "<html>two</html>\r\n");
    ASSERT_EQ(Start(),
              "per-user <t>/home/.local/share/vantrel\n"
              "copied Models/beats/Problems/one/index.htm\n"
              "copied Models/beats/Problems/two/index.htm\n"
              "copied Models/beats/index.htm\n"
              "copied Readme/Readme.txt\n");

    // The user edits one article and deletes another with its folder.
    UserWrites("Models/beats/index.htm", "<html>my beats</html>\n");
    fs::remove_all(UserFolder() + "/Models/beats/Problems/one");
    fs::remove(UserFolder() + "/Models/beats/Problems/two/index.htm");
    // The user wrote an article of the name that a later version brings.
    UserWrites("Models/waves/index.htm", "<html>my waves</html>\n");

    // The later version changes every article and brings new ones.
    Ship("Models/beats/index.htm", "<html>beats 2</html>\r\n");
    Ship("Models/beats/Problems/one/index.htm", "<html>one 2</html>\r\n");
    Ship("Models/beats/Problems/two/index.htm", "<html>two 2</html>\r\n");
    Ship("Readme/Readme.txt", "Read me 2\r\n");
    Ship("Models/waves/index.htm", "<html>waves</html>\r\n");
    Ship("Models/tides/index.htm", "<html>tides</html>\r\n");
    LibraryRequest later = Request();
    later.programVersion = "0.2.0";

    EXPECT_EQ(Start(later),
              "per-user <t>/home/.local/share/vantrel\n"
              "copied Models/tides/index.htm\n");
    const std::map<std::string, std::string> expected{
        {".vantrel-library",
         "0.2.0\n"
         "Models/beats/Problems/one/index.htm\n"
         "Models/beats/Problems/two/index.htm\n"
         "Models/beats/index.htm\n"
         "Readme/Readme.txt\n"
         "Models/tides/index.htm\n"
         "Models/waves/index.htm\n"},
        {"Models", "folder"},
        {"Models/beats", "folder"},
        {"Models/beats/index.htm", "<html>my beats</html>\n"},  // edited: untouched
        {"Models/beats/Problems", "folder"},                     // one: deleted, not back
        {"Models/beats/Problems/two", "folder"},                 // two: deleted, not back
        {"Models/tides", "folder"},
        {"Models/tides/index.htm", "<html>tides</html>\r\n"},    // new: appears
        {"Models/waves", "folder"},
        {"Models/waves/index.htm", "<html>my waves</html>\n"},  // the user's: kept
        {"Readme", "folder"},
        {"Readme/Readme.txt", "Read me\r\n\xe9t\xe9\r\n"},       // offered before: kept
    };
    EXPECT_EQ(Tree(UserFolder()), expected);
}

TEST_F(UserLibrary, AUserLibraryMadeByHandGetsTheMissingFilesOnly) {
    UserWrites("Models/beats/index.htm", "<html>my own</html>\n");

    EXPECT_EQ(Start(),
              "per-user <t>/home/.local/share/vantrel\n"
              "copied Models/beats/Problems/one/index.htm\n"
              "copied Readme/Readme.txt\n");
    EXPECT_EQ(test::ReadFileBytes(UserFolder() + "/Models/beats/index.htm"), "<html>my own</html>\n");
    EXPECT_EQ(test::ReadFileBytes(UserFolder() + "/Models/beats/Problems/one/index.htm"), "<html>one</html>\r\n");
    EXPECT_EQ(test::ReadFileBytes(UserFolder() + "/.vantrel-library"), kFirstManifest);
}

TEST_F(UserLibrary, TheUserLibraryLiesInXdgDataHomeWhenThatIsAbsolute) {
    struct Case {
        const char* what;
        std::string xdg;
        std::string home;
        std::string folder;
    };
    for (const Case& c : {
             Case{"absolute", Path("home/data"), Path("home"), "<t>/home/data/vantrel"},
             Case{"absolute, trailing separator", Path("home/data/"), Path("home"), "<t>/home/data/vantrel"},
             Case{"relative: ignored", "home/data", Path("home"), "<t>/home/.local/share/vantrel"},
             Case{"not set", "", Path("home"), "<t>/home/.local/share/vantrel"},
             Case{"without a home", Path("home/data"), "", "<t>/home/data/vantrel"},
         }) {
        LibraryRequest request = Request();
        request.xdgDataHome = c.xdg;
        request.home = c.home;
        EXPECT_EQ(Start(request),
                  "per-user " + c.folder +
                      "\n"
                      "copied Models/beats/Problems/one/index.htm\n"
                      "copied Models/beats/index.htm\n"
                      "copied Readme/Readme.txt\n")
            << c.what;
        fs::remove_all(Path("home/data"));
        fs::remove_all(Path("home/.local"));
    }
}

// When the user's own library cannot be made or filled, the shipped one is
// in use and the user is told why, in one sentence.
TEST_F(UserLibrary, WhenTheUserLibraryCannotBeSetUpTheShippedOneIsUsedAndTheUserTold) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string home;
        std::string error;  // as the choice reports it
        std::string warning;
    };
    const std::string shipped = "shipped <t>/share/vantrel\n";
    for (const Case& c : {
             Case{"a home the user may not write",
                  [this] {
                      // Owned by root, or taken from the user when not root.
                      ASSERT_EQ(chmod(Path("home").c_str(), 0555), 0);
                      if (test::RunningAsRoot()) { ASSERT_EQ(chown(Path("home").c_str(), 0, 0), 0); }
                  },
                  "home", "error 70: Permission denied\n",
                  "Vantrel could not set up your own library in <t>/home/.local/share/vantrel (Permission "
                  "denied), so it shows the library in <t>/share/vantrel, where articles cannot be saved."},
             Case{"a file in its place",
                  [this] {
                      m_folder.Write("home/.local/share/vantrel", "mine");
                      for (const char* f : {"home/.local", "home/.local/share", "home/.local/share/vantrel"})
                          GiveToUser(Path(f));
                  },
                  "home", "error 75: a file named <t>/home/.local/share/vantrel is in the way\n",
                  "Vantrel could not set up your own library in <t>/home/.local/share/vantrel (a file named "
                  "<t>/home/.local/share/vantrel is in the way), so it shows the library in <t>/share/vantrel, "
                  "where articles cannot be saved."},
             Case{"a library folder the user may not write",
                  [this] {
                      UserWrites(".vantrel-library", VANTREL_VERSION "\n");
                      ASSERT_EQ(chmod(UserFolder().c_str(), 0555), 0);
                      if (test::RunningAsRoot()) { ASSERT_EQ(chown(UserFolder().c_str(), 0, 0), 0); }
                  },
                  "home", "error 70: Permission denied\n",
                  "Vantrel could not set up your own library in <t>/home/.local/share/vantrel (Permission "
                  "denied), so it shows the library in <t>/share/vantrel, where articles cannot be saved."},
             Case{"no home at all", [] {}, "", "error 76: neither XDG_DATA_HOME nor HOME names a folder\n",
                  "Vantrel could not set up your own library in your data folder (neither XDG_DATA_HOME nor "
                  "HOME names a folder), so it shows the library in <t>/share/vantrel, where articles cannot "
                  "be saved."},
         }) {
        fs::remove_all(Path("home"));
        m_folder.MakeFolder("home");
        GiveToUser(Path("home"));
        c.prepare();
        const auto before = Tree(Path("home"));
        LibraryRequest request = Request();
        request.home = c.home.empty() ? "" : Path(c.home);

        const std::string root = m_root;
        EXPECT_EQ(test::AsOtherUser([&] {
                      const LibraryChoice choice = ChooseLibrary(request);
                      return Describe(choice, root) + ReplaceAll(LibraryWarning(choice), root, "<t>");
                  }),
                  shipped + c.error + c.warning)
            << c.what;
        // Nothing half made is left behind: no copy, no manifest.
        EXPECT_EQ(Tree(Path("home")), before) << c.what;
        ASSERT_EQ(chmod(Path("home").c_str(), 0755), 0);
        if (fs::is_directory(UserFolder())) { ASSERT_EQ(chmod(UserFolder().c_str(), 0755), 0); }
    }
}

TEST(LibraryWarningText, NothingIsToldWhenTheLibraryIsFine) {
    LibraryChoice choice;
    choice.folder = "/home/ann/.local/share/vantrel";
    choice.source = LibraryChoice::Source::PerUser;
    EXPECT_EQ(LibraryWarning(choice), "");
}

// Whatever stands in the user's library at a path the program is about to
// copy to (a link to a file, to a folder, or dangling) is left as it is,
// and nothing is written where it points.
TEST_F(UserLibrary, ALinkPlantedInTheUserLibraryIsNotWrittenThrough) {
    struct Case {
        const char* what;
        const char* link;    // in the user's library
        const char* target;  // below <t>
    };
    for (const Case& c : {
             Case{"a link to a file", "Readme/Readme.txt", "victim/file.txt"},
             Case{"a dangling link", "Readme/Readme.txt", "victim/new.txt"},
             Case{"a link to a folder", "Models/beats", "victim"},
         }) {
        fs::remove_all(Path("home"));
        fs::remove_all(Path("victim"));
        m_folder.Write("victim/file.txt", "victim");
        GiveToUser(Path("victim"));
        GiveToUser(Path("victim/file.txt"));
        // A library of an earlier start that was offered nothing yet.
        m_folder.Write("home/.local/share/vantrel/.vantrel-library", VANTREL_VERSION "\n");
        fs::create_directories(fs::path(UserFolder() + "/" + c.link).parent_path());
        ASSERT_EQ(symlink(Path(c.target).c_str(), (UserFolder() + "/" + c.link).c_str()), 0) << c.what;
        for (const auto& entry : fs::recursive_directory_iterator(Path("home"))) GiveToUser(entry.path().string());
        GiveToUser(Path("home"));
        const auto victim = Tree(Path("victim"), true);

        const std::string report = Start();
        EXPECT_EQ(report.rfind("per-user <t>/home/.local/share/vantrel\n", 0), 0u) << c.what << "\n" << report;
        EXPECT_EQ(report.find("copied " + std::string(c.link)), std::string::npos) << c.what << "\n" << report;
        EXPECT_EQ(Tree(Path("victim"), true), victim) << c.what;
        EXPECT_EQ(fs::read_symlink(UserFolder() + "/" + c.link), Path(c.target)) << c.what;
        EXPECT_EQ(test::ReadFileBytes(UserFolder() + "/.vantrel-library"), kFirstManifest) << c.what;
    }
}

// The manifest belongs to the program: whatever else stands under its name
// (a link, a pipe, a folder, a file far too large for one) is neither read
// nor written through, the start does not wait on it, and the shipped
// library is used with the reason told.
TEST_F(UserLibrary, AnythingButTheProgramsOwnManifestIsRefused) {
    struct Case {
        const char* what;
        std::function<void(const std::string& manifest)> plant;
        std::string reason = "is not a file of Vantrel's";
    };
    for (const Case& c : {
             Case{"a relative link to the user's .bashrc",
                  [](const std::string& m) { ASSERT_EQ(symlink("../../../.bashrc", m.c_str()), 0); }},
             Case{"a link to /dev/zero", [](const std::string& m) { ASSERT_EQ(symlink("/dev/zero", m.c_str()), 0); }},
             Case{"a pipe", [](const std::string& m) { ASSERT_EQ(mkfifo(m.c_str(), 0644), 0); }},
             Case{"a folder", [](const std::string& m) { ASSERT_EQ(mkdir(m.c_str(), 0755), 0); }},
             Case{"a file of 64 MiB",
                  [](const std::string& m) {
                      std::FILE* f = std::fopen(m.c_str(), "w");
                      ASSERT_NE(f, nullptr);
                      std::fputs(VANTREL_VERSION "\n", f);
                      std::fclose(f);
                      ASSERT_EQ(truncate(m.c_str(), 64 << 20), 0);
                  },
                  "is too large to be a file of Vantrel's"},
         }) {
        fs::remove_all(Path("home"));
        m_folder.MakeFolder("home/.local/share/vantrel");
        m_folder.Write("home/.bashrc", "alias ls='ls --color'\n");
        c.plant(UserFolder() + "/.vantrel-library");
        for (const auto& entry : fs::recursive_directory_iterator(Path("home"))) GiveToUser(entry.path().string());
        GiveToUser(Path("home"));
        const auto before = Tree(Path("home"), true);

        const std::string root = m_root;
        const LibraryRequest request = Request();
        const std::string report = test::AsOtherUser([&] {
            alarm(20);  // a start that waits on the pipe fails here instead of hanging
            const LibraryChoice choice = ChooseLibrary(request);
            return Describe(choice, root) + ReplaceAll(LibraryWarning(choice), root, "<t>");
        });
        EXPECT_EQ(report,
                  "shipped <t>/share/vantrel\n"
                  "error 75: <t>/home/.local/share/vantrel/.vantrel-library " + c.reason +
                      "\n"
                      "Vantrel could not set up your own library in <t>/home/.local/share/vantrel "
                      "(<t>/home/.local/share/vantrel/.vantrel-library " +
                      c.reason + "), so it shows the library in <t>/share/vantrel, where articles cannot be saved.")
            << c.what;
        EXPECT_EQ(Tree(Path("home"), true), before) << c.what;
        EXPECT_EQ(test::ReadFileBytes(Path("home/.bashrc")), "alias ls='ls --color'\n") << c.what;
    }
}

// A first start whose copy is cut short by a limit on file sizes: refused
// as a full disk would refuse it, or killed there by the kernel. Neither
// leaves any part of an article under its name to pass for the user's own:
// the next start copies it whole, and nothing of the first is left over.
TEST_F(UserLibrary, ACopyCutShortLeavesNoPartOfAnArticleAndTheNextStartCopiesItWhole) {
    struct Case {
        const char* what;
        bool killed;         // SIGXFSZ ends the start, else the write fails
        std::string report;  // what the first start did
    };
    for (const Case& c : {
             Case{"the write refused", false, "shipped <t>/share/vantrel\nerror 57: File too large\n"},
             Case{"the start killed", true, "child ended by signal " + std::to_string(SIGXFSZ)},
         }) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Path("home"));
        m_folder.MakeFolder("home");
        GiveToUser(Path("home"));
        const std::string root = m_root;
        const LibraryRequest request = Request();
        // The start runs in a child of the user's, which the kernel may kill.
        const std::string report = test::AsOtherUser([&] {
            return test::InChild([&] {
                std::signal(SIGXFSZ, c.killed ? SIG_DFL : SIG_IGN);
                const rlimit limit{8, 8};
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit");
                return Describe(ChooseLibrary(request), root);
            });
        });
        ASSERT_EQ(report, c.report);
        EXPECT_FALSE(fs::exists(fs::symlink_status(UserFolder() + "/Models/beats/Problems/one/index.htm")));
        EXPECT_FALSE(fs::exists(fs::symlink_status(UserFolder() + "/.vantrel-library")));

        EXPECT_EQ(Start(),
                  "per-user <t>/home/.local/share/vantrel\n"
                  "copied Models/beats/Problems/one/index.htm\n"
                  "copied Models/beats/index.htm\n"
                  "copied Readme/Readme.txt\n");
        EXPECT_EQ(test::ReadFileBytes(UserFolder() + "/Models/beats/Problems/one/index.htm"),
                  "<html>one</html>\r\n");
        std::vector<std::string> leftovers;
        for (const auto& entry : fs::recursive_directory_iterator(UserFolder()))
            if (entry.path().filename() != ".vantrel-library" &&
                entry.path().filename().string().rfind(".vantrel-", 0) == 0)
                leftovers.push_back(entry.path().string());
        EXPECT_EQ(leftovers, std::vector<std::string>{});
        EXPECT_EQ(test::ReadFileBytes(UserFolder() + "/.vantrel-library"), kFirstManifest);
    }
}

// Only a complete copy counts as offered: a shipped file the user could not
// read at one start is copied at a later one.
TEST_F(UserLibrary, AShippedFileThatCouldNotBeCopiedIsOfferedAgain) {
    Unlock();
    ASSERT_EQ(chmod(Path("share/vantrel/Readme/Readme.txt").c_str(), 0600), 0);
    Lock();
    const std::string first = Start();
    if (!test::RunningAsRoot() && getuid() == test::kOtherUser) GTEST_SKIP() << "the shipped file is the user's";
    EXPECT_EQ(first,
              "per-user <t>/home/.local/share/vantrel\n"
              "copied Models/beats/Problems/one/index.htm\n"
              "copied Models/beats/index.htm\n");
    EXPECT_EQ(test::ReadFileBytes(UserFolder() + "/.vantrel-library"),
              VANTREL_VERSION "\n"
              "Models/beats/Problems/one/index.htm\n"
              "Models/beats/index.htm\n");

    Unlock();
    ASSERT_EQ(chmod(Path("share/vantrel/Readme/Readme.txt").c_str(), 0644), 0);
    Lock();
    EXPECT_EQ(Start(),
              "per-user <t>/home/.local/share/vantrel\n"
              "copied Readme/Readme.txt\n");
    EXPECT_EQ(test::ReadFileBytes(UserFolder() + "/Readme/Readme.txt"), "Read me\r\n\xe9t\xe9\r\n");
}

}  // namespace
}  // namespace vantrel
