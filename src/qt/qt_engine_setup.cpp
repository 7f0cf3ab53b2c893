#include "qt/qt_engine_setup.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QtGlobal>

#include <algorithm>

#include <unistd.h>

#include "qt/qt_article_scheme.h"

namespace vantrel::qt {

namespace {

QtMessageHandler g_previousHandler = nullptr;

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtCriticalMsg && type != QtFatalMsg) return;
    if (g_previousHandler) g_previousHandler(type, context, message);
}

}  // namespace

bool DebugOutputWanted() { return qgetenv("VANTREL_DEBUG") == "1"; }

void InstallQuietLogging() {
    if (DebugOutputWanted()) return;
    g_previousHandler = qInstallMessageHandler(QuietHandler);
}

void PrepareWebEngineEnvironment() {
    // The engine shares its OpenGL contexts with the widgets' and must be
    // told so before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The viewer's own scheme, through which it reads the article's files.
    RegisterArticleScheme();

    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // Articles are local files; the engine's own background traffic
    // (component updates, reporting, prefetching) is switched off. Flags the
    // user set are kept.
    static const char* const kQuiet[] = {
        "--disable-background-networking", "--disable-component-update",
        "--disable-domain-reliability",    "--disable-breakpad",
        "--no-pings",                      "--dns-prefetch-disable",
    };
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const QList<QByteArray> present = flags.split(' ');
    auto add = [&](const char* flag) {
        if (present.contains(QByteArray(flag))) return;
        if (!flags.isEmpty()) flags += ' ';
        flags += flag;
    };
    for (const char* flag : kQuiet) add(flag);
    // The engine's own log lines (GPU fallbacks, renderer notes) say nothing
    // to a user; a level the user set is kept.
    const bool levelSet = std::any_of(present.begin(), present.end(),
                                      [](const QByteArray& f) { return f.startsWith("--log-level"); });
    if (!levelSet) add(DebugOutputWanted() ? "--log-level=0" : "--log-level=3");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

}  // namespace vantrel::qt
