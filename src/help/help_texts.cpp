/*
 * Help reaches the user by two routes: files from the Readme folder below the program's folder go
 * into the text pane or a message box, and two fixed texts go into message boxes. Both file routes
 * build the path with HelpPath and display whatever read_help_f returns, so an explanation of a
 * failed read appears where the help would have been. Only the text pane route changes the shared
 * state.
 */
#include "help/help_texts.h"

#include "app/app_state.h"
#include "app/char_constants.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/file_system.h"
#include <utility>

namespace vantrel {

std::string read_help_f(const std::string& helpFile) {
    const std::string crlf(kCrLf);
    // Testing first gives a missing file a message of its own that names the path; an AppError
    // raised by the read itself is reported below with its number and description.
    if (!files::IsFile(helpFile)) return "file " + crlf + helpFile + crlf + "does not exist ... ";
    try {
        return files::ReadAllBytes(helpFile, files::kHelpTextLimit);
    } catch (const AppError& e) {
        return "problems when reading a file: " + crlf + std::to_string(e.Number()) + "  " + e.Description();
    }
}

// The pane, desktop and state are held by reference and must outlive this object. showTextPane has
// to hold a callable, since calling an empty std::function throws.
HelpTexts::HelpTexts(TextPane& txtProblemText, Desktop& desktop, AppState& state,
                     std::function<void()> showTextPane)
    : m_txtProblemText(txtProblemText), m_desktop(desktop), m_state(state),
      m_showTextPane(std::move(showTextPane)) {}

std::string HelpTexts::HelpPath(const std::string& fileName) const {
    const char sep = files::kSeparator;
    return m_desktop.ProgramFolder() + sep + "Readme" + sep + fileName;
}

void HelpTexts::ShowInTextPane(const std::string& fileName) {
    // The pane no longer holds an article: Save From Text must not write the
    // help text over the one shown before. The text view becomes the one
    // visible pane, so that the help is not drawn over a graph pane.
    m_state.TextPaneArticle.clear();
    // The whole record is reset before helpText is set, so no field from the previous text
    // survives; in the reverse order the reset would wipe the file name.
    m_state.TextPaneFrom = {};
    m_state.TextPaneFrom.helpText = fileName;
    m_txtProblemText.SetText(read_help_f(HelpPath(fileName)));
    m_showTextPane();
}

void HelpTexts::mnuReadme_Click() { ShowInTextPane("Readme.txt"); }

void HelpTexts::mnuAddModelAProblems_Click() { ShowInTextPane("HowToAddModelAndProblems.txt"); }

// A message box leaves the pane and TextPaneArticle as they were, so reading this help does not
// detach an article that is being edited.
void HelpTexts::ShowProblemFileFormat() {
    m_desktop.MsgBox(read_help_f(HelpPath("problem_file_format.txt")), vbOKOnly);
}

std::string HelpTexts::BriefInstructions() {
    const std::string crlf(kCrLf);
    return "for each \"Model\", you can run, edit, or create a new Problem to research .." + crlf +
           "\"edit\" means that you display loaded problem and edit text and parameters there ... " + crlf +
           "to test edited problem before saving, click button \"Apply Problem\" and \"Run\" it ... " + crlf +
           "if you create a new Problem, you can edit currently loaded and then save it with different name ... " +
           crlf + "you can vary intial and other parameters for each problem ... " + crlf + crlf +
           "it is recommended to make estimations before you vary, for you will know " + crlf +
           "what you order computer to do, and to fit graphs and numerical schema limitations nicely ... ";
}

std::string HelpTexts::ShortcutReminder() {
    return "To work fast use Shortcut Keys: Select Model, Select Problem ";
}

void HelpTexts::ShowBriefInstructions() {
    m_desktop.MsgBox(BriefInstructions(), vbOKOnly);
    m_desktop.MsgBox(ShortcutReminder(), vbOKOnly);
}

}  // namespace vantrel
