#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace vantrel {

// The folder list: the folder it shows as opened is Path. Setting Path (by the
// program, or by the user opening a folder) fires Change; highlighting an
// entry does not.
class FolderList : public Control {
public:
    const std::string& Path() const { return m_path; }
    void SetPath(const std::string& path) {
        m_path = path;
        Notify();
        if (onChange) onChange();
    }
    int ListIndex() const { return m_listIndex; }
    void SetListIndex(int i) { Set(m_listIndex, i); }
    std::function<void()> onChange;

private:
    std::string m_path;
    int m_listIndex = -1;
};

// The drive list: on Linux the roots the user may start from (the file
// system's root, the home folder, mounted volumes).
class DriveList : public Control {
public:
    const std::string& Drive() const { return m_drive; }
    void SetDrive(const std::string& drive) {
        m_drive = drive;
        Notify();
        if (onChange) onChange();
    }
    const std::vector<std::string>& Drives() const { return m_drives; }
    void SetDrives(std::vector<std::string> drives) { m_drives = std::move(drives); Notify(); }
    std::function<void()> onChange;

private:
    std::string m_drive;
    std::vector<std::string> m_drives;
};

// One line of the folder list: the parents of the open folder from the root
// down, the open folder itself, then its subfolders in name order.
struct FolderListEntry {
    std::string path;
    std::string text;   // the name shown; the root shows as "/"
    int depth = 0;      // indentation level
    bool open = false;  // the open folder or one of its parents
};

// The lines the folder list shows with `openFolder` open. A folder whose
// subfolders cannot be listed shows its parent chain only.
std::vector<FolderListEntry> FolderListEntries(const std::string& openFolder);

// The controls of the "Find Location" window. Its behaviour is wired by the
// program; the desktop shows it modally until Close is called.
struct FolderDialog {
    Form form;
    Color BackColor = 0;
    // The selected folder is shown in a text box of these colours.
    Color txtSelectedFileBackColor = 0;
    Color txtSelectedFileForeColor = 0;
    Label lblSelected;
    TextPane txtSelectedFile;
    FolderList Dir1;
    DriveList Drive1;
    Button cmdAccept;
    Button cmdCancel;
    // The close box acts as this.
    std::function<void()> onCloseBox;

    bool closed = false;
    void Close() { closed = true; }
};

}  // namespace vantrel
