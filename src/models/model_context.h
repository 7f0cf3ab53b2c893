#pragma once

namespace vantrel {

struct AppState;
class Desktop;
class GraphLayout;
class ParameterTable;
class RunControl;
class RunRecord;
class Surface;

// What a model run reaches of the window: its parameters, the poll of the
// run control, the graph layout, the main window's surface, the desktop,
// and where the run's data are kept beside its drawing (none in some tests).
struct ModelContext {
    ParameterTable& params;
    Desktop& desktop;
    RunControl& run;
    GraphLayout& layout;
    Surface& frmMain;
    const AppState& state;
    RunRecord* record = nullptr;
};

}  // namespace vantrel
