#pragma once

#include <QPointer>

class QMenu;
class QMenuBar;

namespace vantrel {
class ModelsMenu;
struct MainControls;
}  // namespace vantrel

namespace vantrel::qt {

class EventGuard;

// The "Models" sub-menu of the Work menu, before Problems: filled from the
// core's list each time it opens, one entry a model by its title, the
// loaded one ticked. Usable while Model: is.
class QtModelsMenu {
public:
    QtModelsMenu(ModelsMenu& models, MainControls& controls, QMenuBar* bar, const EventGuard& guard);

    QMenu* Menu() const { return m_menu.data(); }

private:
    void Fill();

    ModelsMenu& m_models;
    const EventGuard& m_guard;
    QPointer<QMenu> m_menu;
};

}  // namespace vantrel::qt
