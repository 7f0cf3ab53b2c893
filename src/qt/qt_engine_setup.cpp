#include "qt/qt_engine_setup.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QtGlobal>

#include <unistd.h>

#include "qt/qt_article_scheme.h"

namespace vantrel::qt {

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
    for (const char* flag : kQuiet) {
        if (present.contains(QByteArray(flag))) continue;
        if (!flags.isEmpty()) flags += ' ';
        flags += flag;
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

}  // namespace vantrel::qt
