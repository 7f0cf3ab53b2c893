#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "library/article_location.h"

namespace vantrel {

struct AppState;
struct MainControls;
class ParameterTable;
class Viewer;

// What showing a newly chosen article changes, taken before it is shown. If
// showing it fails half way (the text pane already emptied, Save enabled by
// that change), Restore puts the window back as it was, so that no save can
// write an empty or foreign text over the article the state words name.
class ArticleSnapshot {
public:
    ArticleSnapshot(AppState& state, MainControls& controls, ParameterTable& params, Viewer& viewer);
    void Restore();

private:
    struct Entry {
        std::string name, value, units;
    };

    AppState& m_state;
    MainControls& m_c;
    ParameterTable& m_params;
    Viewer& m_viewer;

    ArticleLocation m_model, m_problem;
    std::string m_source, m_edit, m_viewerState, m_visible;
    std::string m_text, m_textArticle;
    AppState::TextPaneOrigin m_textFrom;
    bool m_locked;
    bool m_widened;
    std::array<bool, 6> m_enabled{};
    std::string m_modelCaption, m_problemCaption, m_viewerCaption;
    std::vector<Entry> m_table;
};

}  // namespace vantrel
