// Saves that meet a fault: the program killed in the middle of writing, and
// a disk that is full. The article is always either wholly old or wholly new.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/app_state.h"
#include "params/edit_commands.h"
#include "support/core_window.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

bool TempLeftIn(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".vantrel-", 0) == 0) return true;
    return false;
}

// A child saves the article over and over, alternating a short and a long
// text; it is killed after a random short while. Whatever moment the kill
// hits, the article holds one of the two texts whole.
TEST(SaveFaults, KilledWhileSavingLeavesTheOldOrTheNewArticleWhole) {
    test::TempFolder folder;
    const std::string path = folder.Write("index.htm", "");
    const std::string shortText = "<html>short</html>";
    const std::string longText = "<html>" + std::string(200000, 'x') + "</html>";
    write_f(path, shortText);

    std::mt19937 rng(20241220);
    for (int i = 0; i < 200; ++i) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1) << std::strerror(errno);
        if (child == 0) {
            close(ready[0]);
            for (unsigned n = static_cast<unsigned>(i);; ++n) {
                try {
                    write_f(path, n % 2 ? longText : shortText);
                } catch (...) {
                    _exit(3);
                }
                // After its first save the parent may kill it any time.
                if (n == static_cast<unsigned>(i)) (void)!write(ready[1], "s", 1);
            }
        }
        close(ready[1]);
        char started = 0;
        ASSERT_EQ(read(ready[0], &started, 1), 1);
        close(ready[0]);
        usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself: " << status;

        const std::string now = test::ReadFileBytes(path);
        if (now != shortText + "\r\n" && now != longText + "\r\n")
            FAIL() << "after kill " << i << " the article holds " << now.size() << " bytes of neither text";
    }
    // A kill may leave the text being written beside the article; the next
    // save takes its place and leaves nothing behind.
    write_f(path, shortText);
    EXPECT_EQ(test::ReadFileBytes(path), shortText + "\r\n");
    EXPECT_FALSE(TempLeftIn(folder.Path()));
}

// Save From Text onto a full disk: the write error with its context, the old
// article whole, nothing left beside it. The save runs in a child, in whose
// namespace the small disk exists; the child reports what it saw. Where user
// namespaces or tmpfs mounts are off, the test is skipped, saying why.
TEST(SaveFaults, FullDiskReportsTheWriteErrorAndKeepsTheOldArticle) {
    test::CoreWindow w;
    w.AddModel("beats", "Model ID = BEATS;");
    const std::string problemFolder = w.folder.MakeFolder("Models/beats/Problems/first");

    const test::SmallDiskRun run = test::OnSmallDisk(problemFolder, [&] {
        const std::string article = test::Article("first", "WB = 110;");
        const std::string path = w.folder.Write("Models/beats/Problems/first/index.htm", article);
        w.Start();
        w.c().cmdEditOrView.Click();
        w.c().txtProblemText.SetText(std::string(64 * 1024, 'e'));
        w.desktop.boxes.clear();
        test::FillUp(problemFolder);
        w.c().cmdSaveSilently0.Click();
        std::string report;
        for (const std::string& prompt : w.desktop.Prompts()) report += "box:" + prompt + "\n";
        report += test::ReadFileBytes(path) == article ? "old article whole\n" : "article damaged\n";
        report += TempLeftIn(problemFolder) ? "temporary file left\n" : "nothing left beside\n";
        report += "path:" + path + "\n";
        return report;
    });
    if (!run.noDisk.empty()) GTEST_SKIP() << "No small disk can be mounted here: " << run.noDisk;
    const std::string& report = run.report;

    const std::string path = problemFolder + "/index.htm";
    EXPECT_EQ(report, "box:EXCEPTION 61\r\nNo space left on device\r\nwhen writing a file `" + path +
                          "` in `write_f` module\r\nin cmdSaveSilently_Click\n"
                          "old article whole\nnothing left beside\npath:" +
                          path + "\n");
}

}  // namespace
}  // namespace vantrel
