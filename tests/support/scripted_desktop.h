#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/app_error.h"
#include "platform/desktop.h"
#include "platform/folder_dialog.h"

namespace vantrel::test {

// A desktop whose message boxes and dialogs answer from queues and log what
// they showed, and whose yield runs scripted actions.
class ScriptedDesktop : public Desktop {
public:
    struct ShownBox {
        std::string prompt;
        int style;
        std::string title;
        // The plain words beside the prompt (MsgBoxWithWords), else empty.
        std::string words;
        // What `onBox` said while the box was up (the status line, say).
        std::string seenBehind;
    };
    struct ShownDialog {
        std::string kind;      // "open" or "save"
        std::string fileName;  // as preset
        bool cancelError;
        std::string filter;
    };

    // Message boxes: answers are taken in order; an empty queue answers OK,
    // or Yes for a Yes/No box.
    std::deque<int> boxAnswers;
    std::vector<ShownBox> boxes;
    // Asked while each box is up: what a test wants to see behind it.
    std::function<std::string()> onBox;

    // Questions with buttons of their own: each answer is the caption of the
    // button to choose. An empty queue chooses "Discard" where the question
    // offers it (what the program did before it asked), else the last button.
    struct ShownQuestion {
        std::string prompt;
        std::vector<std::string> buttons;
    };
    std::deque<std::string> questionAnswers;
    std::vector<ShownQuestion> questions;

    std::string documentsFolder;

    // File dialogs: an answer is a file name, or nullopt for Cancel.
    std::deque<std::optional<std::string>> dialogAnswers;
    std::vector<ShownDialog> dialogs;
    // Makes the next file dialog fail with this error instead of answering.
    std::optional<AppError> dialogFailure;

    // The folder chooser: each scripted action drives the shown window (sets
    // Dir1, clicks Accept...). An empty queue presses Cancel.
    std::deque<std::function<void(FolderDialog&)>> folderActions;
    int folderDialogsShown = 0;

    // Yield: the action for yield number n (counted from 1) runs when set;
    // `onEveryYield` runs at every yield after it.
    std::function<void(long yieldNumber)> onEveryYield;
    long yields = 0;
    // By default the script runs only at the outermost yield; set, it runs
    // also at yields of handlers that the script itself started, as a real
    // event pump would. YieldDepth() then tells how deep the script is.
    bool nestedYieldActions = false;
    int YieldDepth() const { return m_yieldDepth; }

    std::string programFolder = "/opt/vantrel";
    bool ended = false;

    // A paced wait: told how long it may sleep, then it yields as DoEvents.
    std::function<void(int ms)> onWait;
    void WaitForEventsFor(int ms) override {
        if (onWait) onWait(ms);
        DoEvents();
    }

    int MsgBox(const std::string& prompt, int style) override;
    void MsgBoxWithWords(const std::string& prompt, const std::string& words) override;
    int Ask(const std::string& prompt, const std::vector<std::string>& buttons) override;
    std::string DocumentsFolder() override { return documentsFolder; }
    void DoEvents() override;
    std::string ProgramFolder() override { return programFolder; }
    [[noreturn]] void EndProgram() override;
    void ShowOpen(CommonDialog& dialog) override;
    void ShowSave(CommonDialog& dialog) override;
    void ShowFolderDialog(FolderDialog& dialog) override;

    // The prompts shown, in order.
    std::vector<std::string> Prompts() const;

private:
    void AnswerFileDialog(const char* kind, CommonDialog& dialog);
    int m_yieldDepth = 0;
};

}  // namespace vantrel::test
