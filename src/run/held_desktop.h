#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace vantrel {

// The desktop as a running model reaches it: every service goes to the
// window's desktop, and the time spent in a modal box or a yield is told as
// a hold, so that a run neither counts nor paces the time it was held by a
// command that ran in its yield (a question waiting for its answer).
// `holdEnds` learns whether the hold was a yield, which holds the run only
// when it lasts long (a yield that repaints is part of running).
class HeldDesktop : public Desktop {
public:
    HeldDesktop(Desktop& desktop, std::function<void()> holdBegins, std::function<void(bool yield)> holdEnds)
        : m_desktop(desktop), m_begins(std::move(holdBegins)), m_ends(std::move(holdEnds)) {}

    int MsgBox(const std::string& prompt, int style) override;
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
    std::function<void()> m_begins;
    std::function<void(bool yield)> m_ends;
};

}  // namespace vantrel
