#pragma once

#include <string>

namespace vantrel {

struct AppState;
struct MainControls;
class Desktop;
class EnlargedBoxes;
class ParameterTable;
class Viewer;

// The three panes over the main area (article, enlarged graphs, slide), at
// most one shown at a time, and the state line.
class Panes {
public:
    Panes(AppState& state, MainControls& controls, Viewer& viewer, EnlargedBoxes& enlarged,
          ParameterTable& params, Desktop& desktop);

    void DisplayState();
    // Hides every pane but the one named: "cmdHideArticles", "Hide Enlarged"
    // or "Hide Slide"; any other text hides all three.
    void ClearFieldOnMainFrame(const std::string& exceptThisCaption);
    void cmdHideArticles_Click();
    // The article pane in its text view becomes the one visible pane (for a
    // help text put into the text pane).
    void ShowTextPane();
    void ToggleEnlarged();
    void ToggleSlide();
    void cmdSnapTab_Click() { ToggleEnlarged(); }
    void cmdDisplaySnapShot_Click() { ToggleSlide(); }

private:
    void ShowArticleControl();

    AppState& m_state;
    MainControls& m_c;
    Viewer& m_viewer;
    EnlargedBoxes& m_enlarged;
    ParameterTable& m_params;
    Desktop& m_desktop;
};

}  // namespace vantrel
