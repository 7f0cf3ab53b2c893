#include "run/held_desktop.h"

#include <cstdlib>

#include "run/run_control.h"

namespace vantrel {

template <class F>
auto HeldDesktop::Held(bool yield, F f) -> decltype(f()) {
    // Also when the call ends by an error (or the end of the program).
    struct Scope {
        RunControl& run;
        bool yield;
        double start;
        // Start and end must both come from HoldClock, whose zero point can differ from that of
        // Now.
        Scope(RunControl& r, bool y) : run(r), yield(y), start(r.HoldClock()) {}
        ~Scope() {
            const double held = run.HoldClock() - start;
            // A modal call reports its time however short; a yield reports it only from kLongYield
            // up, and then in full.
            if (!yield || held >= RunControl::kLongYield) run.NoteHeld(held);
        }
        // A copy would report the same time a second time when destroyed.
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    } scope(m_run, yield);
    return f();
}

// Behind every box of a run the status line tells where the run is now,
// or how it ended, never a step it has left behind.
int HeldDesktop::MsgBox(const std::string& prompt, int style) {
    m_run.ShowBeforeBox();
    return Held(false, [&] { return m_desktop.MsgBox(prompt, style); });
}

void HeldDesktop::MsgBoxWithWords(const std::string& prompt, const std::string& words) {
    m_run.ShowBeforeBox();
    Held(false, [&] { m_desktop.MsgBoxWithWords(prompt, words); });
}

int HeldDesktop::Ask(const std::string& prompt, const std::vector<std::string>& buttons) {
    m_run.ShowBeforeBox();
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

// Not timed through Held. The abort keeps the function from returning, which is undefined for one
// marked noreturn.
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
