// Long use of the real window (offscreen): the conductivity model run 20
// times in a row and Beats 100 times, each on an article of the shipped
// library, with the resident memory printed after every run. Not a test: it
// only prints, so that growth from run to run can be read off.
//   long_use [library folder]   (default: the library in the source tree)
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>

#include "qt/qt_engine_setup.h"
#include "qt/qt_main_window.h"
#include "run/run_control.h"
#include "smoke.h"
#include "ui/main_window.h"

namespace {

namespace fs = std::filesystem;

long ResidentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A program folder holding one model of the library (and the help texts), so
// that the window starts on that model and its first problem.
std::string OneModelFolder(const fs::path& library, const std::string& model) {
    const fs::path folder = fs::temp_directory_path() / ("vantrel-long-use-" + model);
    fs::remove_all(folder);
    fs::create_directories(folder / "Models");
    fs::copy(library / "Models" / model, folder / "Models" / model, fs::copy_options::recursive);
    fs::copy(library / "Readme", folder / "Readme", fs::copy_options::recursive);
    return folder.string();
}

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

bool RunMany(const fs::path& library, const std::string& model, int runs) {
    const std::string folder = OneModelFolder(library, model);
    bool ok = true;
    {
        vantrel::qt::QtMainWindow window(vantrel::qt::QtMainWindow::Options{folder});
        window.show();
        Settle();
        window.Load();
        Settle();
        vantrel::MainWindow& core = window.Core();
        std::printf("%s: after start %ld KiB\n", model.c_str(), ResidentKiB());
        for (int i = 1; i <= runs; ++i) {
            if (!core.Controls().cmdRun0.Enabled()) {
                std::printf("%s: Run is not enabled\n", model.c_str());
                ok = false;
                break;
            }
            core.Controls().cmdRun0.Click();
            Settle();
            std::printf("%s: run %d: %ld KiB\n", model.c_str(), i, ResidentKiB());
            std::fflush(stdout);
        }
    }
    Settle();
    std::printf("%s: window closed: %ld KiB\n", model.c_str(), ResidentKiB());
    fs::remove_all(folder);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    vantrel::qt::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    const fs::path library = argc > 1 ? fs::path(argv[1]) : fs::path(VANTREL_LIBRARY_DIR);
    std::printf("start: %ld KiB\n", ResidentKiB());
    const bool smoke = vantrel::bench::SmokeRun();
    bool ok = RunMany(library, "one_dimentional_conductivity", smoke ? 2 : 20);
    ok = RunMany(library, "beats", smoke ? 2 : 100) && ok;
    return ok ? 0 : 1;
}
