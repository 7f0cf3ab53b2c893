// A class library on a folder shared through FUSE (bindfs here, standing for
// a network share, whose other clients' writes raise no event and may sit
// behind a cache): one user's save is seen by another user's check before a
// write, on the descriptor of that write, and a save over a file that
// another user owns goes on as the saver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "support/other_user.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Mounts `folder` at `at` through FUSE for every user; why not, or empty.
std::string MountShared(const std::string& folder, const std::string& at) {
    if (!test::RunningAsRoot()) return "mounting a shared folder for two users needs root";
    if (access("/dev/fuse", R_OK | W_OK) != 0) return "no /dev/fuse";
    if (std::system("command -v bindfs >/dev/null 2>&1") != 0) return "bindfs is not installed";
    const std::string command = "bindfs -o allow_other '" + folder + "' '" + at + "' 2>&1";
    if (std::system(command.c_str()) != 0) return "bindfs could not mount " + folder;
    return {};
}

std::string SaveOutcome(const std::string& path, const std::string& bytes, const std::string* asRead) {
    files::WriteGuards guards;
    guards.asRead = asRead;
    try {
        files::WriteFileAtomic(path, bytes.size(), [&](files::ByteSink& sink) { sink.Write(bytes); }, guards);
        return "saved";
    } catch (const files::ChangedElsewhere&) {
        return "changed elsewhere";
    } catch (const AppError& e) {
        return std::to_string(e.Number()) + " " + e.Description();
    }
}

class SharedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        store = folder.MakeFolder("store");
        mount = folder.MakeFolder("mount");
        ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
        ASSERT_EQ(chmod(store.c_str(), 0777), 0);
        const std::string why = MountShared(store, mount);
        if (!why.empty()) GTEST_SKIP() << why;
        mounted = true;
    }
    void TearDown() override {
        if (mounted) umount2(mount.c_str(), MNT_DETACH);
    }
    test::TempFolder folder;
    std::string store, mount;
    bool mounted = false;
};

TEST_F(SharedFolder, AnotherClientsSaveIsSeenBeforeTheWriteAndNoEventIsExpected) {
    const std::string article = "<html>WB = 2000 Hz;</html>\r\n";
    folder.Write("store/index.htm", article);
    ASSERT_EQ(chmod((store + "/index.htm").c_str(), 0666), 0);
    const std::string shared = mount + "/index.htm";
    EXPECT_FALSE(files::ChangesAreNotified(shared));
    EXPECT_TRUE(files::ChangesAreNotified(store + "/index.htm"));

    struct Case {
        const char* what;
        std::string other;  // what the other client saved meanwhile; empty: nothing
        std::string outcome;
    };
    for (const Case& c : {
             Case{"nothing saved meanwhile", "", "saved"},
             Case{"a longer text", "<html>WB = 2015 Hz;</html>\r\n<p>more</p>\r\n", "changed elsewhere"},
             Case{"a text of the same length", "<html>WB = 2020 Hz;</html>\r\n", "changed elsewhere"},
         }) {
        folder.Write("store/index.htm", article);
        ASSERT_EQ(chmod((store + "/index.htm").c_str(), 0666), 0);
        EXPECT_EQ(test::AsOtherUser([&] {
                      // This user read the article through the share ...
                      const std::string read = files::ReadAllBytes(shared);
                      if (read != article) return std::string("read other bytes");
                      // ... the other client saved on the server ...
                      if (!c.other.empty()) {
                          files::WriteFileAtomic(store + "/index.htm", c.other);
                      }
                      // ... and this user's save checks before it writes.
                      const std::string outcome = SaveOutcome(shared, "<html>mine</html>\r\n", &read);
                      const std::string now = files::ReadAllBytes(shared);
                      return outcome + (now == (outcome == "saved" ? "<html>mine</html>\r\n" : c.other) ? ""
                                                                                                         : " but wrote");
                  }),
                  c.outcome)
            << c.what;
    }
}

TEST_F(SharedFolder, ASaveOverAFileAnotherUserOwnsGoesOnAsTheSaver) {
    const std::string path = folder.Write("store/index.htm", "<html>the teacher's</html>\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    EXPECT_EQ(test::AsOtherUser([&] { return SaveOutcome(mount + "/index.htm", "<html>a student's</html>\r\n", nullptr); }),
              "saved");
    EXPECT_EQ(test::ReadFileBytes(path), "<html>a student's</html>\r\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(st.st_uid, test::kOtherUser);
}

}  // namespace
}  // namespace vantrel
