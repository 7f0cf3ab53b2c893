#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/article_location.h"

namespace vantrel {

struct AppState;
struct MainControls;
class Panes;
class ParameterTable;
class Viewer;

// What showing a newly chosen article changes, taken before it is shown. If
// showing it fails half way (the text pane already emptied, Save enabled by
// that change), Restore puts the window back as it was, so that no save can
// write an empty or foreign text over the article the state words name.
class ArticleSnapshot {
public:
    // What Restore puts back.
    enum class Scope {
        // Everything: the state words but VisibleState, the model and
        // problem, the parameter table, the text pane and its captions, and
        // the viewer on the article the state words name, in the mode that
        // EditState names; then the state line, the captions and the Display
        // button follow the words put back, since a command run meanwhile
        // showed the words of the display that failed. Whether the article
        // pane shows stays as such a command left it; when it shows, it shows
        // in the view ViewerState names.
        Article,
        // The text pane (its text, where it came from), the enabled states of
        // Run, Save and Apply, and the model's and problem's captions. For a
        // display that sets no state word before it can fail: a state word
        // changed meanwhile was changed by a command run during one of its
        // yields, and the later command wins, with all that follows from it.
        TextPane,
    };

    ArticleSnapshot(AppState& state, MainControls& controls, ParameterTable& params, Viewer& viewer,
                    Panes& panes);
    void Restore(Scope scope = Scope::Article);

private:
    struct Entry {
        std::string name, value, units;
    };

    AppState& m_state;
    MainControls& m_c;
    ParameterTable& m_params;
    Viewer& m_viewer;
    Panes& m_panes;

    ArticleLocation m_model, m_problem;
    std::string m_source, m_edit, m_viewerState;
    std::string m_text, m_textArticle;
    AppState::TextPaneOrigin m_textFrom;
    bool m_locked;
    bool m_widened;
    std::array<bool, 6> m_enabled{};
    std::string m_modelCaption, m_problemCaption;
    std::vector<Entry> m_table;
};

}  // namespace vantrel
