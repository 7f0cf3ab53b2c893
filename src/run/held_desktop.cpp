#include "run/held_desktop.h"

#include <cstdlib>

namespace vantrel {

template <class F>
auto HeldDesktop::Held(bool yield, F f) -> decltype(f()) {
    struct Scope {
        HeldDesktop& d;
        bool yield;
        Scope(HeldDesktop& desktop, bool y) : d(desktop), yield(y) { d.m_begins(); }
        ~Scope() { d.m_ends(yield); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    } scope(*this, yield);
    return f();
}

int HeldDesktop::MsgBox(const std::string& prompt, int style) {
    return Held(false, [&] { return m_desktop.MsgBox(prompt, style); });
}

int HeldDesktop::Ask(const std::string& prompt, const std::vector<std::string>& buttons) {
    return Held(false, [&] { return m_desktop.Ask(prompt, buttons); });
}

void HeldDesktop::DoEvents() {
    Held(true, [&] { m_desktop.DoEvents(); });
}

void HeldDesktop::WaitForEvents() {
    Held(true, [&] { m_desktop.WaitForEvents(); });
}

void HeldDesktop::WaitForEventsFor(int ms) {
    Held(true, [&] { m_desktop.WaitForEventsFor(ms); });
}

void HeldDesktop::EndProgram() {
    m_desktop.EndProgram();
    std::abort();  // never reached: the desktop's end does not return
}

void HeldDesktop::ShowOpen(CommonDialog& dialog) {
    Held(false, [&] { m_desktop.ShowOpen(dialog); });
}

void HeldDesktop::ShowSave(CommonDialog& dialog) {
    Held(false, [&] { m_desktop.ShowSave(dialog); });
}

void HeldDesktop::ShowFolderDialog(FolderDialog& dialog) {
    Held(false, [&] { m_desktop.ShowFolderDialog(dialog); });
}

}  // namespace vantrel
