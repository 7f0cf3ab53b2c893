#pragma once

namespace vantrel {

class MainWindow;

// The startup sequence, run once when the main window is loaded: character
// constants, layout, an empty parameter table, the graph colours, then the
// first model and its first problem, displayed.
void RunStartup(MainWindow& window);

}  // namespace vantrel
