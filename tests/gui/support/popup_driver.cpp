#include "gui/support/popup_driver.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace vantrel::test {

PopupDriver::PopupDriver() : m_timer(std::make_unique<QTimer>()) {
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            if (!menu->isVisible()) return;
            ++menus;
            menuName = menu->objectName();
            menuGeometry = menu->geometry();
            menuItems.clear();
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                menuItems.push_back(a->text().toStdString());
                if (!pick.empty() && a->text().toStdString() == pick) chosen = a;
            }
            if (chosen) {
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        if (dialog != m_dialog) {
            m_dialog = dialog;
            m_ticks = 0;
            QObject::connect(dialog, &QObject::destroyed, [this] { m_dialog = nullptr; });
            ++dialogs;
            proposedFile = dialog->selectedFiles().value(0);
            nameFilters = dialog->nameFilters();
        }
        // The dialog lists its folder in the background; it is answered once
        // that has settled, and again should an answer not have closed it.
        if (++m_ticks < 5) return;
        if (savePath.empty()) {
            dialog->reject();
            return;
        }
        // Typed into the name field, as the user does: selectFile leaves a
        // field that has the focus alone.
        const QString path = QString::fromStdString(savePath);
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        else
            dialog->selectFile(path);
        // The dialog's own accept, as its Save button runs it.
        static_cast<QDialog*>(dialog)->accept();
    });
    m_timer->start(20);
}

PopupDriver::~PopupDriver() = default;

}  // namespace vantrel::test
