#pragma once

#include <functional>
#include <string>

namespace vantrel {

struct AppState;
class Desktop;
class TextPane;

// The text of a help file, or a text saying why it cannot be read. Never fails.
std::string read_help_f(const std::string& helpFile);

// The help commands: two put a help file into the text pane, one shows a help
// file in a message box, one shows the brief instructions. `showTextPane`
// makes the article pane in its text view the one visible pane.
class HelpTexts {
public:
    HelpTexts(TextPane& txtProblemText, Desktop& desktop, AppState& state,
              std::function<void()> showTextPane);

    void mnuReadme_Click();
    void mnuAddModelAProblems_Click();
    void ShowBriefInstructions();
    void ShowProblemFileFormat();

    static std::string BriefInstructions();
    static std::string ShortcutReminder();

private:
    std::string HelpPath(const std::string& fileName) const;
    void ShowInTextPane(const std::string& fileName);

    TextPane& m_txtProblemText;
    Desktop& m_desktop;
    AppState& m_state;
    std::function<void()> m_showTextPane;
};

}  // namespace vantrel
