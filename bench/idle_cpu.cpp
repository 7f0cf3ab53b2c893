// The processor time the real window takes while nothing happens, with every
// window of the program open: Parameters in Use, Run Report, the slide and
// the enlarged graphs, after one run. It counts the program's process and all
// of its child processes (the engine's), over an idle stretch of the event
// loop, once on the shipped library and once with its articles padded to
// several megabytes, and once more on the shipped library in Edit mode on
// the page view. Not a test: it only prints.
//   idle_cpu [seconds [settle seconds]]   (default 10 after 10 of settling;
//   a smoke run idles a moment)
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "qt/qt_engine_setup.h"
#include "qt/qt_main_window.h"
#include "smoke.h"
#include "ui/main_window.h"

namespace {

namespace fs = std::filesystem;

int g_settleMs = 10000;

// utime + stime of one process (all its threads), in clock ticks; its parent.
bool ProcessTicks(const fs::path& stat, long long& ticks, int& parent) {
    std::ifstream in(stat);
    std::string line;
    if (!std::getline(in, line)) return false;
    // The name in parentheses may hold blanks: the fields follow its ")".
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    std::vector<std::string> f;
    while (fields >> field) f.push_back(field);
    // f[0] is the state (field 3): ppid is field 4, utime 14, stime 15.
    if (f.size() < 13) return false;
    parent = std::stoi(f[1]);
    ticks = std::stoll(f[11]) + std::stoll(f[12]);
    return true;
}

// This process and every descendant, by pid: their ticks.
std::map<int, long long> FamilyTicks() {
    std::map<int, long long> ticks;
    std::map<int, int> parents;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        long long t = 0;
        int parent = 0;
        if (ProcessTicks(entry.path() / "stat", t, parent)) {
            ticks[std::stoi(name)] = t;
            parents[std::stoi(name)] = parent;
        }
    }
    std::map<int, long long> family;
    const int self = ::getpid();
    for (const auto& [pid, t] : ticks) {
        for (int p = pid; p > 1;) {
            if (p == self) {
                family[pid] = t;
                break;
            }
            const auto up = parents.find(p);
            if (up == parents.end()) break;
            p = up->second;
        }
    }
    return family;
}

void Settle(int rounds = 10) {
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ::usleep(20000);
    }
}

// The event loop as the program runs it, with nothing to do for a while.
void Idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A copy of the library's Beats model; `padding` bytes of paragraphs are
// added to each of its articles.
std::string BeatsFolder(const fs::path& library, std::size_t padding) {
    const fs::path folder = fs::temp_directory_path() / ("vantrel-idle-cpu-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "Models");
    fs::copy(library / "Models" / "beats", folder / "Models" / "beats", fs::copy_options::recursive);
    fs::copy(library / "Readme", folder / "Readme", fs::copy_options::recursive);
    if (padding == 0) return folder.string();
    std::string filler;
    for (int n = 0; filler.size() < padding; ++n)
        filler += "<p>Paragraph " + std::to_string(n) +
                  " of a long article: the beats of two close frequencies, told at length.</p>\r\n";
    for (const auto& entry : fs::recursive_directory_iterator(folder / "Models" / "beats")) {
        if (entry.path().filename() != "index.htm") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const std::size_t end = text.rfind("</body>");
        text.insert(end == std::string::npos ? text.size() : end, filler);
        std::ofstream(entry.path(), std::ios::binary) << text;
    }
    return folder.string();
}

bool Measure(const fs::path& library, const char* what, std::size_t padding, int seconds,
             bool editPage = false) {
    const std::string folder = BeatsFolder(library, padding);
    bool ok = true;
    {
        vantrel::qt::QtMainWindow window(vantrel::qt::QtMainWindow::Options{folder});
        window.show();
        Settle();
        window.Load();
        Settle(50);
        vantrel::MainControls& c = window.Core().Controls();
        c.cmdRun0.Click();
        Settle();
        for (vantrel::MenuItem* item : {&c.mnuParametersInUse, &c.mnuRunReport}) item->Click();
        for (vantrel::Button* button : {&c.cmdDisplaySnapShot0, &c.cmdSnapTab0}) {
            if (!button->Enabled()) {
                std::printf("%s: a window cannot be opened: %s is not enabled\n", what,
                            button->Caption().c_str());
                ok = false;
            }
            button->Click();
        }
        if (editPage) {
            // Edit mode on the page view, where the viewer watches the page
            // for edits; the editor's warning is answered as it comes.
            QTimer answer;
            QObject::connect(&answer, &QTimer::timeout, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    QAbstractButton* b = box->defaultButton();
                    if (!b && !box->buttons().isEmpty()) b = box->buttons().front();
                    if (b) b->click();
                }
            });
            answer.start(20);
            c.cmdEditOrView.Click();
            if (window.Core().State().ViewerState != "BROWSER") c.cmdSelectViewer.Click();
            Settle(50);
        }
        Settle(50);
        // The engine's processes settle too: a long page keeps them busy for
        // a while after it showed.
        Idle(g_settleMs);
        std::printf("%s: idle for %d s from now\n", what, seconds);
        std::fflush(stdout);
        const std::map<int, long long> before = FamilyTicks();
        Idle(seconds * 1000);
        const std::map<int, long long> after = FamilyTicks();
        long long self = 0, children = 0;
        for (const auto& [pid, t] : after) {
            const auto b = before.find(pid);
            const long long used = t - (b == before.end() ? 0 : b->second);
            (pid == ::getpid() ? self : children) += used;
        }
        const double msPerTick = 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
        std::printf(
            "%s: idle %d s with every window open: program %.0f ms, its %zu child processes %.0f ms "
            "of processor time (%.2f %% of a core)\n",
            what, seconds, self * msPerTick, after.size() - 1, children * msPerTick,
            100.0 * (self + children) * msPerTick / (seconds * 1000.0));
        std::fflush(stdout);
    }
    Settle();
    fs::remove_all(folder);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    vantrel::qt::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    const bool smoke = vantrel::bench::SmokeRun();
    const int seconds = smoke ? 1 : (argc > 1 ? std::max(1, std::atoi(argv[1])) : 10);
    g_settleMs = smoke ? 500 : (argc > 2 ? std::max(0, std::atoi(argv[2])) : 10) * 1000;
    const fs::path library(VANTREL_LIBRARY_DIR);
    bool ok = Measure(library, "shipped library", 0, seconds);
    ok = Measure(library, "articles of 3.6 MB", 3600u * 1000u, seconds) && ok;
    ok = Measure(library, "shipped library, Edit mode on the page", 0, seconds, true) && ok;
    return ok ? 0 : 1;
}
