/*
 * Lets the user pick a folder and then confirm an article file, and leaves both outcomes in the
 * shared application state. ChooseFolder fills a new Session, wires its controls to handlers and
 * shows the window modally. While the window is open the handlers record the current folder in
 * SelectedFolder and the answer in ChosenLocation.Found, as the text "TRUE" or "FALSE".
 * ConfirmFile starts from the path already in ChosenLocation, so that path has to be filled in
 * before it is called.
 */
#include "ui/folder_chooser.h"

#include <functional>
#include <optional>

#include "app/app_state.h"
#include "app/error_report.h"
#include "platform/desktop.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/folder_dialog.h"

namespace vantrel {

namespace {

// Throws AppError because that is the one type the wrapper in Wire catches and holds.
void RequireFolder(const std::string& path) {
    if (!files::IsFolder(path)) throw AppError(err::kPathNotFound, "Path not found: " + path);
}

}  // namespace

// One folder choice: the window and what its handlers hold between events.
struct FolderChooser::Session {
    FolderDialog d;
    // Before the window shows, a failure goes straight to the caller; while
    // it shows, a failure must not reach the toolkit's event loop, so it is
    // held, the window closes, and the caller gets it then.
    bool shown = false;
    std::optional<AppError> failure;
    // True while Drive1_Change puts the old drive back, so that a change event from that step is
    // ignored.
    bool revertingDrive = false;
};

FolderChooser::FolderChooser(AppState& state, Desktop& desktop, CommonDialog& commonDialog1)
    : m_state(state), m_desktop(desktop), m_commonDialog1(commonDialog1) {}

void FolderChooser::BuildWindow(FolderDialog& d) {
    d.form.SetCaption("Find Location");
    d.form.SetGeometry(2880, 3420, 5880, 5460);
    d.BackColor = 0xC0C0C0;
    d.lblSelected.SetCaption("Selected:");
    d.lblSelected.SetGeometry(0, 240, 855, 290);
    d.lblSelected.SetBackColor(0xC0C0C0);
    d.txtSelectedFile.SetGeometry(840, 80, 5010, 520);
    d.txtSelectedFile.SetLocked(true);
    d.txtSelectedFileBackColor = 0x800000;
    d.txtSelectedFileForeColor = 0xFFFFFF;
    d.txtSelectedFile.SetText("selected folder\r\n");
    d.Dir1.SetGeometry(0, 650, 5895, 4305);
    d.Drive1.SetGeometry(0, 5040, 3135, 315);
    d.cmdAccept.SetCaption("Accept");
    d.cmdAccept.SetGeometry(3240, 5040, 1335, 375);
    d.cmdCancel.SetCaption("Cancel");
    d.cmdCancel.SetGeometry(4680, 5040, 1215, 375);
}

// The handlers keep references to the Session, a local of ChooseFolder, so they must not run after
// that call returns.
void FolderChooser::Wire(Session& s) {
    auto guarded = [&s](std::function<void()> handler) {
        return [&s, handler = std::move(handler)] {
            try {
                handler();
            } catch (const AppError& e) {
                // This is how a start folder refused by Dir1_Change reaches the caller of
                // ChooseFolder before any window is seen.
                if (!s.shown) throw;
                // The first failure is kept; a later one while the window closes does not replace
                // it.
                if (!s.failure) s.failure = e;
                s.d.Close();
            }
        };
    };
    s.d.Dir1.onChange = guarded([this, &s] { Dir1_Change(s); });
    s.d.Drive1.onChange = guarded([this, &s] { Drive1_Change(s); });
    s.d.cmdAccept.onClick = guarded([this, &s] { cmdAccept_Click(s); });
    s.d.cmdCancel.onClick = guarded([this, &s] { cmdCancel_Click(s); });
    // The close box takes the Cancel button's route, so both ways out run the same guarded
    // handler.
    s.d.onCloseBox = [&s] { s.d.cmdCancel.Click(); };
}

void FolderChooser::Form_Load(Session& s) {
    BuildWindow(s.d);
    const std::string programFolder = m_desktop.ProgramFolder();
    // The drive list starts at the program's drive; that is no change.
    s.d.Drive1.SetDrives(files::ListDrives());
    s.d.Drive1.SetDrive(files::DriveOf(programFolder, s.d.Drive1.Drives()));
    Wire(s);
    // Set before the user can act: Cancel writes no answer of its own, so "FALSE" has to stand
    // already.
    m_state.ChosenLocation.Found = "FALSE";
    // Comes after Wire so that a change event from it reaches Dir1_Change.
    s.d.Dir1.SetPath(programFolder);
}

void FolderChooser::Dir1_Change(Session& s) {
    // Checked before anything is written, so a vanished folder leaves SelectedFolder as it was.
    RequireFolder(s.d.Dir1.Path());
    s.d.txtSelectedFile.SetText(s.d.Dir1.Path());
    m_state.SelectedFolder = s.d.txtSelectedFile.Text();
}

void FolderChooser::Drive1_Change(Session& s) {
    if (s.revertingDrive) return;
    const std::string drive = s.d.Drive1.Drive();
    try {
        RequireFolder(drive);
        // The listing is not used; the call is made for the error it raises when the drive cannot
        // be read.
        files::ListFolder(drive);
    } catch (const AppError& e) {
        // An unreadable drive (an empty or unmounted volume, no rights) is
        // reported here and the list stays where it was.
        m_desktop.MsgBox("The drive " + drive + " cannot be read." + m_state.CrLfChars + e.Description() +
                         m_state.CrLfChars + "The folder list stays at " + s.d.Dir1.Path() + ".");
        s.revertingDrive = true;
        // The folder list has not moved yet, so its path still tells which drive to go back to.
        s.d.Drive1.SetDrive(files::DriveOf(s.d.Dir1.Path(), s.d.Drive1.Drives()));
        s.revertingDrive = false;
        return;
    }
    s.d.Dir1.SetPath(drive);
}

void FolderChooser::cmdAccept_Click(Session& s) {
    // The open folder may have gone since it was opened.
    RequireFolder(s.d.Dir1.Path());
    m_state.ChosenLocation.Found = "TRUE";
    s.d.Close();
}

void FolderChooser::cmdCancel_Click(Session& s) {
    s.d.Close();
}

void FolderChooser::ChooseFolder(const std::string& startFolder) {
    Session s;
    Form_Load(s);
    s.d.Dir1.SetPath(startFolder);
    s.shown = true;
    m_desktop.ShowFolderDialog(s.d);
    s.shown = false;
    if (s.failure) {
        // A held failure overrides whatever answer the handlers had set.
        m_state.ChosenLocation.Found = "FALSE";
        throw *s.failure;
    }
}

// Returns true when the file is confirmed and also when the user cancels; Found tells the two
// apart. False means that a failure or a name that is no file has been reported in a message.
bool FolderChooser::ConfirmFile() {
    ArticleLocation& chosen = m_state.ChosenLocation;
    CommonDialog& dialog = m_commonDialog1;
    dialog.FileName = chosen.FullPath;
    // Makes a cancelled dialog arrive as an error numbered err::kCancel, which is sorted out
    // below.
    dialog.CancelError = true;

    std::optional<AppError> failure;
    try {
        m_desktop.ShowOpen(dialog);
    } catch (const AppError& e) {
        failure = e;
    }
    if (failure) {
        chosen.Found = "FALSE";
        if (failure->Number() == err::kCancel) return true;
        ShowErrorMessage(m_desktop, *failure,
                         "exception when selecting Location ... " + m_state.CrLfChars + chosen.FolderPath);
        return false;
    }

    const std::string name = dialog.FileName;
    if (!files::IsFile(name)) {
        m_desktop.MsgBox("there is no file " + m_state.CrLfChars + name + m_state.CrLfChars +
                         "Model Article or Problem Article " + "must be a file.");
        chosen.Found = "FALSE";
        return false;
    }
    chosen.Found = "TRUE";
    // Written only on success; after a cancel or a failure FullPath keeps its earlier value.
    chosen.FullPath = name;
    return true;
}

}  // namespace vantrel
