#pragma once

#include <string>

#include "library/select_location.h"

namespace vantrel {

struct AppState;
struct CommonDialog;
struct FolderDialog;
class Desktop;

// The "Find Location" window and the confirmation of the article file in
// the main window's open dialog: the interactive steps of SelectLocation.
class FolderChooser : public LocationChooser {
public:
    FolderChooser(AppState& state, Desktop& desktop, CommonDialog& commonDialog1);

    // Creates the window, opens StartFolder in its folder list and shows it
    // modally. A StartFolder that does not exist raises before the window
    // shows; so does a folder the user opens or accepts that has vanished,
    // after the window has closed.
    void ChooseFolder(const std::string& startFolder) override;
    bool ConfirmFile() override;

    // The window as it is created: its controls and look, before any event.
    static void BuildWindow(FolderDialog& dialog);

private:
    struct Session;
    void Wire(Session& session);
    void Form_Load(Session& session);
    void Dir1_Change(Session& session);
    void Drive1_Change(Session& session);
    void cmdAccept_Click(Session& session);
    void cmdCancel_Click(Session& session);

    AppState& m_state;
    Desktop& m_desktop;
    CommonDialog& m_commonDialog1;
};

}  // namespace vantrel
