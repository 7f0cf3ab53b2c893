#pragma once

#include <string>

namespace vantrel {

struct AppState;
struct MainControls;
class Desktop;
class Panes;

// The text of a help file, or a text saying why it cannot be read. Never fails.
std::string read_help_f(const std::string& helpFile);

// The help commands: two put a help file into the text pane, one shows a help
// file in a message box, one shows the brief instructions.
class HelpTexts {
public:
    HelpTexts(MainControls& controls, Desktop& desktop, AppState& state, Panes& panes);

    void mnuReadme_Click();
    void mnuAddModelAProblems_Click();
    void ShowBriefInstructions();
    void ShowProblemFileFormat();

    static std::string BriefInstructions();
    static std::string ShortcutReminder();

private:
    std::string HelpPath(const std::string& fileName) const;
    void ShowInTextPane(const std::string& fileName);

    MainControls& m_c;
    Desktop& m_desktop;
    AppState& m_state;
    Panes& m_panes;
};

}  // namespace vantrel
