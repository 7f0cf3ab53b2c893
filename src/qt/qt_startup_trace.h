#pragma once

class QWidget;
class QWebEngineView;

namespace vantrel::qt {

class QtViewer;

// For the start-up benchmark: with VANTREL_STARTUP_TRACE set, the moments
// the window first paints and the startup article has been loaded into the
// viewer are written to standard output as "vantrel-startup shown <ns>" and
// "vantrel-startup painted <ns>" (nanoseconds of the monotonic clock, which
// the benchmark shares); with VANTREL_STARTUP_TRACE=quit the program ends
// itself after the second. Without the variable nothing is done.
bool StartupTraceWanted();
// A stage of the start on its way ("vantrel-startup <what> <ns>"), which the
// benchmark shows beside the two marks above when asked for.
void TraceMark(const char* what);
void TraceWindowShown(QWidget& window);
// After the startup sequence: marks the viewer's article painted once no
// load is pending any more.
void TraceArticlePainted(QtViewer& viewer);
// The same for a bare web view (the benchmark's own floor windows).
void TraceViewPainted(QWebEngineView& view);

}  // namespace vantrel::qt
