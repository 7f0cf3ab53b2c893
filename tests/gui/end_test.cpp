/*
 * Ends the program in several ways and checks that it exits with code 0 and leaves no process of
 * its session behind. Each case runs in a gtest death-test child, which starts a session, writes
 * its process id to a file, opens the window and calls the case's function. The parent then reads
 * the id and waits for that session to empty. Exit codes 3, 4 and 5 tell apart an ending that
 * returned, a page that did not load and missing engine helpers.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>
#include <QAction>
#include <QPushButton>
#include <QTimer>

#include "gui/support/program_folder.h"
#include "gui/support/session_processes.h"
#include "gui/support/window_harness.h"
#include "platform/app_error.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

struct EndCase {
    const char* name;
    std::function<void(qt::QtMainWindow&)> end;
};

// Names the case in test listings.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class EndTest : public ::testing::TestWithParam<EndCase> {};

[[noreturn]] void RunAndEnd(const EndCase& c) {
    ::setsid();
    { std::ofstream(PidFile("end-test", ::getppid())) << ::getpid(); }
    ProgramFolder folder;
    folder.CopyFixture("library_basic");
    auto window = StartWindow(folder.Path());
    if (!WaitForPage(window->Viewer(), "/Problems/first/index.htm")) std::_Exit(4);
    // The engine's helpers run in this session, where the test looks for them.
    if (AliveInSession(::getpid()) < 2) std::_Exit(5);
    c.end(*window);
    // Only an ending that does not end reaches here.
    std::_Exit(3);
}

TEST_P(EndTest, EndsAtOnceAndLeavesNoEngineProcess) {
    // This style runs the test binary anew for the child, so Qt does not start in a bare fork of
    // this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child builds the same name from its getppid().
    const std::string pidFile = PidFile("end-test", ::getpid());
    std::remove(pidFile.c_str());

    EXPECT_EXIT(RunAndEnd(GetParam()), ::testing::ExitedWithCode(0), "");

    long ended = 0;
    std::ifstream(pidFile) >> ended;
    std::remove(pidFile.c_str());
    // Zero means the child wrote no id, and there is no session to look at.
    ASSERT_GT(ended, 0);
    EXPECT_TRUE(WaitUntil([&] { return AliveInSession(ended) == 0; }, 20000))
        << AliveInSession(ended) << " processes of the ended program are left";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EndTest,
    ::testing::Values(
        EndCase{"EndButton", [](qt::QtMainWindow& w) { Find<QPushButton>(w, "cmdEnd0")->click(); }},
        EndCase{"EndMenuCommand", [](qt::QtMainWindow& w) { Find<QAction>(w, "mnuEnd")->trigger(); }},
        EndCase{"WindowClosed", [](qt::QtMainWindow& w) { w.close(); }},
        EndCase{"EndedInsideAHandler",
                [](qt::QtMainWindow& w) {
                    w.Core().Controls().cmdSuspend.onClick = [] { throw ProgramEnded(); };
                    Find<QPushButton>(w, "cmdSuspend")->click();
                }},
        EndCase{"EndPressedDuringAYield",
                [](qt::QtMainWindow& w) {
                    // A handler that keeps yielding, as a running model does;
                    // End is pressed while it runs.
                    w.Core().Controls().cmdSuspend.onClick = [&w] {
                        // The loop has no exit of its own, so End must take effect from inside
                        // DoEvents.
                        for (;;) w.Desktop().DoEvents();
                    };
                    QTimer::singleShot(50, &w, [&w] { Find<QPushButton>(w, "cmdEnd0")->click(); });
                    Find<QPushButton>(w, "cmdSuspend")->click();
                }}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::test
