#include "params/edit_commands.h"

#include "app/app_state.h"
#include "app/char_constants.h"
#include "app/error_report.h"
#include "library/paths.h"
#include "params/parameter_table.h"
#include "params/problem_parser.h"
#include "platform/desktop.h"
#include "platform/file_system.h"
#include "platform/viewer.h"
#include "ui/article_pane.h"
#include "ui/main_controls.h"

namespace vantrel {

void write_f(const std::string& path, const std::string& text) {
    try {
        files::WriteFileAtomic(path, text + std::string(kCrLf));
    } catch (const files::FileError& e) {
        const char* what = e.GetStage() == files::FileError::Stage::Open ? "when opening a file "
                                                                          : "when writing a file ";
        RaiseWithContext(e, what + ("`" + path + "` in `write_f` module"));
    }
}

EditCommands::EditCommands(AppState& state, MainControls& controls, Viewer& viewer, ArticlePane& article,
                           ParameterTable& params, Desktop& desktop)
    : m_state(state), m_c(controls), m_viewer(viewer), m_article(article), m_params(params),
      m_desktop(desktop) {}

void EditCommands::cmdSaveSilently_Click() {
    try {
        // The article the text came from, which is the one the state words
        // name except while a display is still on its way (a save clicked
        // during its yields must not write one article's text over another).
        const std::string path = m_state.TextPaneArticle;
        if (path.empty()) return;
        const bool problem = path == m_state.CurrentProblem.FullPath;
        write_f(path, m_c.txtProblemText.Text());
        if (problem)
            m_article.DisplayProblemInDefaultStates();
        else
            m_article.DisplayModelInDefaultStates();
    } catch (const AppError& e) {
        ShowErrorMessage(m_desktop, e, "in cmdSaveSilently_Click");
    }
}

void EditCommands::cmdSaveProblem_Click() {
    try {
        SaveAs();
    } catch (const AppError& e) {
        ShowErrorMessage(m_desktop, e, "cmdSaveProblem ... ");
    }
}

void EditCommands::SaveAs() {
    bool model = m_state.SourceState == "MODEL";
    bool problem = m_state.SourceState == "PROBLEM";
    // In the text view the dialog proposes the article the text came from.
    const std::string& textArticle = m_state.TextPaneArticle;
    if (m_state.ViewerState == "TEXT" && !textArticle.empty() &&
        (textArticle == m_state.CurrentModel.FullPath || textArticle == m_state.CurrentProblem.FullPath)) {
        model = textArticle == m_state.CurrentModel.FullPath;
        problem = !model;
    }
    ArticleLocation& shown = model ? m_state.CurrentModel : m_state.CurrentProblem;
    if (shown.FileName.empty()) return;
    std::string fullPath = shown.FullPath;

    if (m_state.ViewerState == "BROWSER") {
        m_viewer.SaveAs(false, fullPath);
        return;
    }
    if (m_state.ViewerState != "TEXT") return;

    CommonDialog& dialog = m_c.CommonDialog1;
    dialog.FileName = fullPath;
    dialog.CancelError = true;
    try {
        m_desktop.ShowSave(dialog);
    } catch (const AppError& e) {
        if (e.Number() == err::kCancel) return;
        RaiseWithContext(e, "exception when selecting the file to save ... ");
    }
    std::string target = dialog.FileName;
    if (files::IsFile(target)) {
        std::string question = "File " + m_state.CrLfChars + target + m_state.CrLfChars +
                               "is already exist ... Overwrite?";
        if (m_desktop.MsgBox(question, vbYesNo) != vbYes) return;
        write_f(target, m_c.txtProblemText.Text());
    } else {
        write_f(target, m_c.txtProblemText.Text());
        shown.FullPath = target;
        SplitLocationPath(shown);
    }
    if (problem)
        m_article.DisplayProblemInDefaultStates();
    else if (model)
        m_article.DisplayModelInDefaultStates();
}

void EditCommands::cmdApply_Click() {
    try {
        if (m_state.ViewerState == "TEXT") ParseProblem(m_c.txtProblemText.Text(), m_params, m_desktop);
        m_c.cmdApply0.SetEnabled(false);
    } catch (const AppError& e) {
        ShowErrorMessage(m_desktop, e, "in cmdApply_Click");
    }
}

}  // namespace vantrel
