// The wall time of every shipped problem in the real window (offscreen), run
// at Full Speed and at Normal: each problem is shown as choosing it does, the
// pace is chosen in the Speed menu, Run is clicked, and the time until the
// run has ended is taken. Not a test: it only prints a table, so that what a
// class waits for each problem can be read off.
//   problem_wall_times [library folder]   (default: the library in the source tree)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWebEngineView>

#include "app/app_state.h"
#include "library/paths.h"
#include "platform/app_error.h"
#include "qt/qt_engine_setup.h"
#include "qt/qt_main_window.h"
#include "qt/qt_viewer.h"
#include "run/run_control.h"
#include "ui/article_pane.h"
#include "smoke.h"
#include "ui/main_window.h"

namespace {

namespace fs = std::filesystem;

struct Problem {
    std::string model, problem;
};

// Every problem of the library, in name order of model and problem, as the
// program lists folders.
std::vector<Problem> ProblemsOf(const fs::path& library) {
    std::vector<Problem> out;
    for (const auto& m : fs::directory_iterator(library / "Models")) {
        if (!fs::is_directory(m.path() / "Problems")) continue;
        for (const auto& p : fs::directory_iterator(m.path() / "Problems"))
            if (fs::is_regular_file(p.path() / "index.htm"))
                out.push_back({m.path().filename().string(), p.path().filename().string()});
    }
    std::sort(out.begin(), out.end(), [](const Problem& a, const Problem& b) {
        return a.model != b.model ? a.model < b.model : a.problem < b.problem;
    });
    return out;
}

// A program folder holding a copy of the library, so that nothing a run
// writes reaches the source tree.
std::string CopyOfLibrary(const fs::path& library) {
    char pattern[] = "/tmp/vantrel-wall-times-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::fprintf(stderr, "problem_wall_times: no temporary folder\n");
        std::exit(1);
    }
    fs::copy(library, pattern, fs::copy_options::recursive);
    return pattern;
}

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

bool WaitForPage(vantrel::qt::QtViewer& viewer, const std::string& suffix) {
    const QString wanted = QString::fromStdString(suffix);
    return WaitUntil([&] {
        return !viewer.Loading() && viewer.LoadsFinished() > 0 && viewer.View() &&
               viewer.View()->url().toString().endsWith(wanted);
    });
}

// A message box of a run would wait for a click that never comes offscreen:
// each is answered with its default button, and its first line kept.
class BoxAnswerer {
public:
    BoxAnswerer() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            const std::string text = box->text().toStdString();
            texts.push_back(text.substr(0, text.find_first_of("\r\n")));
            QAbstractButton* answer = box->defaultButton();
            if (!answer && !box->buttons().isEmpty()) answer = box->buttons().front();
            if (answer) answer->click();
        });
        m_timer.start(20);
    }
    std::vector<std::string> texts;

private:
    QTimer m_timer;
};

vantrel::ArticleLocation LocationOf(const std::string& fullPath) {
    vantrel::ArticleLocation loc;
    loc.FullPath = fullPath;
    loc.Found = "TRUE";
    vantrel::SplitLocationPath(loc);
    return loc;
}

// Makes the problem current and shows it as choosing it with the Model: and
// Problem: buttons does (the model article first, then the problem), without
// the chooser's window.
bool ShowProblem(vantrel::qt::QtMainWindow& window, const std::string& folder, const Problem& p) {
    vantrel::MainWindow& core = window.Core();
    vantrel::AppState& s = core.State();
    const std::string model = folder + "/Models/" + p.model;
    s.CurrentModel = LocationOf(model + "/index.htm");
    core.Article().CleanAndStartModel();
    // The model article loads first, as a user sees it.
    if (!WaitForPage(window.Viewer(), "/Models/" + p.model + "/index.htm")) return false;
    s.CurrentProblem = LocationOf(model + "/Problems/" + p.problem + "/index.htm");
    s.SourceState = "MODEL";
    core.Article().cmdToggleModelProblem_Click();
    return WaitForPage(window.Viewer(), "/Models/" + p.model + "/Problems/" + p.problem + "/index.htm");
}

struct Timing {
    bool ran = false;
    double seconds = 0;
    long long steps = 0;
    std::string status;             // the status line once the run has ended
    std::vector<std::string> boxes;  // message boxes the run showed
};

