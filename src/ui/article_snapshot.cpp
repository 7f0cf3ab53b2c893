#include "ui/article_snapshot.h"

#include "app/app_state.h"
#include "params/parameter_table.h"
#include "platform/file_system.h"
#include "platform/viewer.h"
#include "ui/main_controls.h"
#include "ui/panes.h"

namespace vantrel {

namespace {

std::array<Control*, 6> Guarded(MainControls& c) {
    return {&c.cmdRun0,   &c.cmdSaveProblem0, &c.cmdSaveSilently0,
            &c.cmdApply0, &c.mnuSaveFromText, &c.mnuSaveAs};
}

}  // namespace

ArticleSnapshot::ArticleSnapshot(AppState& state, MainControls& controls, ParameterTable& params,
                                 Viewer& viewer, Panes& panes)
    : m_state(state),
      m_c(controls),
      m_params(params),
      m_viewer(viewer),
      m_panes(panes),
      m_model(state.CurrentModel),
      m_problem(state.CurrentProblem),
      m_source(state.SourceState),
      m_edit(state.EditState),
      m_viewerState(state.ViewerState),
      m_text(controls.txtProblemText.Text()),
      m_textArticle(state.TextPaneArticle),
      m_textFrom(state.TextPaneFrom),
      m_locked(controls.txtProblemText.Locked()),
      m_widened(controls.txtProblemText.WidenedToUtf8()),
      m_modelCaption(controls.lblCurrentModel0.Caption()),
      m_problemCaption(controls.lblCurrentProblem0.Caption()) {
    auto guarded = Guarded(controls);
    for (std::size_t i = 0; i < guarded.size(); ++i) m_enabled[i] = guarded[i]->Enabled();
    for (int k = 1; k <= params.Count(); ++k)
        m_table.push_back({params.Name(k), params.Value(k), params.Units(k)});
}

void ArticleSnapshot::Restore(Scope scope) {
    const bool article = scope == Scope::Article;
    if (article) {
        m_state.CurrentModel = m_model;
        m_state.CurrentProblem = m_problem;
        m_state.SourceState = m_source;
        m_state.EditState = m_edit;
        m_state.ViewerState = m_viewerState;
        // VisibleState is left as it is: a display sets it only as its last
        // step, so a change seen here came from a command run during one of
        // its yields (Hide, or another pane shown), and the panes on screen
        // are that command's. Putting the old word back would show the
        // article over them at the next refresh.
    }

    // The text first: its Change enables Save, which the states below undo.
    m_state.TextPaneArticle = m_textArticle;
    m_state.TextPaneFrom = m_textFrom;
    m_c.txtProblemText.SetUserText(m_text, m_widened);
    if (article) m_c.txtProblemText.SetLocked(m_locked);
    auto guarded = Guarded(m_c);
    for (std::size_t i = 0; i < guarded.size(); ++i) guarded[i]->SetEnabled(m_enabled[i]);
    m_c.lblCurrentModel0.SetCaption(m_modelCaption);
    m_c.lblCurrentProblem0.SetCaption(m_problemCaption);
    if (!article) return;

    m_params.par_Clear();
    for (const Entry& e : m_table) m_params.par_Add(e.name, e.value, e.units);

    // The viewer may already show the page that failed; Save As in the
    // viewer saves what it shows, so it goes back to the article named.
    const ArticleLocation* shown = m_source == "MODEL"     ? &m_model
                                   : m_source == "PROBLEM" ? &m_problem
                                                           : nullptr;
    if (shown && files::IsFile(shown->FullPath)) {
        m_viewer.Navigate("file://" + shown->FullPath, Viewer::kNavigateFlags);
        try {
            files::SetCurrentFolder(shown->FolderPath);
        } catch (const AppError&) {
            // The current folder only follows the article shown; staying elsewhere is harmless.
        }
    }
    // An Edit run meanwhile left the page editable; the viewer keeps that
    // mode across the load above.
    try {
        m_viewer.SetDesignMode(m_edit == "EDIT" ? "On" : "Off");
    } catch (const AppError&) {
        // No document to set it on: nothing can be edited there either.
    }
    m_panes.DisplayState();
}

}  // namespace vantrel
