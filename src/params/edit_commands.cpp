/*
 * Turns edits in the text pane and the page view into saved files and run parameters. Saving an
 * article from the pane drops the appended line, settles the encoding, adds a missing line end and
 * goes through WriteChecked, which may ask before it writes; page saves reach the same function
 * through the writer handed to the viewer. Applying parses the edited text into the shared
 * parameter table. Edits count as open while the current text differs from the one remembered at
 * the last save, apply or refusal.
 */
#include "params/edit_commands.h"

#include "app/app_state.h"
#include "app/char_constants.h"
#include "app/error_report.h"
#include "library/paths.h"
#include "params/guarded_write.h"
#include "params/parameter_table.h"
#include "params/problem_parser.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/file_system.h"
#include "platform/quiet_desktop.h"
#include "platform/viewer.h"
#include <utility>

namespace vantrel {

// The line end is added before encoding, so a UTF-16 article gets it encoded like the rest. For
// example "a\nb" gains LF, "a" alone gains CR LF, and a text that already ends with a line end
// gains nothing.
std::string ArticleFileBytes(const std::string& text, FileEncoding encoding) {
    return EncodeArticleFile(text + MissingLineEnd(text), encoding);
}

// Unlike WriteChecked, this asks nothing and leaves the bytes remembered in ArticlesAsRead as they
// are.
void WriteArticleBytes(const std::string& path, const std::string& bytes) {
    try {
        files::WriteFileAtomic(path, bytes);
    } catch (const files::FileError& e) {
        const char* what = e.GetStage() == files::FileError::Stage::Open ? "when opening a file "
                                                                          : "when writing a file ";
        RaiseWithContext(e, what + ("`" + path + "` in `write_f` module"));
    }
}

void write_f(const std::string& path, const std::string& text) {
    WriteArticleBytes(path, ArticleFileBytes(text, FileEncoding::Bytes));
}

EditCommands::EditCommands(AppState& state, EditControls controls, Viewer& viewer, ArticleRedisplay article,
                           ParameterTable& params, Desktop& desktop)
    : m_state(state), m_c(controls), m_viewer(viewer), m_article(std::move(article)), m_params(params),
      m_desktop(desktop) {}

// Cuts the appended line only while the pane still ends with exactly that text; once the user has
// changed it, it counts as part of the article. The size test keeps the subtraction from wrapping
// around for a shorter text.
std::string EditCommands::ArticleTextOfPane() const {
    std::string text = m_c.txtProblemText.Text();
    const std::string& added = m_state.TextPaneFrom.addedLine;
    if (!added.empty() && text.size() >= added.size() &&
        text.compare(text.size() - added.size(), added.size(), added) == 0)
        text.erase(text.size() - added.size());
    return text;
}

// A page edit counts here even when its text was already saved or discarded; UnsavedPageText makes
// that finer test. An unfaithful pane does not count, because nothing may be saved from it.
bool EditCommands::HasUnsavedEdits() const {
    if (m_viewer.PageEdited() && !ShownArticle().empty()) return true;
    if (m_state.TextPaneArticle.empty() || m_state.TextPaneFrom.unfaithful) return false;
    return m_c.txtProblemText.WidenedToUtf8() || ArticleTextOfPane() != m_state.TextPaneFrom.baseline;
}

std::string EditCommands::ShownArticle() const {
    return m_state.SourceState == "MODEL" ? m_state.CurrentModel.FullPath : m_state.CurrentProblem.FullPath;
}

// The viewer's flag alone does not tell whether an edit was dealt with, so the text decides: equal
// to m_pageSaved means nothing is left to ask about.
std::optional<std::string> EditCommands::UnsavedPageText() {
    if (!m_viewer.PageEdited() || ShownArticle().empty()) return std::nullopt;
    std::optional<std::string> text = m_viewer.PageText();
    if (text && *text == m_pageSaved) return std::nullopt;
    return text;
}

// Kept apart from the saved text because saving an edit does not apply it, nor the reverse.
std::optional<std::string> EditCommands::UnappliedPageText() {
    if (!m_viewer.PageEdited() || ShownArticle().empty()) return std::nullopt;
    std::optional<std::string> text = m_viewer.PageText();
    if (text && *text == m_pageApplied) return std::nullopt;
    return text;
}

// Parses into a scratch table, so the run's own table stays untouched. If the edit gives L the
// value 2 with units m and the run's table holds 1 with m, the line reads "L = 2, m (the run would
// read 1, m)". The loop walks the edited parameters, so one found only in the run's table gives no
// line.
std::string EditCommands::DifferingParameters(const std::string& text) const {
    ParameterTable edited;
    QuietDesktop quiet;
    ParseProblem(text, edited, quiet);
    const std::string crlf(kCrLf);
    std::string lines;
    for (int k = 1; k <= edited.Count(); ++k) {
        const std::string& name = edited.Name(k);
        int in = 0;
        // Searches from the end, so of several entries with one name the last is compared. Indexes
        // start at 1, which leaves 0 to mean not found.
        for (int j = m_params.Count(); j >= 1 && in == 0; --j)
            if (m_params.Name(j) == name) in = j;
        // The comparison is of text: entries "1.0" and "1" count as different.
        if (in != 0 && m_params.Value(in) == edited.Value(k) && m_params.Units(in) == edited.Units(k)) continue;
        auto shown = [](const std::string& value, const std::string& units) {
            return units.empty() ? value : value + ", " + units;
        };
        lines += crlf + name + " = " + shown(edited.Value(k), edited.Units(k));
        lines += in == 0 ? std::string(" (the run has no such parameter)")
                         : " (the run would read " + shown(m_params.Value(in), m_params.Units(in)) + ")";
    }
    return lines;
}

// Takes the pane's edit before one in the page view. No question comes up for an edit that changes
// no parameter, so rewording an article does not hold up a run. A failure while applying is
// reported and stops the run.
bool EditCommands::ConfirmUnappliedEdits() {
    try {
        // The text pane's edit, or else an edit of the page view.
        std::string text;
        bool page = false;
        const bool paneArticle = !m_state.TextPaneArticle.empty() && !m_state.TextPaneFrom.unfaithful;
        // Compares the whole pane text, appended line included, since cmdApply_Click stores it in
        // that form too.
        if (paneArticle && m_c.txtProblemText.Text() != m_state.TextPaneParsed) {
            text = m_c.txtProblemText.Text();
        } else if (std::optional<std::string> edited = UnappliedPageText()) {
            text = *edited;
            page = true;
        } else {
            return true;
        }
        // Only the very text declined last passes here; a further edit is compared with the table
        // again.
        if (text == m_runDeclined) return true;
        const std::string lines = DifferingParameters(text);
        if (lines.empty()) return true;
        const std::string crlf(kCrLf);
        const std::string where = page ? "page view" : "text pane";
        const int answer = m_desktop.Ask("The article" + crlf + (page ? ShownArticle() : m_state.TextPaneArticle) +
                                             crlf + "has edits in the " + where +
                                             " that are not applied; the run would not see them:" + lines,
                                         {"Apply and Run", "Run Without Them", "Cancel"});
        if (answer == 1) m_runDeclined = text;
        if (answer != 0) return answer == 1;
        if (page)
            m_pageApplied = text;
        else
            m_state.TextPaneParsed = text;
        ParseProblem(text, m_params, m_desktop);
        m_c.cmdApply0.SetEnabled(false);
        return true;
    } catch (const AppError& e) {
        ShowErrorMessage(m_desktop, e, "in cmdApply_Click");
        return false;
    }
}

bool EditCommands::ConfirmUnsavedEdits() {
    if (!HasUnsavedEdits()) return true;
    const std::string crlf(kCrLf);
    const bool paneEdited =
        !m_state.TextPaneArticle.empty() && !m_state.TextPaneFrom.unfaithful &&
        (m_c.txtProblemText.WidenedToUtf8() || ArticleTextOfPane() != m_state.TextPaneFrom.baseline);
    if (!paneEdited) {
        // Only the page view holds edits: its own save writes them.
        const std::optional<std::string> page = UnsavedPageText();
        if (!page) return true;
        const std::string path = ShownArticle();
        const int answer = m_desktop.Ask(
            "The article" + crlf + path + crlf + "has changes in the page view that are not saved.",
            {"Save", "Discard", "Cancel"});
        // A discarded text is recorded like a saved one, so the same text raises no second
        // question.
        if (answer == 1) m_pageSaved = *page;
        if (answer != 0) return answer == 1;
        try {
            // The text is recorded as saved only after this succeeds, so after a cancel or a
            // failure the edit still counts as unsaved.
            if (!m_viewer.SaveAs(true, path, SavingWriter())) return false;
        } catch (const AppError& e) {
            ShowErrorMessage(m_desktop, e, "cmdSaveProblem ... ");
            return false;
        }
        m_pageSaved = *page;
        return true;
    }
    const int answer = m_desktop.Ask("The article" + crlf + m_state.TextPaneArticle + crlf +
                                         "has changes that are not saved.",
                                     {"Save", "Discard", "Cancel"});
    if (answer == 0) return SaveTextPaneArticle();
    if (answer != 1) return false;
    // Deliberately discarded: nothing asks about these edits again.
    m_state.TextPaneFrom.baseline = ArticleTextOfPane();
    return true;
}

bool EditCommands::PaneMayBeSaved() {
    if (!m_state.TextPaneFrom.unfaithful) return true;
    const std::string crlf(kCrLf);
    m_desktop.MsgBox("The article" + crlf + m_state.TextPaneArticle + crlf +
                         "cannot be shown as text without changing it, so nothing is saved from the text pane.",
                     vbOKOnly);
    return false;
}

// Asks only for a Bytes article whose pane was widened; the other encodings are kept without a
// question. After a yes the encoding stays Bytes, because the widened text is UTF-8 already and
// goes out as it stands, with the charset declaration in `text` changed to match.
bool EditCommands::ChooseEncoding(const std::string& target, std::string& text, FileEncoding& encoding) {
    encoding = m_state.TextPaneArticle.empty() ? FileEncoding::Bytes : m_state.TextPaneFrom.encoding;
    if (!m_c.txtProblemText.WidenedToUtf8() || encoding != FileEncoding::Bytes) return true;
    const std::string crlf(kCrLf);
    const int answer =
        m_desktop.Ask("The text holds characters that the code page of the article cannot hold:" + crlf + target +
                          crlf + "Save the article as UTF-8, with its charset declared as UTF-8?",
                      {"Save as UTF-8", "Cancel"});
    if (answer != 0) return false;
    text = DeclareUtf8(text);
    return true;
}

// The pointer leads into the map entry, so it holds only until that entry is changed or erased;
// WriteChecked copies the bytes before it asks anything.
const std::string* EditCommands::KnownBytes(const std::string& target) const {
    const auto known = m_state.ArticlesAsRead.find(target);
    return known == m_state.ArticlesAsRead.end() ? nullptr : &known->second;
}

bool EditCommands::WriteChecked(const std::string& target, const std::string& bytes, const std::string* asRead) {
    // The answers may take a while: the bytes known are those of now.
    const std::string known = asRead ? *asRead : std::string();
    try {
        // Null is passed on as null: the empty string in `known` would otherwise stand for a file
        // that was read as empty.
        if (!WriteAskingFirst(m_desktop, target, bytes, asRead ? &known : nullptr)) return false;
    } catch (const files::FileError& e) {
        const char* what = e.GetStage() == files::FileError::Stage::Open ? "when opening a file "
                                                                          : "when writing a file ";
        RaiseWithContext(e, what + ("`" + target + "` in `write_f` module"));
    }
    // The program's own write becomes the known content; without this the next save would take it
    // for a change made elsewhere.
    m_state.ArticlesAsRead[target] = bytes;
    return true;
}

bool EditCommands::WriteText(const std::string& target, const std::string& text, FileEncoding encoding) {
    return WriteChecked(target, ArticleFileBytes(text, encoding), KnownBytes(target));
}

// The caller is about to replace the pane's text or end the program, so this renews the baseline
// instead of displaying the article again. Having no article counts as success; a refusal or a
// failure gives false, which keeps the caller from going on.
bool EditCommands::SaveTextPaneArticle() {
    try {
        const std::string path = m_state.TextPaneArticle;
        if (path.empty()) return true;
        if (!PaneMayBeSaved()) return false;
        std::string text = ArticleTextOfPane();
        FileEncoding encoding = FileEncoding::Bytes;
        if (!ChooseEncoding(path, text, encoding)) return false;
        if (!WriteText(path, text, encoding)) return false;
        // Taken from the pane and not from `text`, whose charset declaration may have been changed
        // for the file.
        m_state.TextPaneFrom.baseline = ArticleTextOfPane();
        return true;
    } catch (const AppError& e) {
        ShowErrorMessage(m_desktop, e, "in cmdSaveSilently_Click");
        return false;
    }
}

void EditCommands::cmdSaveSilently_Click() {
    try {
        // The article the text came from, which is the one the state words
        // name except while a display is still on its way (a save clicked
        // during its yields must not write one article's text over another).
        const std::string path = m_state.TextPaneArticle;
        if (path.empty()) return;
        if (!PaneMayBeSaved()) return;
        // Settled before any question is shown, so the display after the write matches the article
        // that was saved even if the state changes meanwhile.
        const bool problem = path == m_state.CurrentProblem.FullPath;
        std::string text = ArticleTextOfPane();
        FileEncoding encoding = FileEncoding::Bytes;
        if (!ChooseEncoding(path, text, encoding)) return;
        if (!WriteText(path, text, encoding)) return;
        if (problem)
            m_article.DisplayProblemInDefaultStates();
        else
            m_article.DisplayModelInDefaultStates();
    } catch (const AppError& e) {
        ShowErrorMessage(m_desktop, e, "in cmdSaveSilently_Click");
    }
}

// The bytes the viewer passes for its page take precedence over the remembered ones. The writer
// holds `this`, so it must not be used after this object is gone.
Viewer::PageWriter EditCommands::SavingWriter() {
    return [this](const std::string& target, const std::string* pageRead, const std::string& bytes) {
        return WriteChecked(target, bytes, pageRead ? pageRead : KnownBytes(target));
    };
}

void EditCommands::cmdSaveProblem_Click() {
    try {
        SaveAs();
    } catch (const AppError& e) {
        ShowErrorMessage(m_desktop, e, "cmdSaveProblem ... ");
    }
}

// CancelError makes a cancelled dialog arrive as an error numbered kCancel, which becomes the
// empty result; other errors go on with added context.
std::optional<std::string> EditCommands::ChooseSaveTarget(const std::string& proposed) {
    CommonDialog& dialog = m_c.CommonDialog1;
    dialog.FileName = proposed;
    dialog.CancelError = true;
    try {
        m_desktop.ShowSave(dialog);
    } catch (const AppError& e) {
        if (e.Number() == err::kCancel) return std::nullopt;
        RaiseWithContext(e, "exception when selecting the file to save ... ");
    }
    return dialog.FileName;
}

bool EditCommands::ConfirmOverwrite(const std::string& target) {
    const std::string question =
        "File " + m_state.CrLfChars + target + m_state.CrLfChars + "is already exist ... Overwrite?";
    return m_desktop.MsgBox(question, vbYesNo) == vbYes;
}

// The source state gives the default article; the path of the text or page on view overrides it
// when it belongs to the current model or problem. Errors pass to cmdSaveProblem_Click, which
// reports them.
void EditCommands::SaveAs() {
    // A help text in the pane is saved as a file of its own in the user's
    // documents, never over an article of the library.
    if (m_state.ViewerState == "TEXT" && m_state.TextPaneArticle.empty() && !m_state.TextPaneFrom.helpText.empty()) {
        const std::string documents = m_desktop.DocumentsFolder();
        const std::optional<std::string> target =
            ChooseSaveTarget(documents.empty() ? m_state.TextPaneFrom.helpText
                                               : documents + files::kSeparator + m_state.TextPaneFrom.helpText);
        if (!target) return;
        if (files::IsFile(*target) && !ConfirmOverwrite(*target)) return;
        WriteText(*target, m_c.txtProblemText.Text(), FileEncoding::Bytes);
        return;
    }

    bool model = m_state.SourceState == "MODEL";
    bool problem = m_state.SourceState == "PROBLEM";
    // In the text view the dialog proposes the article the text came from.
    const std::string& textArticle = m_state.TextPaneArticle;
    if (m_state.ViewerState == "TEXT" && !textArticle.empty() &&
        (textArticle == m_state.CurrentModel.FullPath || textArticle == m_state.CurrentProblem.FullPath)) {
        model = textArticle == m_state.CurrentModel.FullPath;
        problem = !model;
    }
    // In the viewer it proposes the article whose page the viewer holds,
    // which differs from the state words while a display is on its way.
    const std::string page = m_viewer.ShownArticle();
    if (m_state.ViewerState == "BROWSER" && !page.empty() &&
        (page == m_state.CurrentModel.FullPath || page == m_state.CurrentProblem.FullPath)) {
        model = page == m_state.CurrentModel.FullPath;
        problem = !model;
    }
    // Must be a reference: a save to a new file changes the current article's location through it.
    ArticleLocation& shown = model ? m_state.CurrentModel : m_state.CurrentProblem;
    if (shown.FileName.empty()) return;
    std::string fullPath = shown.FullPath;

    if (m_state.ViewerState == "BROWSER") {
        // Only the page of the article the dialog names is written.
        if (page != fullPath)
            throw AppError(err::kDeviceIo, "The viewer does not show the article" + std::string(kCrLf) + fullPath +
                                               std::string(kCrLf) + "but another page, so nothing was saved.");
        // A page edit that was saved is asked about no more.
        const std::optional<std::string> edited = m_viewer.PageEdited() ? m_viewer.PageText() : std::nullopt;
        if (m_viewer.SaveAs(false, fullPath, SavingWriter()) && edited)
            m_pageSaved = *edited;
        return;
    }
    if (m_state.ViewerState != "TEXT") return;
    if (!PaneMayBeSaved()) return;

    const std::optional<std::string> chosen = ChooseSaveTarget(fullPath);
    if (!chosen) return;
    const std::string target = *chosen;
    std::string text = ArticleTextOfPane();
    FileEncoding encoding = FileEncoding::Bytes;
    // Overwriting an existing file leaves the current article's location alone, while a new file
    // becomes the current article. Both questions come before the write, so a cancel at either
    // leaves the disk untouched.
    if (files::IsFile(target)) {
        if (!ConfirmOverwrite(target)) return;
        if (!ChooseEncoding(target, text, encoding)) return;
        if (!WriteText(target, text, encoding)) return;
    } else {
        if (!ChooseEncoding(target, text, encoding)) return;
        if (!WriteText(target, text, encoding)) return;
        shown.FullPath = target;
        SplitLocationPath(shown);
    }
    if (problem)
        m_article.DisplayProblemInDefaultStates();
    else if (model)
        m_article.DisplayModelInDefaultStates();
}

// Records the text it parses, which ConfirmUnappliedEdits later compares with the view. The button
// is disabled even when there was nothing to apply, but a failed parse skips that step.
void EditCommands::cmdApply_Click() {
    try {
        if (m_state.ViewerState == "TEXT") {
            const std::string text = m_c.txtProblemText.Text();
            m_state.TextPaneParsed = text;
            ParseProblem(text, m_params, m_desktop);
        } else if (m_state.ViewerState == "BROWSER" && m_viewer.PageEdited()) {
            // An edit of the page view is applied as a text edit is; a page
            // not edited gives nothing to apply.
            if (const std::optional<std::string> page = m_viewer.PageText()) {
                m_pageApplied = *page;
                ParseProblem(*page, m_params, m_desktop);
            }
        }
        m_c.cmdApply0.SetEnabled(false);
    } catch (const AppError& e) {
        ShowErrorMessage(m_desktop, e, "in cmdApply_Click");
    }
}

}  // namespace vantrel
