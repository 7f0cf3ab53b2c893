/*
 * Shows the one window, loads it, then returns the event loop's exit code.
 */
#include "platform/qt/qt_application.h"

#include <QApplication>

#include "platform/qt/qt_engine_setup.h"
#include "platform/qt/qt_main_window.h"

namespace vantrel::qt {

int RunApplication(int argc, char** argv) {
    PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    // Declared after app, so destroyed before it: no widget may outlive QApplication.
    QtMainWindow window;
    window.show();
    window.Load();
    return QApplication::exec();
}

}  // namespace vantrel::qt