Timing RunAt(vantrel::qt::QtMainWindow& window, const std::string& folder, const Problem& p,
             vantrel::MenuItem& pace, BoxAnswerer& answerer) {
    Timing t;
    vantrel::MainWindow& core = window.Core();
    try {
        if (!ShowProblem(window, folder, p)) {
            vantrel::qt::QtViewer& v = window.Viewer();
            t.status = "(the problem's page did not load: " + std::string(v.Loading() ? "loading" : "not loading") +
                       ", " + std::to_string(v.LoadsFinished()) + " loads, last " + (v.LastLoadOk() ? "ok" : "failed") +
                       ", at " + (v.View() ? v.View()->url().toString().toStdString() : std::string("no view")) + ")";
            return t;
        }
    } catch (const vantrel::AppError& e) {
        t.status = "(not shown: " + e.Description().substr(0, e.Description().find('\r')) + ")";
        return t;
    }
    if (!core.Controls().cmdRun0.Enabled()) {
        t.status = "(Run is not enabled)";
        return t;
    }
    pace.Click();
    Settle();
    answerer.texts.clear();
    vantrel::RunControl& run = core.Run();
    const auto start = std::chrono::steady_clock::now();
    try {
        core.Controls().cmdRun0.Click();
    } catch (const vantrel::AppError& e) {
        // The binding would report it in a message box; kept as one here.
        answerer.texts.push_back("error " + std::to_string(e.Number()) + ": " +
                                 e.Description().substr(0, e.Description().find('\r')));
    }
    // The run ends inside the click; the wait only guards a run left going.
    WaitUntil([&] { return !run.Running(); }, 600000);
    const auto end = std::chrono::steady_clock::now();
    t.ran = !run.Running();
    t.seconds = std::chrono::duration<double>(end - start).count();
    t.steps = run.StepsPolled();
    t.status = core.Controls().lblRunStatus.Caption();
    t.boxes = answerer.texts;
    Settle();
    return t;
}

std::string Cell(const Timing& t) {
    if (!t.ran) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", t.seconds);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    vantrel::qt::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    const fs::path library = argc > 1 ? fs::path(argv[1]) : fs::path(VANTREL_LIBRARY_DIR);
    const std::vector<Problem> problems = ProblemsOf(library);
    const std::string folder = CopyOfLibrary(library);
    const bool smoke = vantrel::bench::SmokeRun();

    struct Row {
        Problem p;
        Timing full, normal;
    };
    std::vector<Row> rows;
    bool ok = true;
    {
        BoxAnswerer answerer;
        vantrel::qt::QtMainWindow window(vantrel::qt::QtMainWindow::Options{folder});
        window.show();
        Settle();
        window.Load();
        WaitUntil([&] { return !window.Viewer().Loading(); });
        Settle();
        vantrel::MainControls& c = window.Core().Controls();
        for (const Problem& p : problems) {
            Row row{p, RunAt(window, folder, p, c.mnuSpeedFull, answerer), {}};
            // A smoke run takes each problem at Full Speed only: at Normal
            // every run lasts its twenty seconds.
            if (!smoke) row.normal = RunAt(window, folder, p, c.mnuSpeedNormal, answerer);
            ok = ok && row.full.ran && (smoke || row.normal.ran);
            std::fprintf(stderr, "%s/%s: %s s, %s s\n", p.model.c_str(), p.problem.c_str(), Cell(row.full).c_str(),
                         Cell(row.normal).c_str());
            rows.push_back(row);
        }
        c.mnuSpeedFull.Click();
    }
    Settle();
    fs::remove_all(folder);

    std::printf("%-30s %-26s %8s %10s %10s  %s\n", "model", "problem", "steps", "full [s]", "normal [s]",
                "status line at Full Speed | at Normal");
    for (const Row& r : rows) {
        // What a model computes never depends on the pace: a step count that
        // differs between the two runs is shown as both.
        std::string steps = std::to_string(r.full.steps);
        if (r.normal.ran && r.normal.steps != r.full.steps) steps.append(1, '/').append(std::to_string(r.normal.steps));
        std::printf("%-30s %-26s %8s %10s %10s  %s | %s\n", r.p.model.c_str(), r.p.problem.c_str(), steps.c_str(),
                    Cell(r.full).c_str(), Cell(r.normal).c_str(), r.full.status.c_str(), r.normal.status.c_str());
    }
    for (const Row& r : rows)
        for (const auto* t : {&r.full, &r.normal})
            for (const std::string& box : t->boxes)
                std::printf("message at %s, %s/%s: %s\n", t == &r.full ? "Full Speed" : "Normal", r.p.model.c_str(),
                            r.p.problem.c_str(), box.c_str());
    return ok ? 0 : 1;
}
