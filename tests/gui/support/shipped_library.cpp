/*
 * Gives tests access to the library that ships with the program: it lists the problems, copies the
 * library into a test folder and shows a chosen problem in the window. ShowProblem works on a
 * folder that already holds the library and on a window already started.
 */
#include "gui/support/shipped_library.h"
#include "support/location_of.h"

#include <algorithm>
#include <filesystem>

#include "app/app_state.h"
#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "library/paths.h"
#include "qt/qt_main_window.h"
#include "ui/article_pane.h"
#include "ui/main_window.h"

namespace vantrel::test {

namespace fs = std::filesystem;

std::vector<ShippedProblem> ShippedProblems() {
    std::vector<ShippedProblem> out;
    // Each entry under Models must be a folder with a Problems folder in it, or the inner iterator
    // throws.
    for (const auto& m : fs::directory_iterator(fs::path(VANTREL_SOURCE_DATA) / "Models"))
        for (const auto& p : fs::directory_iterator(m.path() / "Problems"))
            out.push_back({m.path().filename().string(), p.path().filename().string()});
    // Directory order is unspecified; sorting keeps the order of the cases the same on every
    // machine.
    std::sort(out.begin(), out.end(), [](const ShippedProblem& a, const ShippedProblem& b) {
        return a.model != b.model ? a.model < b.model : a.problem < b.problem;
    });
    return out;
}

void CopyShippedLibrary(ProgramFolder& folder) {
    fs::copy(fs::path(VANTREL_SOURCE_DATA), folder.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

bool ShowProblem(qt::QtMainWindow& window, const std::string& programFolder, const ShippedProblem& p) {
    MainWindow& core = window.Core();
    AppState& s = core.State();
    const std::string model = programFolder + "/Models/" + p.model;
    s.CurrentModel = LocationOf(model + "/index.htm");
    core.Article().CleanAndStartModel();
    s.CurrentProblem = LocationOf(model + "/Problems/" + p.problem + "/index.htm");
    // The click below switches between the model and problem articles, so the state is set to the
    // model first to make it land on the problem.
    s.SourceState = "MODEL";
    core.Article().cmdToggleModelProblem_Click();
    // The model is part of the ending, so a problem of the same name in another model does not
    // count.
    return WaitForPage(window.Viewer(), "/Models/" + p.model + "/Problems/" + p.problem + "/index.htm");
}

}  // namespace vantrel::test
