/*
 * Loads a model or problem article into the text pane and the page viewer, and keeps the state
 * words and the buttons in step with it. cmdToggleModelProblem_Click is the centre: it loads the
 * other article through LoadArticle, returns to view mode and then calls the m_onShown callback.
 * The toggles act on the state they find, so the Display and menu functions first set the opposite
 * of what they want and then call the toggle. LoadArticle records where the text came from, and
 * the change handler uses that to decide which saves to enable.
 */
#include "ui/article_pane.h"

#include "app/app_state.h"
#include "params/folder_title.h"
#include "app/char_constants.h"
#include "app/error_report.h"
#include "params/article_encoding.h"
#include "params/interrupted_saves.h"
#include "params/parameter_table.h"
#include "params/problem_parser.h"
#include "platform/desktop.h"
#include "platform/file_system.h"
#include "platform/viewer.h"
#include "ui/main_controls.h"
#include "ui/panes.h"

namespace vantrel {

// Relies on RaiseWithContext to throw: the stage picks the message, and no path after the catch
// returns a string.
std::string read_f(const std::string& filePath) {
    try {
        return files::ReadAllBytes(filePath);
    } catch (const files::FileError& e) {
        if (e.GetStage() == files::FileError::Stage::Open)
            RaiseWithContext(e, "error opening file `" + filePath + "`");
        RaiseWithContext(e, " error reading file `" + filePath + "`");
    }
}

ArticlePane::ArticlePane(AppState& state, MainControls& controls, Viewer& viewer, Panes& panes,
                         ParameterTable& params, Desktop& desktop)
    : m_state(state), m_c(controls), m_viewer(viewer), m_panes(panes), m_params(params),
      m_desktop(desktop) {}

std::string ArticlePane::EditorWarning() {
    return "Be careful. The article viewer's page editor" + std::string(kCrLf) +
           "can change low level text unexpectably ... ";
}

std::string ArticlePane::LoadArticle(const ArticleLocation& location, const std::string& parseWord) {
    files::SetCurrentFolder(location.FolderPath);
    // Comes before the read, so that any change it makes to the article is in the bytes read.
    OfferInterruptedSaves(location.FullPath, m_desktop);
    const std::string bytes = read_f(location.FullPath);
    DecodedArticle article = DecodeArticleFile(bytes);
    m_state.ArticlesAsRead[location.FullPath] = bytes;
    // Set before the pane is filled, because txtProblemText_Change consults both to decide whether
    // saving from the text is allowed.
    m_state.TextPaneArticle = location.FullPath;
    m_state.TextPaneFrom = {article.text, article.encoding, !article.faithful, {}, {}};
    m_c.txtProblemText.SetText(article.text);
    m_viewer.Navigate("file://" + location.FullPath, Viewer::kNavigateFlags);
    if (!article.faithful) {
        const std::string crlf(kCrLf);
        m_desktop.MsgBox("The article" + crlf + location.FullPath + crlf +
                             "cannot be shown as text without changing it: " + article.why + "." + crlf +
                             "The text pane shows it read-only, and nothing can be saved from there.",
                         vbOKOnly);
    }
    if (parseWord == "TRUE") {
        // Takes the text back from the pane, so the text remembered as parsed is what the pane
        // holds, not the decoded string. The word returned is "TRUE" on success; the toggle treats
        // any other word as a failed parse.
        m_state.TextPaneParsed = m_c.txtProblemText.Text();
        return ParseProblem(m_c.txtProblemText.Text(), m_params, m_desktop);
    }
    return "TRUE";
}

// SourceState names the article now shown: "MODEL" leads to the problem, any other word to the
// model. It is changed only after the load, so an exception from LoadArticle leaves the old word
// standing.
void ArticlePane::cmdToggleModelProblem_Click() {
    if (m_state.SourceState == "MODEL") {
        m_c.lblCurrentProblem0.SetCaption(FolderTitle(m_state.CurrentProblem, m_desktop));
        // The origin is cleared before the text, so if the load throws, the emptied pane is not
        // tied to the previous article.
        m_state.TextPaneArticle.clear();
        m_state.TextPaneFrom = {};
        m_c.txtProblemText.SetText("");
        std::string word = LoadArticle(m_state.CurrentProblem, "TRUE");
        if (word != "TRUE") {
            m_c.cmdRun0.SetEnabled(false);
            m_c.cmdSaveProblem0.SetEnabled(false);
            m_c.cmdApply0.SetEnabled(false);
            // The line is kept in TextPaneFrom as well as shown, which records that it is not part
            // of the article. The text view is chosen so that the user sees it.
            m_state.TextPaneFrom.addedLine = m_state.CrLfChars + "exception when reading source";
            m_c.txtProblemText.SetText(m_c.txtProblemText.Text() + m_state.TextPaneFrom.addedLine);
            m_state.ViewerState = "TEXT";
        } else {
            std::string id = m_params.par_ValueOf("Model ID");
            std::size_t b = id.find_first_not_of(' ');
            // Run needs a model to start: a "Model ID" that is empty or only spaces leaves it
            // disabled.
            m_c.cmdRun0.SetEnabled(b != std::string::npos);
        }
        m_state.SourceState = "PROBLEM";
    } else {
        m_c.lblCurrentModel0.SetCaption(FolderTitle(m_state.CurrentModel, m_desktop));
        m_c.cmdRun0.SetEnabled(false);
        m_state.TextPaneArticle.clear();
        m_state.TextPaneFrom = {};
        m_c.txtProblemText.SetText("");
        LoadArticle(m_state.CurrentModel, "TRUE");
        m_state.SourceState = "MODEL";
    }
    // Filling the pane can pass through txtProblemText_Change, which enables both buttons although
    // the user has edited nothing.
    m_c.cmdSaveProblem0.SetEnabled(false);
    m_c.cmdApply0.SetEnabled(false);
    // With "EDIT" set, the toggle below goes to "VIEW", so a newly shown article starts out
    // locked.
    m_state.EditState = "EDIT";
    cmdEditOrView_Click();
    m_state.VisibleState = "NO";
    m_panes.cmdHideArticles_Click();
    if (m_onShown) m_onShown();
}

void ArticlePane::EditOrViewSteps() {
    if (m_state.EditState == "VIEW") {
        m_state.EditState = "EDIT";
        // An article the pane cannot show as it is stays read-only.
        m_c.txtProblemText.SetLocked(m_state.TextPaneFrom.unfaithful && !m_state.TextPaneArticle.empty());
        // Editing begins in the text view. Going from browser to text shows no editor warning,
        // although EditState is already "EDIT".
        if (m_state.ViewerState == "BROWSER") cmdSelectViewer_Click();
        m_viewer.SetDesignMode("On");
        m_c.cmdApply0.SetEnabled(false);
        // The silent save and Save From Text are not enabled here; they wait for a change of the
        // text.
        m_c.cmdSaveProblem0.SetEnabled(true);
        m_c.mnuSaveAs.SetEnabled(true);
    } else {
        m_state.EditState = "VIEW";
        m_c.txtProblemText.SetLocked(true);
        m_viewer.SetDesignMode("Off");
        m_c.cmdSaveProblem0.SetEnabled(false);
        m_c.cmdSaveSilently0.SetEnabled(false);
        m_c.mnuSaveFromText.SetEnabled(false);
        m_c.mnuSaveAs.SetEnabled(false);
        m_c.cmdApply0.SetEnabled(false);
    }
    m_panes.DisplayState();
}

// EditState is switched before the other steps, so after an error the message appears with the new
// word already in place.
void ArticlePane::cmdEditOrView_Click() {
    try {
        EditOrViewSteps();
    } catch (const AppError& e) {
        ShowErrorMessage(m_desktop, e, "in cmdEditorView_Click");
    }
}

void ArticlePane::cmdSelectViewer_Click() {
    try {
        if (m_state.ViewerState == "BROWSER") {
            m_state.ViewerState = "TEXT";
            m_c.cmdSelectViewer.SetCaption("In Browser");
        } else {
            // Warns only on entering the browser view while editing, where the page itself can be
            // changed.
            if (m_state.EditState == "EDIT") m_desktop.MsgBox(EditorWarning(), vbOKOnly);
            m_state.ViewerState = "BROWSER";
            m_c.cmdSelectViewer.SetCaption("In Text");
        }
        m_panes.DisplayState();
    } catch (const AppError& e) {
        ShowErrorMessage(m_desktop, e, "in cmdSelectViewer");
    }
}

// "PROBLEM" makes the toggle load the model. ViewerState is set first because the toggle's steps
// end by refreshing the panes from it.
void ArticlePane::DisplayModelInTextState() {
    m_state.SourceState = "PROBLEM";
    m_state.ViewerState = "TEXT";
    cmdToggleModelProblem_Click();
}

void ArticlePane::DisplayModelInDefaultStates() {
    m_state.SourceState = "PROBLEM";
    m_state.ViewerState = "BROWSER";
    cmdToggleModelProblem_Click();
}

void ArticlePane::DisplayProblemInDefaultStates() {
    try {
        m_state.SourceState = "MODEL";
        m_state.ViewerState = "BROWSER";
        cmdToggleModelProblem_Click();
    } catch (const AppError& e) {
        RaiseWithContext(e, " .. in DisplayProblemInDefaultStates");
    }
}

void ArticlePane::CleanAndStartModel() {
    // Parameters of the previous article must not remain when the model is parsed.
    m_params.par_Clear();
    DisplayModelInDefaultStates();
}

void ArticlePane::txtProblemText_Change() {
    m_c.cmdSaveProblem0.SetEnabled(true);
    // Save From Text writes to the article the text came from; a help text
    // (or an emptied pane) has none.
    const bool article = !m_state.TextPaneArticle.empty() && !m_state.TextPaneFrom.unfaithful;
    m_c.cmdSaveSilently0.SetEnabled(article);
    m_c.cmdApply0.SetEnabled(true);
    m_c.mnuSaveFromText.SetEnabled(article);
}

void ArticlePane::txtProblem_PageEdited() {
    // Page changes reported in view mode must not enable saving.
    if (m_state.EditState != "EDIT") return;
    m_c.cmdSaveProblem0.SetEnabled(true);
    m_c.mnuSaveAs.SetEnabled(true);
    m_c.cmdApply0.SetEnabled(true);
}

// Sets "VIEW" so that the toggle ends in "EDIT", whatever the mode was; mnuUser_Click does the
// reverse.
void ArticlePane::mnuEditor_Click() {
    m_state.EditState = "VIEW";
    cmdEditOrView_Click();
}

void ArticlePane::mnuUser_Click() {
    m_state.EditState = "EDIT";
    cmdEditOrView_Click();
}

void ArticlePane::mnuText_Click() {
    m_state.ViewerState = "BROWSER";
    cmdSelectViewer_Click();
}

// Ends in the browser view even if it was already shown, and while editing the warning then
// appears again.
void ArticlePane::mnuBrowser_Click() {
    m_state.ViewerState = "TEXT";
    cmdSelectViewer_Click();
}

}  // namespace vantrel
