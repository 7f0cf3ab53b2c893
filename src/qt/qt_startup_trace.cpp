#include "qt/qt_startup_trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <QWebEngineView>
#include <QWidget>

#include "qt/qt_first_expose.h"
#include "qt/qt_viewer.h"

namespace vantrel::qt {

namespace {

// As long as the viewer waits for a page's answer.
constexpr int kArticleBoundMs = 15000;

long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void Mark(const char* what) {
    std::printf("vantrel-startup %s %lld\n", what, MonotonicNs());
    // Standard output into a pipe is block-buffered, so without the flush a mark could sit unseen
    // until exit.
    std::fflush(stdout);
}

bool QuitWanted() {
    const char* v = std::getenv("VANTREL_STARTUP_TRACE");
    return v != nullptr && std::strcmp(v, "quit") == 0;
}

void Painted() {
    Mark("painted");
    if (QuitWanted()) QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
}

}  // namespace

bool StartupTraceWanted() {
    const char* v = std::getenv("VANTREL_STARTUP_TRACE");
    // An empty value counts as unset.
    return v != nullptr && *v != '\0';
}

void TraceMark(const char* what) {
    if (StartupTraceWanted()) Mark(what);
}

void TraceWindowShown(QWidget& window) {
    if (StartupTraceWanted()) AfterFirstExpose(window, [] { Mark("shown"); });
}

void TraceArticlePainted(QtViewer& viewer) {
    if (!StartupTraceWanted()) return;
    // Marked from the event loop once the startup article has loaded, as the
    // floor windows mark theirs; an engine that never tells of the load ends
    // the wait at its deadline, so that a traced start still ends.
    auto loaded = [&viewer] { return !viewer.Loading() && viewer.LoadsFinished() > 0; };
    auto marked = std::make_shared<bool>(false);
    auto mark = [&viewer, marked] {
        if (*marked) return;
        *marked = true;
        viewer.SetLoadEnded(nullptr);
        QTimer::singleShot(0, qApp, [] { Painted(); });
    };
    if (loaded()) return mark();
    viewer.SetLoadEnded([loaded, mark] {
        if (loaded()) mark();
    });
    QTimer::singleShot(kArticleBoundMs, qApp, mark);
}

// The single-shot connection marks the first finished load only; loadFinished also comes after a
// failed load, which is marked just the same.
void TraceViewPainted(QWebEngineView& view) {
    if (!StartupTraceWanted()) return;
    QObject::connect(
        &view, &QWebEngineView::loadFinished, &view, [] { QTimer::singleShot(0, qApp, [] { Painted(); }); },
        Qt::SingleShotConnection);
}

}  // namespace vantrel::qt
