#pragma once

#include <string>
#include <vector>

#include "platform/desktop.h"

namespace vantrel {

class RunControl;

// The desktop as a running model reaches it: every service goes to the
// window's desktop, and the time spent in a modal box, or in a yield that
// lasted long, is told to the run as held time, so that a run neither counts
// nor paces the time it was held by a command that ran in its yield (a
// question waiting for its answer). A short yield (a repaint) is part of
// running.
class HeldDesktop : public Desktop {
public:
    HeldDesktop(Desktop& desktop, RunControl& run) : m_desktop(desktop), m_run(run) {}

    int MsgBox(const std::string& prompt, int style) override;
    void MsgBoxWithWords(const std::string& prompt, const std::string& words) override;
    int Ask(const std::string& prompt, const std::vector<std::string>& buttons) override;
    std::string DocumentsFolder() override { return m_desktop.DocumentsFolder(); }
    void DoEvents() override;
    void WaitForEvents() override;
    void WaitForEventsFor(int ms) override;
    std::string ProgramFolder() override { return m_desktop.ProgramFolder(); }
    [[noreturn]] void EndProgram() override;
    void ShowOpen(CommonDialog& dialog) override;
    void ShowSave(CommonDialog& dialog) override;
    void ShowFolderDialog(FolderDialog& dialog) override;

private:
    template <class F>
    auto Held(bool yield, F f) -> decltype(f());

    Desktop& m_desktop;
    RunControl& m_run;
};

}  // namespace vantrel
