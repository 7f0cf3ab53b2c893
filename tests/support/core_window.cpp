/*
 * Sets the program folder on the desktop before a window can exist, builds the window on the
 * recording parts and writes articles into the temporary library. Articles that startup is to find
 * must be added before Start, which loads the window at once.
 */
#include "support/core_window.h"

namespace vantrel::test {

CoreWindow::CoreWindow() { desktop.programFolder = folder.Path(); }

MainWindow& CoreWindow::Create() {
    window = std::make_unique<MainWindow>(PlatformParts{desktop, mainSurface, viewer, snapShot, enlarged0});
    return *window;
}

MainWindow& CoreWindow::Start() {
    Create();
    window->Form_Load();
    return *window;
}

std::string CoreWindow::AddModel(const std::string& model, const std::string& block) {
    return folder.Write("Models/" + model + "/index.htm", Article(model, block));
}

std::string CoreWindow::AddProblem(const std::string& model, const std::string& problem,
                                   const std::string& block) {
    return folder.Write("Models/" + model + "/Problems/" + problem + "/index.htm", Article(problem, block));
}

}  // namespace vantrel::test
