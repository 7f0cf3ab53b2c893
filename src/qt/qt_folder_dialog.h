#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDialog>
#include <QPointer>

#include "platform/folder_dialog.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace vantrel::qt {

class EventGuard;

// The "Find Location" window, built from the program's FolderDialog controls
// at their twips geometry. The folder list shows the open folder's parents
// and its subfolders; a folder is opened only by a double click or Enter (or
// by the program), a single click merely highlights it. The close box and
// Escape act as the program's close box.
class QtFolderDialog : public QDialog {
public:
    QtFolderDialog(FolderDialog& dialog, const EventGuard& guard, QWidget* parent);
    ~QtFolderDialog() override;

    // Shows the window modally until the program closes it.
    void Run();

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SyncForm();
    void SyncText();
    void SyncFolders();
    void SyncDrives();
    void OpenRow(int row);
    // After every event the program handled: has it closed the window?
    void Handled(const char* context, const std::function<void()>& handler);

    FolderDialog& m_d;
    const EventGuard& m_guard;
    QPointer<QLabel> m_lblSelected;
    QPointer<QPlainTextEdit> m_txtSelectedFile;
    QPointer<QListWidget> m_dir1;
    QPointer<QComboBox> m_drive1;
    QPointer<QPushButton> m_accept;
    QPointer<QPushButton> m_cancel;
    std::string m_shownFolder;
    std::string m_shownText;
    std::vector<FolderListEntry> m_entries;
    int m_openRow = -1;
    bool m_syncing = false;
};

}  // namespace vantrel::qt
