#pragma once

namespace vantrel {

class MainWindow;
struct GivenArticle;

// The startup sequence, run once when the main window is loaded: character
// constants, layout, an empty parameter table, the graph colours, then the
// first model and its first problem, displayed. With an article given on
// the command line, its model (and its problem, when it is one) takes the
// place of the first ones found; a model's article alone stays shown as
// text, as after choosing the model.
void RunStartup(MainWindow& window, const GivenArticle* given = nullptr);

}  // namespace vantrel
