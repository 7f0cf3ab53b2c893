#pragma once

#include <string>

#include "platform/app_error.h"
#include "platform/desktop.h"
#include "platform/folder_dialog.h"

namespace vantrel {

// A desktop that neither yields nor shows anything: for parsing a text that
// no user is looking at (the viewer's check before a save, the parameters
// window), where a yield must not run other commands.
class QuietDesktop : public Desktop {
public:
    int MsgBox(const std::string&, int style) override { return style == vbYesNo ? vbNo : vbOK; }
    void DoEvents() override {}
    void WaitForEvents() override {}
    std::string ProgramFolder() override { return {}; }
    [[noreturn]] void EndProgram() override { throw ProgramEnded(); }
    void ShowOpen(CommonDialog&) override {}
    void ShowSave(CommonDialog&) override {}
    void ShowFolderDialog(FolderDialog&) override {}
};

}  // namespace vantrel
