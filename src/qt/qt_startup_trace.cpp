/*
 * Prints time-stamped marks for the start-up stages, each public function checking the environment
 * variable before it does anything. Both ways of waiting for a loaded page end in Painted, the one
 * place that may also quit the program.
 */
#include "qt/qt_startup_trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <QWebEngineView>
#include <QWidget>

#include "qt/qt_first_expose.h"
#include "qt/qt_viewer.h"

namespace vantrel::qt {

namespace {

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
    // floor windows mark theirs.
    auto loaded = [&viewer] { return !viewer.Loading() && viewer.LoadsFinished() > 0; };
    auto mark = [] { QTimer::singleShot(0, qApp, [] { Painted(); }); };
    // A load that has already ended may bring no further callback, so the state is tested before
    // waiting for one.
    if (loaded()) return mark();
    viewer.SetLoadEnded([&viewer, loaded, mark] {
        if (!loaded()) return;
        viewer.SetLoadEnded(nullptr);
        mark();
    });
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
