#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace vantrel {

inline constexpr int vbOKOnly = 0;
inline constexpr int vbYesNo = 4;
inline constexpr int vbOK = 1;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

struct FolderDialog;

// The services of the desktop: message boxes, the file dialogs, yielding to
// events, the program's folder and ending the program.
class Desktop {
public:
    virtual ~Desktop() = default;

    // A modal message box titled "Vantrel" (and the model, see BoxTitle);
    // style vbYesNo returns vbYes or vbNo.
    virtual int MsgBox(const std::string& prompt, int style = vbOKOnly) = 0;

    // An OK box whose text is `prompt` as given, with `words` beside it: what
    // happened in plain words, where, and what to try. A desktop that has no
    // place for them shows the prompt alone.
    virtual void MsgBoxWithWords(const std::string& prompt, const std::string& words) {
        (void)words;
        MsgBox(prompt, vbOKOnly);
    }

    // The title of every box: the program, then the model the window shows
    // ("Vantrel — Beats"); the program alone while no model is shown.
    void SetTitleModel(std::function<std::string()> model) { m_titleModel = std::move(model); }
    std::string BoxTitle() const {
        const std::string model = m_titleModel ? m_titleModel() : std::string();
        return model.empty() ? std::string("Vantrel") : "Vantrel \u2014 " + model;
    }

    // A modal question titled "Vantrel" with buttons of the given captions;
    // returns the index of the button chosen. Escape or closing the box
    // chooses the last one, which is always the answer that changes nothing.
    virtual int Ask(const std::string& prompt, const std::vector<std::string>& buttons) {
        (void)prompt;
        return static_cast<int>(buttons.size()) - 1;
    }

    // The user's documents folder; empty when the desktop has none.
    virtual std::string DocumentsFolder() { return {}; }

    // Processes every pending event; any handler may run inside.
    virtual void DoEvents() = 0;

    // As DoEvents, but when nothing is pending it may sleep until an event
    // arrives: a suspended run waits without keeping a processor busy.
    virtual void WaitForEvents() { DoEvents(); }

    // As WaitForEvents, but sleeps no longer than `ms` milliseconds: a paced
    // run waits for its next step this way and still answers at once.
    virtual void WaitForEventsFor(int ms) {
        (void)ms;
        DoEvents();
    }

    // The folder that holds the program, without a trailing separator.
    virtual std::string ProgramFolder() = 0;

    // Stops at once: no further code of the caller runs.
    [[noreturn]] virtual void EndProgram() = 0;

    // Modal file dialogs. With CancelError set, a cancel raises error 32755;
    // otherwise it leaves FileName empty.
    virtual void ShowOpen(CommonDialog& dialog) = 0;
    virtual void ShowSave(CommonDialog& dialog) = 0;

    // Shows the folder chooser modally; returns when it has closed.
    virtual void ShowFolderDialog(FolderDialog& dialog) = 0;

private:
    std::function<std::string()> m_titleModel;
};

}  // namespace vantrel
