#pragma once

namespace vantrel {

struct AppState;
class Desktop;
class GraphLayout;
class MemoryBudget;
class ParameterTable;
class RunControl;
class RunRecord;
class Surface;

// What a model run reaches of the window: its parameters, the poll of the
// run control, the graph layout, the main window's surface, the desktop,
// the memory the run's data may take (its arrays first, then what is kept of
// it), and where the run's data are kept beside its drawing (none in some
// tests).
struct ModelContext {
    ParameterTable& params;
    Desktop& desktop;
    RunControl& run;
    GraphLayout& layout;
    Surface& frmMain;
    const AppState& state;
    MemoryBudget& budget;
    RunRecord* record = nullptr;
};

}  // namespace vantrel
