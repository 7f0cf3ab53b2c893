#pragma once

#include <functional>
#include <string>

#include "app/article_location.h"

namespace vantrel {

struct AppState;
struct MainControls;
class Desktop;
class Panes;
class ParameterTable;
class Viewer;

// The whole content of a file as bytes. Failures carry the context
// "error opening file `path`" or " error reading file `path`".
std::string read_f(const std::string& filePath);

// The article pane: which article shows, in which view and mode, and the
// enabled states of Run, Save and Apply that follow from it.
class ArticlePane {
public:
    ArticlePane(AppState& state, MainControls& controls, Viewer& viewer, Panes& panes,
                ParameterTable& params, Desktop& desktop);

    std::string LoadArticle(const ArticleLocation& location, const std::string& parseWord);

    void cmdToggleModelProblem_Click();
    void cmdEditOrView_Click();
    void cmdSelectViewer_Click();

    void DisplayModelInTextState();
    void DisplayModelInDefaultStates();
    void DisplayProblemInDefaultStates();
    void CleanAndStartModel();

    void txtProblemText_Change();
    // An edit in the page view enables Save As and Apply, as a change of the
    // text pane does.
    void txtProblem_PageEdited();

    void mnuEditor_Click();
    void mnuUser_Click();
    void mnuText_Click();
    void mnuBrowser_Click();

    // The warning shown when the viewer becomes editable.
    static std::string EditorWarning();

    // Told each time the Display toggle has shown an article (every choice
    // of a model or problem ends there).
    void SetOnShown(std::function<void()> onShown) { m_onShown = std::move(onShown); }

private:
    void EditOrViewSteps();

    AppState& m_state;
    MainControls& m_c;
    Viewer& m_viewer;
    Panes& m_panes;
    ParameterTable& m_params;
    Desktop& m_desktop;
    std::function<void()> m_onShown;
};

}  // namespace vantrel
