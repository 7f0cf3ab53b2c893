#pragma once

#include <string>

namespace vantrel {

struct AppState;
class Desktop;
class Panes;
class TextPane;

// The text of a help file, or a text saying why it cannot be read. Never fails.
std::string read_help_f(const std::string& helpFile);

// The help commands: two put a help file into the text pane, one shows a help
// file in a message box, one shows the brief instructions.
class HelpTexts {
public:
    HelpTexts(TextPane& txtProblemText, Desktop& desktop, AppState& state, Panes& panes);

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
    Panes& m_panes;
};

}  // namespace vantrel
