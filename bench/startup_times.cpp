// The start of the real program, timed from outside: N starts, interleaved
// with two windows this program builds itself on the same article, and the
// medians of the time from exec to a painted window and to the startup
// article loaded into the viewer. The floors:
//   lazy bare window   a QWidget window shown at once, its QWebEngineView made
//                      only once its first frame is on the screen (the least
//                      a window with a web view can cost before it appears);
//   bare web view      a window whose QWebEngineView is made before it is
//                      shown (what loading the article costs at least).
// The ratios are the program's figures over the floors. With --memory the
// program is also left standing for a few seconds after its article, and the
// proportional set size (PSS) of all its processes is summed.
// With --stages the medians of every mark the starts wrote are listed too
// (the program marks its stages on the way: application object, library,
// window built, shown, startup sequence ("sequence"), engine).
// The floor windows prepare the engine as the program does (software
// composition, its flags), so that the ratios show what the program's own
// window and startup add. With --engine-defaults they leave the engine as Qt
// sets it up by default instead (only the sandbox is off where the engine
// would not start otherwise, as root): what a plain web view window costs.
//   startup_times [--rounds N] [--memory] [--stages] [--engine-defaults]
//   startup_times --bare|--bare-lazy ARTICLE [--engine-defaults]
//                                      (a floor window; used by the above)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWidget>

#include "qt/qt_engine_setup.h"
#include "qt/qt_first_expose.h"
#include "qt/qt_startup_trace.h"
#include "smoke.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "startup_times: %s\n", why.c_str());
    std::exit(1);
}

// A floor window: the article in a web view that fills it.
int BareWindow(int argc, char** argv, bool lazy, const char* article, bool engineDefaults) {
    vantrel::qt::TraceMark("main");
    // As root the engine starts only without its sandbox.
    if (!engineDefaults)
        vantrel::qt::PrepareWebEngineEnvironment();
    else if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    vantrel::qt::TraceMark("application");
    QWidget window;
    window.resize(890, 590);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    const QUrl url = QUrl::fromLocalFile(QString::fromLocal8Bit(article));
    auto makeView = [&] {
        auto* view = new QWebEngineView(&window);
        layout->addWidget(view);
        vantrel::qt::TraceViewPainted(*view);
        vantrel::qt::TraceMark("engine");
        view->load(url);
        view->show();
    };
    vantrel::qt::TraceWindowShown(window);
    if (!lazy)
        makeView();
    else
        vantrel::qt::AfterFirstExpose(window, makeView);
    window.show();
    return QApplication::exec();
}

struct Start {
    // pssMiB: all pages; ownMiB: the anonymous and shared-memory part, which
    // leaves out the pages of mapped files (the engine's and GL libraries',
    // whose share varies with what else on the machine maps them).
    double shownMs = -1, paintedMs = -1, pssMiB = -1, ownMiB = -1;
    std::vector<std::pair<std::string, double>> marks;  // every mark, in order
};

struct Pss {
    long all = 0, own = 0;  // KiB
};

// The PSS of a process and every process below it.
Pss PssKiB(pid_t root) {
    std::map<pid_t, std::vector<pid_t>> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        children[parent].push_back(static_cast<pid_t>(std::stol(name)));
    }
    Pss total;
    std::vector<pid_t> todo{root};
    while (!todo.empty()) {
        const pid_t pid = todo.back();
        todo.pop_back();
        std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
        std::string line;
        while (std::getline(rollup, line))
            if (line.rfind("Pss:", 0) == 0)
                total.all += std::stol(line.substr(4));
            else if (line.rfind("Pss_Anon:", 0) == 0)
                total.own += std::stol(line.substr(9));
            else if (line.rfind("Pss_Shmem:", 0) == 0)
                total.own += std::stol(line.substr(10));
        for (pid_t child : children[pid]) todo.push_back(child);
    }
    return total;
}

// Starts a command with the trace asked for and reads its marks.
Start TimeStart(const std::vector<std::string>& command, bool memory) {
    int out[2];
    if (pipe(out) != 0) Fail("no pipe");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VANTREL_STARTUP_TRACE=", 22) != 0) env.emplace_back(*e);
    env.emplace_back(memory ? "VANTREL_STARTUP_TRACE=1" : "VANTREL_STARTUP_TRACE=quit");
    std::vector<char*> envp, argv;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = command;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int devnull = open("/dev/null", O_WRONLY);
    posix_spawn_file_actions_adddup2(&actions, devnull, STDERR_FILENO);
    const long long t0 = MonotonicNs();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        Fail("cannot start " + command[0]);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(devnull);

    Start s;
    std::string buffer;
    char chunk[512];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    while (s.paintedMs < 0 && std::chrono::steady_clock::now() < deadline) {
        const ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n > 0) {
            buffer.append(chunk, static_cast<std::size_t>(n));
            std::size_t at;
            while ((at = buffer.find('\n')) != std::string::npos) {
                const std::string line = buffer.substr(0, at);
                buffer.erase(0, at + 1);
                char what[32];
                long long ns = 0;
                if (std::sscanf(line.c_str(), "vantrel-startup %31s %lld", what, &ns) != 2) continue;
                const double ms = static_cast<double>(ns - t0) / 1e6;
                s.marks.emplace_back(what, ms);
                if (std::strcmp(what, "shown") == 0) s.shownMs = ms;
                if (std::strcmp(what, "painted") == 0) s.paintedMs = ms;
            }
        } else if (n == 0) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (memory && s.paintedMs >= 0) {
        // Settled: the engine's processes have started and the page is idle.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const Pss pss = PssKiB(pid);
        s.pssMiB = static_cast<double>(pss.all) / 1024.0;
        s.ownMiB = static_cast<double>(pss.own) / 1024.0;
    }
    if (memory || s.paintedMs < 0) kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    return s;
}

