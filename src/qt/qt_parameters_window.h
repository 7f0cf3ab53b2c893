#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/file_system.h"

#include <QDialog>
#include <QPointer>

class QFileSystemWatcher;
class QTimer;
class QLabel;
class QTableWidget;

namespace vantrel {
class ParametersPanel;
}

namespace vantrel::qt {

class EventGuard;

// "Parameters in Use": the parameters the model of the current "Model ID"
// will read, kept up to date while it is open; it does not block the main
// window. A double click on a value edits it in the article text. The rows
// are made again when what they show changed (the text pane's text, the
// table, a run, an article file on disk), once per turn of the event loop;
// nothing is done while nothing changes.
class QtParametersWindow : public QDialog {
public:
    QtParametersWindow(ParametersPanel& panel, const EventGuard& guard, QWidget* parent);

    // Shows the rows as they are now.
    void Refresh();

    QTableWidget* Table() const { return m_table; }
    QLabel* Note() const { return m_note; }

    // Whether a file's changes reach the watcher as events; where not (a
    // shared network folder), the window looks at the file itself every
    // kPollMs while it is shown. Tests stand in for the file system here.
    void SetChangesNotified(std::function<bool(const std::string&)> notified) { m_notified = std::move(notified); }
    static constexpr int kPollMs = 2000;

    // Tests answer the refusal of a value here instead of a message box.
    void SetRefusalShower(std::function<void(const QString&)> shower) { m_showRefusal = std::move(shower); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ValueEdited(int row, int column);
    // Something the rows show changed: they are made again once the event
    // that changed it is done, when the window is shown and no value is
    // being typed.
    void RowsChanged();
    void RefreshIfStale();
    bool Editing() const;
    // Looks at the files no watcher tells of.
    void Poll();

    ParametersPanel& m_panel;
    const EventGuard& m_guard;
    QLabel* m_note = nullptr;
    QTableWidget* m_table = nullptr;
    QFileSystemWatcher* m_files = nullptr;
    QTimer* m_poll = nullptr;
    std::map<std::string, files::FileSignature> m_polled;
    std::function<bool(const std::string&)> m_notified = files::ChangesAreNotified;
    bool m_filling = false;
    bool m_stale = false;
    bool m_posted = false;
    std::function<void(const QString&)> m_showRefusal;
};

}  // namespace vantrel::qt
