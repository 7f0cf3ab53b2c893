#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QRect>
#include <QString>
#include <QStringList>

class QObject;
class QTimer;

namespace vantrel::test {

// Answers the pop-up menu and the file dialog that open while it lives,
// from inside their own event loops: it keeps what the menu offered and
// picks the item asked for (or closes the menu), and it keeps the file the
// dialog proposed and answers with the path asked for (or cancels).
class PopupDriver {
public:
    PopupDriver();
    ~PopupDriver();
    PopupDriver(const PopupDriver&) = delete;
    PopupDriver& operator=(const PopupDriver&) = delete;

    // The caption to pick in the next menu; empty closes it.
    std::string pick;
    // The path to answer the next file dialog with; empty cancels it.
    std::string savePath;

    int menus = 0;
    QString menuName;
    std::vector<std::string> menuItems;
    QRect menuGeometry;

    int dialogs = 0;
    QString proposedFile;
    QStringList nameFilters;

private:
    std::unique_ptr<QTimer> m_timer;
    QObject* m_dialog = nullptr;
    int m_ticks = 0;
};

}  // namespace vantrel::test