double Median(std::vector<double> v) {
    std::erase_if(v, [](double x) { return x < 0; });
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The startup article of the program: the first problem of its first model,
// in name order, as the program chooses them.
std::string StartupArticle(const fs::path& library) {
    std::vector<fs::path> models;
    for (const auto& m : fs::directory_iterator(library / "Models"))
        if (m.is_directory()) models.push_back(m.path());
    std::sort(models.begin(), models.end());
    for (const fs::path& m : models) {
        std::vector<fs::path> problems;
        if (!fs::is_directory(m / "Problems")) continue;
        for (const auto& p : fs::directory_iterator(m / "Problems"))
            if (p.is_directory()) problems.push_back(p.path());
        std::sort(problems.begin(), problems.end());
        if (!problems.empty()) return (problems.front() / "index.htm").string();
    }
    Fail("no problem in " + library.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool engineDefaultsAsked = argc == 4 && std::strcmp(argv[3], "--engine-defaults") == 0;
    if ((argc == 3 || engineDefaultsAsked) &&
        (std::strcmp(argv[1], "--bare") == 0 || std::strcmp(argv[1], "--bare-lazy") == 0))
        return BareWindow(argc, argv, std::strcmp(argv[1], "--bare-lazy") == 0, argv[2], engineDefaultsAsked);

    int rounds = vantrel::bench::SmokeRun() ? 1 : 4;
    bool memory = false, stages = false, engineDefaults = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--memory") == 0)
            memory = true;
        else if (std::strcmp(argv[i], "--stages") == 0)
            stages = true;
        else if (std::strcmp(argv[i], "--engine-defaults") == 0)
            engineDefaults = true;
        else
            Fail(std::string("unknown argument ") + argv[i]);
    }
    const std::string program = VANTREL_PROGRAM;
    const std::string self = fs::canonical("/proc/self/exe").string();
    const std::string article = StartupArticle(fs::path(program).parent_path());

    // A floor window's command; with --engine-defaults it leaves the engine
    // as Qt sets it up by default instead of as the program prepares it.
    auto Floor = [&](const char* kind) {
        std::vector<std::string> command{self, kind, article};
        if (engineDefaults) command.emplace_back("--engine-defaults");
        return command;
    };
    std::vector<double> shown[3], painted[3], pss;
    // Per kind of start: each mark's name in the order first seen, and its times.
    std::vector<std::string> markOrder[3];
    std::map<std::string, std::vector<double>> markTimes[3];
    const char* names[3] = {"vantrel", "lazy bare window", "bare web view"};
    for (int r = 0; r < rounds; ++r) {
        const Start runs[3] = {TimeStart({program}, false), TimeStart(Floor("--bare-lazy"), false),
                               TimeStart(Floor("--bare"), false)};
        for (int k = 0; k < 3; ++k) {
            if (runs[k].paintedMs < 0) Fail(std::string(names[k]) + " never painted its article");
            shown[k].push_back(runs[k].shownMs);
            for (const auto& [what, ms] : runs[k].marks) {
                if (!markTimes[k].count(what)) markOrder[k].push_back(what);
                markTimes[k][what].push_back(ms);
            }
            painted[k].push_back(runs[k].paintedMs);
        }
        std::fprintf(stderr, "round %d: shown %.0f / %.0f / %.0f ms, painted %.0f / %.0f / %.0f ms\n", r + 1,
                     runs[0].shownMs, runs[1].shownMs, runs[2].shownMs, runs[0].paintedMs, runs[1].paintedMs,
                     runs[2].paintedMs);
    }
    std::printf("%-20s %18s %20s   (median of %d starts)\n", "", "window shown [ms]", "article painted [ms]",
                rounds);
    for (int k = 0; k < 3; ++k)
        std::printf("%-20s %18.0f %20.0f\n", names[k], Median(shown[k]), Median(painted[k]));
    if (stages)
        for (int k = 0; k < 3; ++k) {
            std::printf("%s:", names[k]);
            for (const std::string& what : markOrder[k])
                std::printf(" %s %.1f,", what.c_str(), Median(markTimes[k][what]));
            std::printf("\n");
        }
    std::printf("window shown: vantrel / lazy bare window = %.2f (target <= 1.1)\n",
                Median(shown[0]) / Median(shown[1]));
    std::printf("article painted: vantrel / bare web view = %.2f (target <= 1.1)\n",
                Median(painted[0]) / Median(painted[2]));
    if (memory) {
        const Start settled = TimeStart({program}, true);
        const Start floor = TimeStart(Floor("--bare"), true);
        std::printf("PSS settled, all processes: vantrel %.1f MiB, bare web view %.1f MiB\n", settled.pssMiB,
                    floor.pssMiB);
        std::printf(
            "  of which anonymous and shared memory (no mapped files): vantrel %.1f MiB, bare web view "
            "%.1f MiB\n",
            settled.ownMiB, floor.ownMiB);
    }
    return 0;
}
