/*
 * Passes a chosen model's folder to a callback, but only while the model button is enabled.
 */
#include "ui/models_menu.h"

#include "platform/controls.h"

namespace vantrel {

ModelsMenu::ModelsMenu(const AppState& state, Button& cmdSelectModel0,
                       std::function<void(const std::string&)> choose)
    : m_state(state), m_cmdSelectModel0(cmdSelectModel0), m_choose(std::move(choose)) {}

bool ModelsMenu::Enabled() const {
    return m_cmdSelectModel0.Enabled();
}

void ModelsMenu::Choose(const std::string& folder) {
    // Calling an empty std::function throws, so m_choose is tested first.
    if (!Enabled() || !m_choose) return;
    m_choose(folder);
}

}  // namespace vantrel
