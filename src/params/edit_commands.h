#pragma once

#include <string>

namespace vantrel {

struct AppState;
struct MainControls;
class ArticlePane;
class Desktop;
class ParameterTable;
class Viewer;

// Writes the text and a CR LF pair as the whole new content of the file,
// beside it first and then renamed over it, so a failure leaves the old file
// whole. Failures carry the context "when opening a file `path` in `write_f`
// module" or "when writing a file ...".
void write_f(const std::string& path, const std::string& text);

// Save From Text, Save As and Apply Parameters.
class EditCommands {
public:
    EditCommands(AppState& state, MainControls& controls, Viewer& viewer, ArticlePane& article,
                 ParameterTable& params, Desktop& desktop);

    void cmdSaveSilently_Click();
    void cmdSaveProblem_Click();
    void cmdApply_Click();

private:
    void SaveAs();

    AppState& m_state;
    MainControls& m_c;
    Viewer& m_viewer;
    ArticlePane& m_article;
    ParameterTable& m_params;
    Desktop& m_desktop;
};

}  // namespace vantrel
