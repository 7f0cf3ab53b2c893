// Articles are read and written only as regular files: a save that follows
// an article's link to a device or a pipe writes nothing there, and a read
// of a pipe or a device under an article's name neither waits for a writer
// nor fills the memory. As a user who is not root.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/file_system.h"
#include "support/other_user.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

std::string Outcome(const std::function<void()>& job) {
    try {
        job();
        return "done";
    } catch (const files::FileError& e) {
        return std::to_string(e.Number()) + " " + e.Description() +
               (e.GetStage() == files::FileError::Stage::Open ? " (open)" : " (transfer)");
    }
}

struct Case {
    const char* what;
    std::string name;    // the article in the case's folder
    std::string target;  // where its link points; empty for the pipe itself
};

const std::vector<Case> kCases = {
    {"a link to /dev/null", "null.htm", "/dev/null"},
    {"a link to /dev/zero", "zero.htm", "/dev/zero"},
    {"a pipe", "a-pipe", ""},
    {"a link to a pipe", "pipe-link.htm", "a-pipe"},
};

class RegularFilesOnly : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::RunningAsRoot()) { ASSERT_EQ(chown(m_folder.Path().c_str(), test::kOtherUser, test::kOtherUser), 0); }
        ASSERT_EQ(mkfifo((m_folder / "a-pipe").c_str(), 0666), 0);
        ASSERT_EQ(chmod((m_folder / "a-pipe").c_str(), 0666), 0);  // the umask does not refuse it
        for (const Case& c : kCases)
            if (!c.target.empty()) { ASSERT_EQ(symlink(c.target.c_str(), Article(c).c_str()), 0) << c.what; }
    }
    std::string Article(const Case& c) const { return m_folder / c.name; }
    test::TempFolder m_folder;
};

TEST_F(RegularFilesOnly, ASaveWritesOnlyToARegularFile) {
    const std::string report = test::AsOtherUser([&] {
        alarm(20);  // a write that waits for a reader of the pipe fails here
        std::string r;
        for (const Case& c : kCases)
            r += std::string(c.what) + ": " + Outcome([&] { files::WriteFileAtomic(Article(c), "<html>new</html>"); }) +
                 "\n";
        return r;
    });
    std::string expected;
    for (const Case& c : kCases) expected += std::string(c.what) + ": 75 Not a regular file (open)\n";
    EXPECT_EQ(report, expected);
}

TEST_F(RegularFilesOnly, AReadTakesOnlyARegularFileAndNeverWaits) {
    const std::string report = test::AsOtherUser([&] {
        alarm(20);  // a read that waits for a writer of the pipe fails here
        std::string r;
        for (const Case& c : kCases)
            r += std::string(c.what) + ": " + Outcome([&] { files::ReadAllBytes(Article(c)); }) + "\n";
        return r;
    });
    std::string expected;
    for (const Case& c : kCases) expected += std::string(c.what) + ": 75 Not a regular file (open)\n";
    EXPECT_EQ(report, expected);
}

}  // namespace
}  // namespace vantrel
