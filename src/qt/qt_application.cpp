#include "qt/qt_application.h"

#include <cstdlib>
#include <string>

#include <QApplication>
#include <QFile>

#include "library/user_library.h"
#include "qt/qt_engine_setup.h"
#include "qt/qt_main_window.h"
#include "qt/qt_startup_trace.h"
#include "ui/main_window.h"

namespace vantrel::qt {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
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

}  // namespace

int RunApplication(int argc, char** argv) {
    PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    const LibraryChoice library = ChooseProcessLibrary(argc, argv);
    QtMainWindow::Options options;
    options.programFolder = library.folder;
    QtMainWindow window(options);
    window.Core().SetShippedLibraryFolder(library.shippedFolder);
    TraceWindowShown(window);
    window.show();
    // Told once, over the window, before the library's first article shows.
    const std::string warning = LibraryWarning(library);
    if (!warning.empty()) window.Desktop().MsgBox(warning, vbOKOnly);
    window.Load();
    TraceArticlePainted(window.Viewer());
    return QApplication::exec();
}

}  // namespace vantrel::qt
