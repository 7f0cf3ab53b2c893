#pragma once

#include <functional>
#include <optional>
#include <string>

#include "params/article_encoding.h"
#include "platform/viewer.h"

namespace vantrel {

struct AppState;
class Button;
struct CommonDialog;
class Desktop;
class ParameterTable;
class TextPane;
class Viewer;

// Writes the text as the whole new content of the file, beside it first and
// then renamed over it, so a failure leaves the old file whole. A text that
// does not end with a line end gets one in its own style (CR LF unless its
// lines end with LF alone). Failures carry the context "when opening a file
// `path` in `write_f` module" or "when writing a file ...".
void write_f(const std::string& path, const std::string& text);

// The bytes a save writes for an article's text: the missing line end added,
// in the article file's encoding.
std::string ArticleFileBytes(const std::string& text, FileEncoding encoding);

// Writes bytes as write_f does, with its failure contexts.
void WriteArticleBytes(const std::string& path, const std::string& bytes);

// What the edit commands read and set: the text pane they save from and
// apply, Apply itself, and the Save As dialog's settings.
struct EditControls {
    TextPane& txtProblemText;
    Button& cmdApply0;
    CommonDialog& CommonDialog1;
};

// How a saved article is shown again: the window's article pane, in its
// default states.
struct ArticleRedisplay {
    std::function<void()> DisplayModelInDefaultStates;
    std::function<void()> DisplayProblemInDefaultStates;
};

// Save From Text, Save As and Apply Parameters. A saved article is shown
// again through the article pane.
class EditCommands {
public:
    EditCommands(AppState& state, EditControls controls, Viewer& viewer, ArticleRedisplay article,
                 ParameterTable& params, Desktop& desktop);

    void cmdSaveSilently_Click();
    void cmdSaveProblem_Click();
    void cmdApply_Click();

    // Whether the text pane holds edits of an article that are not saved.
    bool HasUnsavedEdits() const;
    // Before the pane's text is replaced or the program ends: with unsaved
    // edits, asks "Save", "Discard" or "Cancel". True when the caller may go
    // on (saved, discarded, or nothing to ask); false leaves all as it was.
    bool ConfirmUnsavedEdits();

    // Before a run: an edit of the shown article's parameters that is not
    // applied (in the text pane, or in the page view) is asked about, naming
    // the article and the parameters whose values differ from the table's:
    // "Apply and Run" applies it first, "Run Without Them" runs the table as
    // it is, "Cancel" leaves everything. True when the run may go on.
    bool ConfirmUnappliedEdits();

private:
    void SaveAs();
    // The save dialog, preset to `proposed`; nothing when cancelled.
    std::optional<std::string> ChooseSaveTarget(const std::string& proposed);
    // "File ... is already exist ... Overwrite?"; true on Yes.
    bool ConfirmOverwrite(const std::string& target);
    // The pane's text as the article's text: without a line the program
    // appended to it.
    std::string ArticleTextOfPane() const;
    // Refuses a save from a pane that cannot show its article faithfully.
    bool PaneMayBeSaved();
    // The encoding a save of the pane's text uses, after asking where the
    // text no longer fits the article's code page; nothing when cancelled.
    // The text gets its charset declared as UTF-8 when it is widened.
    bool ChooseEncoding(const std::string& target, std::string& text, FileEncoding& encoding);
    // The bytes the program last read or wrote of the file, if any.
    const std::string* KnownBytes(const std::string& target) const;
    // Writes the bytes, asking first where the file changed since it was
    // read as `asRead` or its link leads out of the library, and remembers
    // them as the file's known content. False when the user cancelled.
    bool WriteChecked(const std::string& target, const std::string& bytes, const std::string* asRead);
    // Writes the text the same way.
    bool WriteText(const std::string& target, const std::string& text, FileEncoding encoding);
    // How the viewer writes its page: the same questions and the same write.
    Viewer::PageWriter SavingWriter();
    // Save From Text's writing, without showing the article again; failures
    // are reported. True when written.
    bool SaveTextPaneArticle();

    // The article the viewer shows, and the page's text when it holds an
    // edit that is not saved (or not applied); nothing otherwise.
    std::string ShownArticle() const;
    std::optional<std::string> UnsavedPageText();
    std::optional<std::string> UnappliedPageText();
    // Lines "name = value" of the parameters in `text` whose values differ
    // from the table's.
    std::string DifferingParameters(const std::string& text) const;

    AppState& m_state;
    EditControls m_c;
    std::string m_pageSaved;     // the page's text when last saved or discarded
    std::string m_pageApplied;   // the page's text when last applied
    std::string m_runDeclined;   // an edit the user chose to run without
    Viewer& m_viewer;
    ArticleRedisplay m_article;
    ParameterTable& m_params;
    Desktop& m_desktop;
};

}  // namespace vantrel
