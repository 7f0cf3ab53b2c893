/*
 * Answers the program's boxes, questions and file dialogs from queues that a test fills
 * beforehand, so none waits for a user. What was shown is logged before an answer is taken, and an
 * empty queue falls back to a default. Yields run the test's script in place of an event pump.
 */
#include "support/scripted_desktop.h"

namespace vantrel::test {

int ScriptedDesktop::MsgBox(const std::string& prompt, int style) {
    // `onBox` runs before the entry is added, so `boxes` does not hold this box yet while it is
    // up.
    boxes.push_back({prompt, style, BoxTitle(), {}, onBox ? onBox() : std::string()});
    if (!boxAnswers.empty()) {
        int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }
    return style == vbYesNo ? vbYes : vbOK;
}

void ScriptedDesktop::MsgBoxWithWords(const std::string& prompt, const std::string& words) {
    MsgBox(prompt, vbOKOnly);
    boxes.back().words = words;
}

int ScriptedDesktop::Ask(const std::string& prompt, const std::vector<std::string>& buttons) {
    questions.push_back({prompt, buttons});
    std::string wanted = "Discard";
    if (!questionAnswers.empty()) {
        wanted = questionAnswers.front();
        questionAnswers.pop_front();
    }
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == wanted) return static_cast<int>(i);
    return static_cast<int>(buttons.size()) - 1;
}

void ScriptedDesktop::DoEvents() {
    // Nested yields count even when the script skips them: if the script at yield 1 starts a
    // handler that yields twice, its next run gets number 4.
    ++yields;
    // A handler run inside a yield may yield again; unless asked otherwise,
    // the script runs only at the outermost level, as one user action per
    // pass of the event pump.
    if (onEveryYield && (m_yieldDepth == 0 || nestedYieldActions)) {
        ++m_yieldDepth;
        try {
            onEveryYield(yields);
        } catch (...) {
            // Without this, a script that throws would leave later yields looking nested, and they
            // would run no script.
            --m_yieldDepth;
            throw;
        }
        --m_yieldDepth;
    }
}

void ScriptedDesktop::EndProgram() {
    ended = true;
    throw ProgramEnded();
}

void ScriptedDesktop::AnswerFileDialog(const char* kind, CommonDialog& dialog) {
    dialogs.push_back({kind, dialog.FileName, dialog.CancelError, dialog.Filter});
    if (dialogFailure) {
        // Cleared before the throw so that one dialog fails; the queued answers stay for the next
        // ones.
        AppError failure = *dialogFailure;
        dialogFailure.reset();
        throw failure;
    }
    std::optional<std::string> answer;
    if (!dialogAnswers.empty()) {
        answer = dialogAnswers.front();
        dialogAnswers.pop_front();
    }
    if (!answer) {
        if (dialog.CancelError) throw AppError(err::kCancel, "Cancel was selected.");
        dialog.FileName.clear();
        return;
    }
    dialog.FileName = *answer;
}

void ScriptedDesktop::ShowOpen(CommonDialog& dialog) { AnswerFileDialog("open", dialog); }
void ScriptedDesktop::ShowSave(CommonDialog& dialog) { AnswerFileDialog("save", dialog); }

void ScriptedDesktop::ShowFolderDialog(FolderDialog& dialog) {
    ++folderDialogsShown;
    dialog.closed = false;
    while (!dialog.closed) {
        if (folderActions.empty()) {
            dialog.cmdCancel.Click();
            if (!dialog.closed) dialog.Close();
            break;
        }
        // Actions left over once the dialog has closed stay queued for the next one.
        auto action = std::move(folderActions.front());
        folderActions.pop_front();
        action(dialog);
    }
}

std::vector<std::string> ScriptedDesktop::Prompts() const {
    std::vector<std::string> out;
    for (const ShownBox& b : boxes) out.push_back(b.prompt);
    return out;
}

}  // namespace vantrel::test
