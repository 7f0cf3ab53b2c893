/*
 * Keeps a sub-menu of models whose entries are thrown away and rebuilt from the core's list
 * whenever it is about to open. The constructor places the menu and ties its caption action to a
 * core control; Fill makes the entries, and a triggered entry hands its folder back to the core
 * through the event guard.
 */
#include "qt/qt_models_menu.h"

#include <string>

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "qt/qt_control_binding.h"
#include "qt/qt_event_guard.h"
#include "qt/qt_text_codec.h"
#include "ui/main_controls.h"
#include "ui/models_menu.h"

namespace vantrel::qt {

QtModelsMenu::QtModelsMenu(ModelsMenu& models, MainControls& controls, QMenuBar* bar, const EventGuard& guard)
    : m_models(models), m_guard(guard) {
    // Null when the bar has no menu of that name; the sub-menu then goes on the bar itself.
    QMenu* work = bar->findChild<QMenu*>(QStringLiteral("mnuWork"));
    m_menu = new QMenu(work ? static_cast<QWidget*>(work) : bar);
    m_menu->setObjectName(QStringLiteral("mnuModels"));
    m_menu->menuAction()->setObjectName(QStringLiteral("mnuModels"));
    if (work) {
        work->addSeparator();
        work->addMenu(m_menu);
    } else {
        bar->addMenu(m_menu);
    }
    // The caption, and the enabled state that follows Model:'s, are the core's.
    BindMenuItem(controls.mnuModels, m_menu->menuAction(), m_guard, "in mnuModels_Click");
    QObject::connect(m_menu, &QMenu::aboutToShow, m_menu, [this] { Fill(); });
}

void QtModelsMenu::Fill() {
    if (!m_menu) return;
    // Deletes the entries of the last opening together with their connections, so no old folder
    // can still be chosen.
    m_menu->clear();
    const std::vector<ModelEntry> entries = m_models.Entries();
    if (entries.empty()) {
        QAction* none = m_menu->addAction(QString::fromStdString(ModelsMenu::NoModelsCaption()));
        none->setObjectName(QStringLiteral("mnuNoModels"));
        none->setEnabled(false);
        return;
    }
    // An action group is exclusive by default, so ticking one entry unticks the others.
    auto* group = new QActionGroup(m_menu);
    int n = 0;
    for (const ModelEntry& entry : entries) {
        // A title is plain text: its "&" marks no access key.
        QString text = DecodeCaption(entry.title);
        // "R&D" becomes "R&&D", which the menu shows as "R&D".
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* a = m_menu->addAction(text);
        a->setObjectName(QStringLiteral("mnuModel%1").arg(n++));
        a->setCheckable(true);
        a->setChecked(entry.current);
        a->setActionGroup(group);
        // The handler needs its own copy: the entries vector is gone once Fill returns.
        const std::string folder = entry.folder;
        QObject::connect(a, &QAction::triggered, m_menu, [this, folder] {
            m_guard.Run("in mnuModels_Click", [this, &folder] { m_models.Choose(folder); });
        });
    }
}

}  // namespace vantrel::qt
