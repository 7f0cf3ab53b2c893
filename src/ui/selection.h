#pragma once

#include <functional>
#include <string>

#include "app/article_location.h"

namespace vantrel {

struct AppState;
struct MainControls;
class ArticlePane;
class Desktop;
class LocationChooser;
class Panes;
class ParameterTable;
class Viewer;

// The rules of the library's layout: a model's article lies in a folder
// directly inside ModelsFolder, a problem's somewhere below a folder
// "Problems" below it. Each shows its message and marks `location` as not
// found when broken; it returns whether the location still counts.
bool ApplyModelRules(ArticleLocation& location, const AppState& state, Desktop& desktop);
bool ApplyProblemRules(ArticleLocation& location, const AppState& state, Desktop& desktop);

// The "Model:" and "Problem:" buttons: choose an article with the folder
// chooser, hold it against the rules, make it current and show it.
class Selection {
public:
    // The panes refresh the state line when a failed display is undone.
    Selection(AppState& state, MainControls& controls, ArticlePane& article, Panes& panes,
              ParameterTable& params, Viewer& viewer, Desktop& desktop,
              std::function<LocationChooser*()> chooser);

    void cmdSelectModel_Click();
    void cmdSelectProblem_Click();
    // What Problem: does when the chooser accepts `folder`: the chooser's
    // window is not shown, everything after it is the same.
    void SelectProblemFolder(const std::string& folder);
    // What Model: does when the chooser accepts `folder`, the model's first
    // problem taken from the list of its problems, so that no chooser shows.
    // Returns whether the model became current.
    bool SelectModelFolder(const std::string& folder);
    // A model chosen by its title: SelectModelFolder, then the problem it
    // leaves current, when that belongs to the model, is shown as Problem:
    // shows it, ready to run.
    void SelectModelByTitle(const std::string& folder);
    // Told each time a model has become current by its title.
    void SetModelChosen(std::function<void()> chosen) { m_modelChosen = std::move(chosen); }

private:
    // Returns whether the model became current.
    bool SelectModelSteps(LocationChooser* chooser, bool problemByList);
    void SelectProblemSteps(LocationChooser* chooser);

    AppState& m_state;
    MainControls& m_c;
    ArticlePane& m_article;
    Panes& m_panes;
    ParameterTable& m_params;
    Viewer& m_viewer;
    Desktop& m_desktop;
    std::function<LocationChooser*()> m_chooser;
    std::function<void()> m_modelChosen;
};

}  // namespace vantrel
