#pragma once

#include <QPointer>

class QMenu;
class QMenuBar;

namespace vantrel {
class ProblemsMenu;
struct MainControls;
}  // namespace vantrel

namespace vantrel::qt {

class EventGuard;

// The "Problems" sub-menu at the end of the Work menu: filled from the
// core's list each time it opens, every model's problems by their titles
// under their model's, the loaded one ticked. Usable while Problem: is.
class QtProblemsMenu {
public:
    QtProblemsMenu(ProblemsMenu& problems, MainControls& controls, QMenuBar* bar, const EventGuard& guard);

    QMenu* Menu() const { return m_menu.data(); }

private:
    void Fill();
    void SyncEnabled();

    ProblemsMenu& m_problems;
    MainControls& m_c;
    const EventGuard& m_guard;
    QPointer<QMenu> m_menu;
};

}  // namespace vantrel::qt
