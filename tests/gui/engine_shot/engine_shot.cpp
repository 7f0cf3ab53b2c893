// Shows one HTML file in a bare web view and saves what the view shows as a
// PNG, once the picture has stopped changing. With --program-settings the
// engine starts with the settings the program gives it; without, with the
// engine's own (only the sandbox is left off for root, as the engine needs).
//   engine_shot [--program-settings] FILE WIDTH HEIGHT OUT.png
#include <unistd.h>
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QUrl>
#include <QWebEngineView>

#include "qt/qt_engine_setup.h"

int main(int argc, char** argv) {
    const bool program = argc > 1 && std::strcmp(argv[1], "--program-settings") == 0;
    const int first = program ? 2 : 1;
    if (argc != first + 4) {
        std::fprintf(stderr, "usage: engine_shot [--program-settings] FILE WIDTH HEIGHT OUT.png\n");
        return 2;
    }
    if (program) {
        vantrel::qt::PrepareWebEngineEnvironment();
    } else {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QApplication app(argc, argv);
    QWebEngineView view;
    view.resize(std::atoi(argv[first + 1]), std::atoi(argv[first + 2]));
    bool loaded = false, ok = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool success) {
        loaded = true;
        ok = success;
    });
    view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[first])));
    view.show();
    QElapsedTimer clock;
    clock.start();
    auto pump = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    };
    while (!loaded && clock.elapsed() < 30000) pump(50);
    if (!ok) {
        std::fprintf(stderr, "engine_shot: the page did not load\n");
        return 1;
    }
    // The same picture twice in a row, half a second apart: painted.
    QImage last;
    for (int tries = 0; tries < 40; ++tries) {
        pump(500);
        const QImage now = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!now.isNull() && now == last) break;
        last = now;
    }
    return last.save(QString::fromLocal8Bit(argv[first + 3]), "PNG") ? 0 : 1;
}
