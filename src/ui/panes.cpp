/*
 * Switches between three panes, with the button captions and the state words recording which is
 * open. Opening one goes through ClearFieldOnMainFrame, which marks each other pane as open and
 * runs its toggle, so that the toggle closes it. The closing branches clear nothing further, which
 * ends the mutual calls. DisplayState brings the article controls, captions and state line into
 * step with the state words.
 */
#include "ui/panes.h"

#include "app/app_state.h"
#include "params/parameter_table.h"
#include "platform/desktop.h"
#include "graphs/enlarged_boxes.h"
#include "ui/main_controls.h"

namespace vantrel {

Panes::Panes(AppState& state, MainControls& controls, Viewer& viewer, EnlargedBoxes& enlarged,
             ParameterTable& params, Desktop& desktop)
    : m_state(state), m_c(controls), m_viewer(viewer), m_enlarged(enlarged), m_params(params),
      m_desktop(desktop) {}

void Panes::ShowArticleControl() {
    bool browser = m_state.ViewerState == "BROWSER";
    m_viewer.SetVisible(browser);
    m_c.txtProblemText.SetVisible(!browser);
}

void Panes::DisplayState() {
    m_c.lblState.SetCaption("  Source: " + m_state.SourceState + "  View/Edit: " + m_state.EditState +
                            "  Viewer: " + m_state.ViewerState + "  Visible: " + m_state.VisibleState);
    if (m_state.VisibleState == "YES") {
        m_c.cmdHideArticles.SetCaption("Hide");
        ShowArticleControl();
    } else {
        m_c.cmdHideArticles.SetCaption("Display");
        m_viewer.SetVisible(false);
        m_c.txtProblemText.SetVisible(false);
    }
    // The captions name what a click would switch to, not what is showing.
    m_c.cmdSelectViewer.SetCaption(m_state.ViewerState == "BROWSER" ? "In Text" : "In Browser");
    m_c.cmdEditOrView.SetCaption(m_state.EditState == "EDIT" ? "View" : "Edit");
    // One button serves both rows: while the model is the source it stands beside the problem's
    // label, and otherwise beside the model's.
    m_c.cmdToggleModelProblem.SetTop(m_state.SourceState == "MODEL" ? m_c.lblCurrentProblem0.Top()
                                                                    : m_c.lblCurrentModel0.Top());
}

void Panes::cmdHideArticles_Click() {
    if (m_state.VisibleState == "YES") {
        m_state.VisibleState = "NO";
        m_viewer.SetVisible(false);
        m_c.txtProblemText.SetVisible(false);
    } else {
        ClearFieldOnMainFrame("cmdHideArticles");
        m_state.VisibleState = "YES";
        ShowArticleControl();
    }
    DisplayState();
}

void Panes::ShowTextPane() {
    m_state.ViewerState = "TEXT";
    if (m_state.VisibleState == "YES") {
        ShowArticleControl();
        DisplayState();
        return;
    }
    // The article is hidden here, so this takes the opening branch, which also closes the other
    // panes and refreshes the state line.
    cmdHideArticles_Click();
}

void Panes::ClearFieldOnMainFrame(const std::string& exceptThisCaption) {
    // Pending events run here, so another command may change the panes before this returns; the
    // toggles check their caption again afterwards.
    m_desktop.DoEvents();
    if (exceptThisCaption != "cmdHideArticles") {
        // Forcing the open state makes the toggle take its hiding branch. Without it, an article
        // already hidden would be opened. The captions set below do the same for the other two
        // panes.
        m_state.VisibleState = "YES";
        cmdHideArticles_Click();
    }
    if (exceptThisCaption != "Hide Enlarged") {
        m_c.cmdSnapTab0.SetCaption("Hide Enlarged");
        m_c.cmdSnapTab0.Click();
    }
    if (exceptThisCaption != "Hide Slide") {
        m_c.cmdDisplaySnapShot0.SetCaption("Hide Slide");
        m_c.cmdDisplaySnapShot0.Click();
    }
}

void Panes::ToggleEnlarged() {
    if (m_c.cmdSnapTab0.Caption() == "Display Enlarged") {
        m_c.cmdSnapTab0.SetCaption("Hide Enlarged");
        ClearFieldOnMainFrame("Hide Enlarged");
        // A command run during the clearing's yield may have closed the
        // enlarged graphs again (or shown another pane, which closes them):
        // the later command wins, and caption and pane stay in step.
        if (m_c.cmdSnapTab0.Caption() != "Hide Enlarged") return;
        m_c.SSTab1.SetVisible(true);
        // Boxes are indexed by tab, and only the current tab's box is shown.
        Surface& box = m_enlarged[m_c.SSTab1.Tab()];
        box.SetVisible(true);
        box.BringToFront();
    } else {
        m_c.cmdSnapTab0.SetCaption("Display Enlarged");
        m_c.SSTab1.SetVisible(false);
        m_enlarged[m_c.SSTab1.Tab()].SetVisible(false);
    }
}

void Panes::ToggleSlide() {
    if (m_c.cmdDisplaySnapShot0.Caption() == "Display Slide") {
        m_c.cmdDisplaySnapShot0.SetCaption("Hide Slide");
        ClearFieldOnMainFrame("Hide Slide");
        // As for the enlarged graphs: closed again during the yield, it stays closed.
        if (m_c.cmdDisplaySnapShot0.Caption() != "Hide Slide") return;
        // Read after the yield, so the caption shows the values in force when the slide opens.
        std::string node = m_params.par_ValueOf("view_at_number");
        std::string title = m_params.par_ValueOf("title");
        m_c.fraSnapShot.SetCaption("View Slide at time node " + node + ". " + title);
        m_c.fraSnapShot.SetVisible(true);
    } else {
        m_c.cmdDisplaySnapShot0.SetCaption("Display Slide");
        m_c.fraSnapShot.SetVisible(false);
    }
}

}  // namespace vantrel
