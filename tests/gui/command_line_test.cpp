// The program started as a user starts it: with --help, --version, an
// unknown option and an article path, reading what it prints and how it
// ends; and the window on an article given on the command line.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>

#include "gui/support/program_folder.h"
#include "gui/support/shipped_library.h"
#include "gui/support/window_harness.h"
#include "library/command_line.h"
#include "qt/qt_application.h"
#include "qt/qt_main_window.h"
#include "qt/qt_viewer.h"
#include "ui/main_window.h"

extern char** environ;

namespace vantrel::test {
namespace {

const std::string kProgram = std::string(VANTREL_BUILD_DIR) + "/src/vantrel";

struct Finished {
    bool exited = false;  // false: still running at the deadline or when enough was seen, then killed
    bool enough = false;  // what was waited for came
    int status = -1;
    std::string out;
    std::string err;
};

// Whether a renderer of the web engine runs in the session: the engine has
// started (its own report, if any, comes before) and a page is on its way.
bool RendererInSession(long session) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (::getsid(std::stol(name)) != session) continue;
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        const std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (cmdline.find("QtWebEngineProcess") != std::string::npos &&
            cmdline.find("--type=renderer") != std::string::npos)
            return true;
    }
    return false;
}

// Runs the program in a session of its own, with `env` changed (an empty
// value unsets the variable), until it ends or `seconds` pass or `enough`
// holds of what it wrote on standard error and of its session; the whole
// session is killed then, the web engine's helpers with it.
using Enough = std::function<bool(const std::string& err, long session)>;
Finished RunProgram(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                    double seconds, Enough enough = {}) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : env) {
        if (value.empty())
            vars.erase(name);
        else
            vars[name] = value;
    }
    std::vector<std::string> envText;
    for (const auto& [name, value] : vars) envText.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText = {kProgram};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2], err[2];
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, kProgram.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(out[1]);
    close(err[1]);
    Finished f;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << kProgram << ": " << std::strerror(spawned);
        close(out[0]);
        close(err[0]);
        return f;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    bool outOpen = true, errOpen = true;
    while ((outOpen || errOpen) && std::chrono::steady_clock::now() < deadline) {
        if (enough && enough(f.err, pid)) {
            f.enough = true;
            break;
        }
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        if (poll(fds, 2, 50) <= 0) continue;
        char buffer[4096];
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0)
                (i == 0 ? f.out : f.err).append(buffer, static_cast<std::size_t>(n));
            else
                (i == 0 ? outOpen : errOpen) = false;
        }
    }
    // What it wrote before what was waited for came is read to its end.
    while (f.enough && (outOpen || errOpen)) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        if (poll(fds, 2, 0) <= 0) break;
        char buffer[4096];
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0)
                (i == 0 ? f.out : f.err).append(buffer, static_cast<std::size_t>(n));
            else
                (i == 0 ? outOpen : errOpen) = false;
        }
    }
    // Ended by itself (both pipes closed) or still running.
    int status = 0;
    for (int i = 0; i < 40 && !outOpen && !errOpen; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            f.exited = true;
            f.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        usleep(50 * 1000);
    }
    kill(-pid, SIGKILL);
    if (!f.exited) waitpid(pid, &status, 0);
    close(out[0]);
    close(err[0]);
    return f;
}

// Standard error without the notes a sanitizer build's runtime adds of its
// own ("==pid==..."); any other line counts.
std::string WithoutSanitizerNotes(const std::string& err) {
    std::string kept;
    std::size_t at = 0;
    while (at < err.size()) {
        std::size_t end = err.find('\n', at);
        if (end == std::string::npos) end = err.size() - 1;
        const std::string line = err.substr(at, end - at + 1);
        if (line.rfind("==", 0) != 0) kept += line;
        at = end + 1;
    }
    return kept;
}

// A start that may not open a window: no display at all.
const std::map<std::string, std::string> kNoDisplay = {
    {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};

TEST(CommandLineProgramTest, HelpVersionAndRefusalEndAtOnceWithoutAWindow) {
    const Finished help = RunProgram({"--help"}, kNoDisplay, 20);
    ASSERT_TRUE(help.exited);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: vantrel [OPTION]... [ARTICLE]\n", 0), 0u) << help.out;
    const std::vector<std::string> parts = {"--library FOLDER", "--version", "VANTREL_DEBUG", "VANTREL_LIBRARY",
                                            "installed           " + std::string(VANTREL_BUILD_DIR) + "/src\n"};
    for (const std::string& part : parts)
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    EXPECT_EQ(WithoutSanitizerNotes(help.err), "");

    const Finished version = RunProgram({"--version"}, kNoDisplay, 20);
    ASSERT_TRUE(version.exited);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vantrel " VANTREL_VERSION "\n");
    EXPECT_EQ(WithoutSanitizerNotes(version.err), "");

    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--bogus"},
                                                  std::vector<std::string>{"-x", "--help"}}) {
        const Finished refused = RunProgram(wrong, kNoDisplay, 20);
        ASSERT_TRUE(refused.exited) << wrong.front();
        EXPECT_EQ(refused.status, 2) << wrong.front();
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err.rfind("vantrel: unknown option '" + wrong.front() + "'\n\nUsage: vantrel", 0), 0u)
            << refused.err;
    }
}

