#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vantrel {

struct AppState;
class Button;

// A problem of the current model as the Problems menu lists it.
struct ProblemEntry {
    std::string folder;    // the problem's folder, as the chooser accepts it
    std::string title;     // the article's own title, else its folder's caption
    bool current = false;  // the problem loaded now
};

// A model of the library with its problems, as Work, Models and Work,
// Problems list them.
struct ModelEntry {
    std::string folder;  // the model's folder, as the chooser accepts it
    std::string title;
    bool current = false;  // the model loaded now
    std::vector<ProblemEntry> problems;
};

// The current model's problems in the order of their folders' names: every
// folder of the model's "Problems" folder that holds an article. Empty when
// no model is loaded or it has no problems. An article that cannot be read,
// or names no title, is listed by its folder's caption; titles that two
// problems share are told apart by their folders' names.
std::vector<ProblemEntry> ListProblems(const AppState& state);
// The same for the model in `modelFolder`.
std::vector<ProblemEntry> ListProblemsOf(const std::string& modelFolder, const AppState& state);

// The library's models in the order of their folders' names, each with its
// problems: every folder of ModelsFolder that holds an article, titled as
// problems are. A current model outside that folder comes first, so that
// its problems are listed all the same.
std::vector<ModelEntry> ListLibrary(const AppState& state);

// The Problems menu, beside Problem: and its chooser: every model's problems
// by title. Choosing one does what Problem: does when the chooser accepts
// that problem's folder, unsaved edits asked about first; a problem of
// another model has its model chosen first, as Model: would accept it.
class ProblemsMenu {
public:
    // `modelFolder` is empty for a problem of the current model.
    using Choice = std::function<void(const std::string& folder, const std::string& modelFolder)>;
    ProblemsMenu(const AppState& state, Button& cmdSelectProblem0, Choice choose);

    // Read anew each time the menu opens: folders may come and go.
    std::vector<ProblemEntry> Entries() const { return ListProblems(m_state); }
    std::vector<ModelEntry> Library() const { return ListLibrary(m_state); }
    // The single line of a menu that lists nothing.
    static std::string NoProblemsCaption() { return "No problems for this model"; }
    // The menu can be used while Problem: can be pressed.
    bool Enabled() const;
    void Choose(const std::string& folder);

private:
    const AppState& m_state;
    Button& m_cmdSelectProblem0;
    Choice m_choose;
};

}  // namespace vantrel
