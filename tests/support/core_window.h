#pragma once

#include <memory>
#include <string>

#include "support/fake_viewer.h"
#include "support/recording_surface.h"
#include "support/scripted_desktop.h"
#include "support/temp_folder.h"
#include "ui/main_window.h"

namespace vantrel::test {

// The core main window on the recording fakes, with its program folder in a
// temporary folder that a test fills with a library.
struct CoreWindow {
    TempFolder folder;
    ScriptedDesktop desktop;
    RecordingSurface mainSurface{"frmMain"};
    FakeViewer viewer;
    RecordingSurface snapShot{"picSnapShot"};
    RecordingSurface enlarged0{"picEnlarged(0)"};
    std::unique_ptr<MainWindow> window;

    CoreWindow();

    // Builds the window (without loading it).
    MainWindow& Create();
    // Builds and loads it: the startup sequence runs.
    MainWindow& Start();

    MainControls& c() { return window->Controls(); }
    AppState& s() { return window->State(); }

    std::string ProgramFolder() const { return folder.Path(); }
    std::string ModelsFolder() const { return folder.Path() + "/Models"; }

    // Writes Models/<model>/index.htm and, when given, one problem.
    std::string AddModel(const std::string& model, const std::string& block);
    std::string AddProblem(const std::string& model, const std::string& problem, const std::string& block);
};

}  // namespace vantrel::test