TEST(CommandLineProgramTest, AStartOnAnArticleWritesNothingUnlessAskedTo) {
    ProgramFolder folder;
    CopyShippedLibrary(folder);
    ProgramFolder home;
    const std::string article = folder / "Models/beats/Problems/octave_apart/index.htm";
    const std::map<std::string, std::string> env = {{"QT_QPA_PLATFORM", "offscreen"}, {"HOME", home.Path()},
                                                    {"XDG_DATA_HOME", ""}, {"VANTREL_LIBRARY", ""},
                                                    {"VANTREL_DEBUG", ""}, {"XDG_RUNTIME_DIR", ""}};
    // Still running after its start, the web engine's included, and silent:
    // the engine's report comes at its start, before its renderer runs, and
    // the same start with VANTREL_DEBUG=1 lets it through.
    const Enough rendererRuns = [](const std::string&, long session) { return RendererInSession(session); };
    const Finished quiet = RunProgram({article}, env, 60, rendererRuns);
    EXPECT_TRUE(quiet.enough) << quiet.err;
    EXPECT_FALSE(quiet.exited) << quiet.err;
    EXPECT_EQ(WithoutSanitizerNotes(quiet.err), "");
    EXPECT_EQ(quiet.out, "");

    std::map<std::string, std::string> debug = env;
    debug["VANTREL_DEBUG"] = "1";
    const Finished loud = RunProgram({article}, debug, 60, rendererRuns);
    EXPECT_TRUE(loud.enough) << loud.err;
    EXPECT_FALSE(loud.exited);
    EXPECT_NE(WithoutSanitizerNotes(loud.err).find("qt.webenginecontext"), std::string::npos) << loud.err;

    // A file outside any library: told on standard error (and in a box over
    // the window, which then starts on its usual library).
    const std::string loose = home.Write("notes.htm", "<html></html>");
    const std::string told = "vantrel: " + loose +
                             " is not an article of a library: a model's article lies in LIBRARY/Models/MODEL, a "
                             "problem's in a folder below LIBRARY/Models/MODEL/Problems.\n";
    const Finished outside =
        RunProgram({loose}, env, 20, [&](const std::string& err, long) { return err.find('\n') != std::string::npos; });
    EXPECT_FALSE(outside.exited);
    EXPECT_EQ(WithoutSanitizerNotes(outside.err), told);
}

TEST(CommandLineWindowTest, TheWindowShowsTheGivenArticleInItsLibrary) {
    ProgramFolder folder;
    CopyShippedLibrary(folder);
    const GivenArticle given = LocateGivenArticle(folder / "Models/beats/Problems/octave_apart/index.htm", "/");
    ASSERT_EQ(given.error, "");
    ASSERT_EQ(given.libraryFolder, folder.Path());

    qt::QtMainWindow::Options options;
    options.programFolder = given.libraryFolder;
    qt::QtMainWindow window(options);
    window.SetStartArticle(given);
    window.show();
    window.Load();
    ASSERT_TRUE(WaitForPage(window.Viewer(), "octave_apart/index.htm"));
    EXPECT_EQ(Find<QLabel>(window, "lblCurrentModel0")->text().toStdString(), "Beats");
    EXPECT_EQ(Find<QLabel>(window, "lblCurrentProblem0")->text().toStdString(), "Octave Apart");
    EXPECT_EQ(window.Core().State().CurrentProblem.FullPath, given.problem.FullPath);
}

TEST(CommandLineWindowTest, TheDesktopKnowsTheProgramByItsEntryAndIcon) {
    qt::DescribeApplication(std::string(VANTREL_BUILD_DIR) + "/src");
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), "org.vantrel.Vantrel");
    EXPECT_EQ(QGuiApplication::applicationName().toStdString(), "Vantrel");
    // The icon is rendered into the build tree when rsvg-convert is there.
    if (access((std::string(VANTREL_BUILD_DIR) + "/src/icons/48/org.vantrel.Vantrel.png").c_str(), R_OK) == 0) {
        EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
        EXPECT_FALSE(QGuiApplication::windowIcon().availableSizes().isEmpty());
    }
}

}  // namespace
}  // namespace vantrel::test
