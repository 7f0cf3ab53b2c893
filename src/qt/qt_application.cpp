#include "qt/qt_application.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QTimer>

#include <fontconfig/fontconfig.h>

#include "library/command_line.h"
#include "library/user_library.h"
#include "qt/qt_engine_setup.h"
#include "qt/qt_main_window.h"
#include "qt/qt_settings.h"
#include "qt/qt_startup_trace.h"
#include "ui/main_window.h"

namespace vantrel::qt {
namespace {

namespace fs = std::filesystem;

constexpr const char kAppId[] = "org.vantrel.Vantrel";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The executable's folder, read before the application object exists (for
// --help, which needs no display).
std::string ExecutableFolder(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0 ? argv0 : "", ec);
    return exe.parent_path().string();
}

// Where a user's own copy of the library lies; empty when no variable names one.
std::string UserLibraryFolder() {
    const std::string xdg = Environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/vantrel";
    const std::string home = Environment("HOME");
    return home.empty() ? std::string() : home + "/.local/share/vantrel";
}

// The library of this process: its executable's folder, the command line
// left after Qt took its own options, and the environment.
LibraryChoice ChooseProcessLibrary(int argc, char** argv) {
    LibraryRequest request;
    request.executableFolder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    for (int i = 1; i < argc; ++i) request.arguments.emplace_back(argv[i]);
    request.libraryVariable = Environment("VANTREL_LIBRARY");
    request.xdgDataHome = Environment("XDG_DATA_HOME");
    request.home = Environment("HOME");
    request.programVersion = VANTREL_VERSION;
    return ChooseLibrary(request);
}

// The program's icon: from the icon theme when it is installed, else the
// sizes rendered beside the executable in the build tree or installed
// below the library's share folder.
QIcon ProgramIcon(const std::string& executableFolder) {
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(kAppId));
    if (!icon.isNull() && !icon.availableSizes().isEmpty()) return icon;
    const fs::path exe(executableFolder);
    const fs::path shared = fs::path(ShippedLibraryFolder(executableFolder)).parent_path();
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string name = std::string(kAppId) + ".png";
        const std::string side = std::to_string(size);
        for (const fs::path& file : {exe / "icons" / side / name,
                                     shared / "icons" / "hicolor" / (side + "x" + side) / "apps" / name}) {
            std::error_code ec;
            if (!fs::is_regular_file(file, ec)) continue;
            icon.addFile(QFile::decodeName(file.string().c_str()), QSize(size, size));
            break;
        }
    }
    return icon;
}

// Told on standard error as well as in the window, so that a start from a
// terminal or a desktop's log keeps it.
void WarnOnStandardError(const std::string& text) {
    std::string line = text;
    for (char& c : line)
        if (c == '\r') c = ' ';
    std::cerr << "vantrel: " << line << '\n';
}

}  // namespace

void NameApplication() {
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kAppId));
}

void DescribeApplication(const std::string& executableFolder) {
    NameApplication();
    QApplication::setWindowIcon(ProgramIcon(executableFolder));
}

int RunApplication(int argc, char** argv) {
    TraceMark("main");
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLine line = ParseCommandLine(arguments);
    const std::string executableFolder = ExecutableFolder(argc > 0 ? argv[0] : nullptr);
    switch (line.action) {
        case CommandLine::Action::Help:
            std::cout << UsageText(ShippedLibraryFolder(executableFolder), UserLibraryFolder());
            return 0;
        case CommandLine::Action::Version:
            std::cout << VersionText(VANTREL_VERSION);
            return 0;
        case CommandLine::Action::Refused:
            std::cerr << "vantrel: " << line.error << "\n\n"
                      << UsageText(ShippedLibraryFolder(executableFolder), UserLibraryFolder());
            return 2;
        case CommandLine::Action::Start:
            break;
    }

    std::error_code ec;
    const std::string currentFolder = fs::current_path(ec).string();
    std::optional<GivenArticle> given;
    if (!line.article.empty()) given = LocateGivenArticle(line.article, currentFolder);
    if (given && !given->error.empty()) WarnOnStandardError(given->error);

    InstallQuietLogging();
    PrepareWebEngineEnvironment();
    // The font configuration, which the window's first text needs, is read
    // on a thread of its own while the application object starts. Nothing
    // more is looked up there: the font database and the image formats'
    // plugins are shared behind locks that the window's build would wait on.
    std::thread fontConfiguration([] { FcInit(); });
    QApplication app(argc, argv);
    ForgetStartOnlyEnvironment();
    fontConfiguration.join();
    TraceMark("application");
    NameApplication();

    LibraryChoice library;
    if (given && given->error.empty()) {
        // The article's own library is the one in use, as with --library.
        library.folder = given->libraryFolder;
        library.source = LibraryChoice::Source::Given;
        library.shippedFolder =
            ShippedLibraryFolder(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    } else {
        library = ChooseProcessLibrary(argc, argv);
    }
    TraceMark("library");
    QtMainWindow::Options options;
    options.programFolder = library.folder;
    // Kept as long as the window that writes to them.
    QtSettings settings;
    QtMainWindow window(options);
    if (given && given->error.empty()) window.SetStartArticle(*given);
    window.Core().SetShippedLibraryFolder(library.shippedFolder);
    // The Speed the user chose last time.
    window.Core().SetSettings(settings);
    TraceMark("window");
    TraceWindowShown(window);
    window.show();
    TraceMark("show");
    // Told once, over the window, before the library's first article shows.
    const std::string warning = LibraryWarning(library);
    if (!warning.empty()) {
        WarnOnStandardError(warning);
        window.Desktop().MsgBox(warning, vbOKOnly);
    }
    if (given && !given->error.empty()) window.Desktop().MsgBox(given->error, vbOKOnly);
    window.Load();
    TraceArticlePainted(window.Viewer());
    // The icon theme is looked through once the event loop runs: the window
    // and its article do not wait for it, and a task bar takes the icon of
    // a window already shown.
    QTimer::singleShot(0, &app,
                       [&executableFolder] { QApplication::setWindowIcon(ProgramIcon(executableFolder)); });
    return QApplication::exec();
}

}  // namespace vantrel::qt
