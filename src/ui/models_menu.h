#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/problems_menu.h"

namespace vantrel {

struct AppState;
class Button;

// The Models menu, beside Model: and its chooser: the library's models by
// title. Choosing one does what Model: does when the chooser accepts that
// model's folder, unsaved edits asked about first, and then shows the
// problem it makes current, so that Run can run it.
class ModelsMenu {
public:
    ModelsMenu(const AppState& state, Button& cmdSelectModel0, std::function<void(const std::string& folder)> choose);

    // Read anew each time the menu opens: folders may come and go.
    std::vector<ModelEntry> Entries() const { return ListLibrary(m_state); }
    // The single line of a menu that lists nothing.
    static std::string NoModelsCaption() { return "No models in the library"; }
    // The menu can be used while Model: can be pressed.
    bool Enabled() const;
    void Choose(const std::string& folder);

private:
    const AppState& m_state;
    Button& m_cmdSelectModel0;
    std::function<void(const std::string&)> m_choose;
};

}  // namespace vantrel
