#include "qt/qt_problems_menu.h"

#include <string>

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "qt/qt_event_guard.h"
#include "qt/qt_text_codec.h"
#include "ui/main_controls.h"
#include "ui/problems_menu.h"

namespace vantrel::qt {

QtProblemsMenu::QtProblemsMenu(ProblemsMenu& problems, MainControls& controls, QMenuBar* bar,
                               const EventGuard& guard)
    : m_problems(problems), m_c(controls), m_guard(guard) {
    // A sub-menu at the end of Work: every letter of "Problems" is an
    // access key of the menu bar or of the control panel already, so it
    // cannot stand on the bar with a key of its own.
    QMenu* work = bar->findChild<QMenu*>(QStringLiteral("mnuWork"));
    m_menu = new QMenu(QStringLiteral("P&roblems"), work ? static_cast<QWidget*>(work) : bar);
    m_menu->setObjectName(QStringLiteral("mnuProblems"));
    m_menu->menuAction()->setObjectName(QStringLiteral("mnuProblems"));
    if (work) {
        work->addSeparator();
        work->addMenu(m_menu);
    } else {
        bar->addMenu(m_menu);
    }
    QObject::connect(m_menu, &QMenu::aboutToShow, m_menu, [this] { Fill(); });
    m_c.cmdSelectProblem0.AddListener([this] { SyncEnabled(); });
    m_c.frmMain.AddListener([this] { SyncEnabled(); });
    SyncEnabled();
}

void QtProblemsMenu::SyncEnabled() {
    if (m_menu) m_menu->menuAction()->setEnabled(m_problems.Enabled());
}

void QtProblemsMenu::Fill() {
    if (!m_menu) return;
    m_menu->clear();
    const std::vector<ModelEntry> models = m_problems.Library();
    auto none = [this] {
        QAction* a = m_menu->addAction(QString::fromStdString(ProblemsMenu::NoProblemsCaption()));
        a->setObjectName(QStringLiteral("mnuNoProblems"));
        a->setEnabled(false);
    };
    if (models.empty()) return none();
    // A title is plain text: its "&" marks no access key.
    auto plain = [](const std::string& title) {
        QString text = DecodeCaption(title);
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
        return text;
    };
    auto* group = new QActionGroup(m_menu);
    int n = 0;
    for (const ModelEntry& model : models) {
        // One model's problems need no heading; several are told apart by
        // their models' titles, which the keys pass over.
        if (models.size() > 1) m_menu->addSection(plain(model.title))->setObjectName(QStringLiteral("mnuProblemsOf"));
        if (model.problems.empty()) none();
        for (const ProblemEntry& entry : model.problems) {
            QAction* a = m_menu->addAction(plain(entry.title));
            a->setObjectName(QStringLiteral("mnuProblem%1").arg(n++));
            a->setCheckable(true);
            a->setChecked(entry.current);
            a->setActionGroup(group);
            const std::string folder = entry.folder;
            QObject::connect(a, &QAction::triggered, m_menu, [this, folder] {
                m_guard.Run("in mnuProblems_Click", [this, &folder] { m_problems.Choose(folder); });
            });
        }
    }
}

}  // namespace vantrel::qt
