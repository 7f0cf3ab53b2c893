#pragma once

#include <functional>
#include <string>

#include <QPointer>
#include <QWidget>

#include "platform/desktop.h"

namespace vantrel::qt {

// The desktop services on Qt: message boxes titled "Vantrel" and the model
// (Desktop::BoxTitle), with the plain words of a failure under its text, the file
// dialogs, the event pump, the program's folder and ending the program.
class QtDesktop : public Desktop {
public:
    explicit QtDesktop(QWidget* window = nullptr) : m_window(window) {}
    void SetWindow(QWidget* window) { m_window = window; }

    int MsgBox(const std::string& prompt, int style) override;
    void MsgBoxWithWords(const std::string& prompt, const std::string& words) override;
    int Ask(const std::string& prompt, const std::vector<std::string>& buttons) override;
    std::string DocumentsFolder() override;
    void DoEvents() override;
    void WaitForEvents() override;
    void WaitForEventsFor(int ms) override;
    std::string ProgramFolder() override;
    [[noreturn]] void EndProgram() override;
    void ShowOpen(CommonDialog& dialog) override;
    void ShowSave(CommonDialog& dialog) override;
    void ShowFolderDialog(FolderDialog& dialog) override;

    // Another folder for the program's library than the executable's (tests).
    void SetProgramFolder(std::string folder) { m_programFolder = std::move(folder); }

    // Run just before the process ends, to close the viewer's engine cleanly.
    void SetBeforeEnd(std::function<void()> beforeEnd) { m_beforeEnd = std::move(beforeEnd); }

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_beforeEnd;
    std::string m_programFolder;
};

// True while a handler of the program yields to the event loop (DoEvents)
// in the middle of its work: what follows the program's state waits for the
// handler to be done.
bool InsideYield();

}  // namespace vantrel::qt
