#include "qt/qt_engine_setup.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QQuickWindow>
#include <QtGlobal>

#include <algorithm>

#include <unistd.h>

#include "qt/qt_article_scheme.h"

namespace vantrel::qt {

namespace {

QtMessageHandler g_previousHandler = nullptr;
// Whether the toolkit was told here to load no OpenGL, for its start only.
bool g_driverOffSet = false;

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtCriticalMsg && type != QtFatalMsg) return;
    if (g_previousHandler) g_previousHandler(type, context, message);
}

}  // namespace

bool SoftwareComposition(const QByteArray& quickBackend) {
    return quickBackend.isEmpty() || quickBackend == "software";
}

bool DebugOutputWanted() { return qgetenv("VANTREL_DEBUG") == "1"; }

void InstallQuietLogging() {
    if (DebugOutputWanted()) return;
    g_previousHandler = qInstallMessageHandler(QuietHandler);
}

void PrepareWebEngineEnvironment() {
    // The engine draws the pages in software and the view composes them in
    // software too, so the graphics driver is never loaded: the window and
    // its article appear without waiting for the driver's start (tens of
    // milliseconds, before the application object exists), its libraries are
    // not mapped, and a page looks the same. A user who names a scene graph
    // backend other than software gets the engine's own way: its OpenGL
    // contexts shared with the widgets', which must be told before the
    // application object exists.
    const bool software = SoftwareComposition(qgetenv("QT_QUICK_BACKEND"));
    if (software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
            qputenv("QT_XCB_GL_INTEGRATION", "none");
            g_driverOffSet = true;
        }
    } else {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    }
    // The viewer's own scheme, through which it reads the article's files.
    RegisterArticleScheme();

    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    const bool sandboxOff = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    QByteArray flags = EngineFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), sandboxOff, software);
    // The engine's own log lines (GPU fallbacks, renderer notes) say nothing
    // to a user; a level the user set is kept.
    const QList<QByteArray> present = flags.split(' ');
    const bool levelSet = std::any_of(present.begin(), present.end(),
                                      [](const QByteArray& f) { return f.startsWith("--log-level"); });
    if (!levelSet) flags += DebugOutputWanted() ? " --log-level=0" : " --log-level=3";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

void ForgetStartOnlyEnvironment() {
    if (!g_driverOffSet) return;
    qunsetenv("QT_XCB_GL_INTEGRATION");
    g_driverOffSet = false;
}

QByteArray EngineFlags(const QByteArray& userFlags, bool sandboxOff, bool softwareComposition) {
    // Articles are local files; the engine's own background traffic
    // (component updates, reporting, prefetching) is switched off. Flags the
    // user set are kept.
    static const char* const kQuiet[] = {
        "--disable-background-networking", "--disable-component-update",
        "--disable-domain-reliability",    "--disable-breakpad",
        "--no-pings",                      "--dns-prefetch-disable",
    };
    QByteArray flags = userFlags.trimmed();
    const QList<QByteArray> present = flags.split(' ');
    auto add = [&flags, &present](const QByteArray& flag) {
        if (present.contains(flag)) return;
        if (!flags.isEmpty()) flags += ' ';
        flags += flag;
    };
    for (const char* flag : kQuiet) add(QByteArray(flag));

    // Less memory, the same pages: without the sandbox (root) the pages'
    // process needs no zygote processes to start from; with the sandbox the
    // engine needs them.
    if (sandboxOff || present.contains(QByteArrayLiteral("--no-sandbox"))) add(QByteArrayLiteral("--no-zygote"));
    // Without OpenGL to share with the view, the engine has no GPU either.
    if (softwareComposition) add(QByteArrayLiteral("--disable-gpu"));
    return flags;
}

}  // namespace vantrel::qt
