/*
 * Builds the window's parts, connects the controls to them and lays out the panes. The constructor
 * creates the parts in dependency order, handing them references to the shared state, controls and
 * parameter table, so a part must exist before another takes its reference. WireControls then
 * gives buttons and menus their basic handlers, and the constructor afterwards wraps some of these
 * so that the rest of the screen follows each command. A run's outcome is noted when the run ends
 * and becomes a report only when one is asked for. Loading and toggling failures of type AppError
 * end in a message box, and the window stays usable.
 */
#include "ui/main_window.h"

#include <string>

#include "app/error_report.h"
#include "app/numbers.h"
#include "help/help_texts.h"
#include "models/builtin_models.h"
#include "models/model_context.h"
#include "models/model_registry.h"
#include "params/edit_commands.h"
#include "params/problem_parser.h"
#include "graphs/graph_export.h"
#include "graphs/graph_layout.h"
#include "run/run_control.h"
#include "graphs/run_record.h"
#include "graphs/slide_replay.h"
#include "ui/article_pane.h"
#include "ui/article_snapshot.h"
#include "ui/folder_chooser.h"
#include "ui/library_version.h"
#include "ui/models_menu.h"
#include "ui/panes.h"
#include "ui/parameters_panel.h"
#include "ui/picture_runs.h"
#include "ui/problems_menu.h"
#include "ui/run_button.h"
#include "ui/screen_upkeep.h"
#include "ui/speed_menu.h"
#include "ui/selection.h"
#include "ui/startup.h"
#include "ui/values_form.h"

namespace vantrel {

namespace {

// A menu item that reaches its button only while the button is enabled, and
// is shown disabled while the button is.
void RouteWhileEnabled(MenuItem& item, Button& button) {
    // The button is captured by reference, so it must outlive this handler. Its enabled state is
    // read at each click, and going through Click means that a handler wrapped around the button's
    // own later on serves the menu item too.
    item.onClick = [&button] {
        if (button.Enabled()) button.Click();
    };
    item.ShowEnabledWith(button);
}

std::string AboutText(const std::string& libraryFolder) {
    return std::string("Vantrel ") + VANTREL_VERSION +
           "\n\nA teaching tool for physics: articles with parameters, models that run them."
           "\n\nLicence: MIT.\n\nLibrary folder: " +
           libraryFolder;
}

}  // namespace

MainWindow::MainWindow(PlatformParts parts) : m_platform(parts), m_enlarged(parts.picEnlarged0) {
    m_c.InitDesignState();
    m_platform.txtProblem.SetVisible(false);
    m_platform.picEnlarged0.SetGeometry(0, 0, 11295, 6015);
    m_platform.picEnlarged0.SetBackColor(0x000000);
    m_platform.picEnlarged0.SetForeColor(0xFFFFFF);
    m_platform.picEnlarged0.SetAutoRedraw(true);
    m_platform.picEnlarged0.SetVisible(false);
    // The slide's graphs reach 7100 twips down (the value rows under the
    // 4500-twip graphs ending at 6000); the box holds them all, inside its frame.
    m_platform.picSnapShot.SetGeometry(120, 240, 12735, 7215);
    m_platform.picSnapShot.SetAutoRedraw(true);
    m_platform.frmMainSurface.SetAutoRedraw(true);

    // Panes comes first because the article pane, the run button, the selection and the library
    // version all take a reference to it.
    m_panes = std::make_unique<Panes>(m_state, m_c, m_platform.txtProblem, m_enlarged, m_params,
                                      m_platform.desktop);
    m_article = std::make_unique<ArticlePane>(m_state, m_c, m_platform.txtProblem, *m_panes, m_params,
                                              m_platform.desktop);
    // The same m_budget goes to the model context below, so the kept data and a model's arrays are
    // counted against one limit.
    m_record = std::make_unique<RunRecord>(m_budget);
    m_layout = std::make_unique<GraphLayout>(
        m_state, GraphControls{m_c.SSTab1, m_c.cmdSnapTab0, m_c.cmdCleanUp0, m_c.fraSnapShot},
        m_platform.frmMainSurface, m_platform.picSnapShot, m_enlarged);
    // The layout gets a plain pointer; ownership stays with m_record. The replay below needs both
    // objects, which fixes the order of these three.
    m_layout->SetRecord(m_record.get());
    m_replay = std::make_unique<SlideReplay>(*m_record, *m_layout, m_platform.picSnapShot, m_c.fraSnapShot,
                                             m_params, m_platform.desktop);
    m_run = std::make_unique<RunControl>(
        RunControls{m_c.cmdSuspend, m_c.cmdStep, m_c.mnuStep, m_c.lblRunStatus}, m_platform.desktop);
    m_models = std::make_unique<ModelRegistry>();
    AddBuiltInModels(*m_models, m_conductivity);
    // Both m_run and m_layout are dereferenced here, so they must already be built. The run button
    // in turn takes this context.
    m_modelContext = std::make_unique<ModelContext>(ModelContext{m_params, m_run->ModelDesktop(), *m_run,
                                                                 *m_layout, m_platform.frmMainSurface,
                                                                 m_state, m_budget, m_record.get()});
    m_runButton =
        std::make_unique<RunButton>(*m_modelContext, *m_models, *m_panes, m_c.SSTab1, *m_record, *m_replay);
    m_export = std::make_unique<GraphExport>(*m_record, *m_replay, m_platform.frmMainSurface,
                                             m_platform.picSnapShot, m_enlarged, m_state, m_platform.desktop);
    // The two redisplay callbacks reach the article pane through m_article at the time of the
    // call, so EditCommands needs no knowledge of ArticlePane.
    m_edit = std::make_unique<EditCommands>(
        m_state, EditControls{m_c.txtProblemText, m_c.cmdApply0, m_c.CommonDialog1}, m_platform.txtProblem,
        ArticleRedisplay{[this] { m_article->DisplayModelInDefaultStates(); },
                         [this] { m_article->DisplayProblemInDefaultStates(); }},
        m_params, m_platform.desktop);
    m_help = std::make_unique<HelpTexts>(m_c.txtProblemText, m_platform.desktop, m_state,
                                         [this] { m_panes->ShowTextPane(); });
    m_folderChooser = std::make_unique<FolderChooser>(m_state, m_platform.desktop, m_c.CommonDialog1);
    m_selection =
        std::make_unique<Selection>(m_state, m_c, *m_article, *m_panes, m_params, m_platform.txtProblem,
                                    m_platform.desktop, [this] { return Chooser(); });
    m_problemsMenu = std::make_unique<ProblemsMenu>(
        m_state, m_c.cmdSelectProblem0, [this](const std::string& folder, const std::string& modelFolder) {
            // The question comes before either selection, so a cancel leaves model and problem as
            // they were. A problem of another model arrives with a non-empty modelFolder: that
            // model is selected first, and if this returns false the problem is not selected
            // either. With an empty modelFolder only the problem changes.
            if (!m_edit->ConfirmUnsavedEdits()) return;
            if (!modelFolder.empty() && !m_selection->SelectModelFolder(modelFolder)) return;
            m_selection->SelectProblemFolder(folder);
        });
    m_modelsMenu = std::make_unique<ModelsMenu>(m_state, m_c.cmdSelectModel0, [this](const std::string& folder) {
        if (m_edit->ConfirmUnsavedEdits()) m_selection->SelectModelByTitle(folder);
    });
    m_upkeep = std::make_unique<ScreenUpkeep>(
        m_state, m_params, *m_run, *m_models,
        UpkeepControls{m_c.fraSnapShot, m_c.SSTab1, m_c.lblNoSlide, m_c.lblNoEnlarged, m_c.lblRunStatus,
                       m_c.lblRunOf, m_c.lblCurrentProblem0, m_c.cmdRun0});
    m_selection->SetModelChosen([this] { m_upkeep->ModelChosen(); });
    m_pictureRuns = std::make_unique<PictureRuns>(m_c.lblPictureRuns);
    m_runButton->SetDrawingStarts([this](bool cleaned) { m_pictureRuns->RunDrawn(cleaned); });
    m_runButton->SetDrawingEnds([this](bool drew) { m_pictureRuns->RunEnded(drew); });
    m_parameters = std::make_unique<ParametersPanel>(m_state, m_c.txtProblemText, m_params, *m_models);
    m_parameters->Follow(m_c.lblState);
    m_libraryVersion = std::make_unique<LibraryVersion>(
        m_state, LibraryVersion::Controls{m_c.txtProblemText, m_c.mnuRestoreLibraryVersion}, *m_panes,
        m_platform.desktop, [this] { return m_edit->ConfirmUnsavedEdits(); });
    // Each run's report replaces the last one's, and heads its saved tables.
    m_export->SetCommentLines([this] { return LastRunReport().Lines(); });
    m_runButton->SetRunStarts([this] {
        // The kept data the last report would be made of are gone.
        m_report = RunReport{};
        // A pending outcome must go as well as the finished report; otherwise LastRunReport could
        // pair the previous run's outcome with the new run's record.
        m_reportOutcome.reset();
        if (m_showReport) m_showReport(false);
    });
    m_runButton->SetRunEnded([this] {
        const RunControl& run = *m_run;
        // Only the outcome is copied here, while RunControl still holds this run's values.
        // LastRunReport joins it with the record later. The false passed below refills a window
        // that is already open without raising it.
        m_reportOutcome = RunOutcome{run.FailureNumber(), run.Failure(), run.StepsPolled()};
        if (m_showReport) m_showReport(false);
    });
    // An edit in the parameters window is applied as Apply applies the text.
    const auto applyText = [this](const std::string& text) {
        // Remembers which text the parameters were last made from. Apply is disabled only after
        // ParseProblem has returned. The parameters window and the values form share this one
        // function, so an edit in either has the same effect.
        m_state.TextPaneParsed = text;
        ParseProblem(text, m_params, m_platform.desktop);
        m_c.cmdApply0.SetEnabled(false);
    };
    m_parameters->SetApply(applyText);
    m_values = std::make_unique<ValuesForm>(
        m_state, ValuesForm::Controls{m_c.fraValues, m_c.mnuValues, m_c.txtProblemText, m_platform.txtProblem},
        *m_parameters, m_params);
    m_values->Follow(m_c.lblState);
    m_values->SetApplier(applyText);
    // Must run after the parts above exist, because it dereferences them, and before the wrapping
    // below, because it assigns the handlers that are wrapped. A wrapper installed earlier would
    // simply be overwritten.
    WireControls();
    m_c.mnuValues.onClick = [this] {
        // Toggles the form first. ResizeMainControls then gives the panes their full size again
        // and ends with m_values->Place, so the form is placed from fresh measurements whichever
        // way the item switched it.
        m_values->mnuValues_Click();
        ResizeMainControls();
    };
    // The capture copies the present handler before the assignment replaces it. Apply is wrapped a
    // second time further down, so a click runs the upkeep wrapper, then m_values->Apply, which is
    // handed the handler that calls cmdApply_Click.
    m_c.cmdApply0.onClick = [this, click = m_c.cmdApply0.onClick] { m_values->Apply(click); };

    // What the window shows beside the graphs follows every command that
    // changes the panes, the article in hand or the run.
    ScreenUpkeep& upkeep = *m_upkeep;
    // The upkeep runs after the click, when captions and visibility have changed. Panes also
    // clicks these buttons itself to close other panes, so opening the enlarged graphs reports a
    // pane change twice: once for the slide button clicked inside, once for the outer click.
    for (Button* toggle : {&m_c.cmdSnapTab0, &m_c.cmdDisplaySnapShot0})
        toggle->onClick = [&upkeep, click = toggle->onClick] {
            click();
            upkeep.PanesChanged();
        };
    m_c.SSTab1.onClick = [&upkeep, click = m_c.SSTab1.onClick](int previousTab) {
        click(previousTab);
        upkeep.PanesChanged();
    };
    m_article->SetOnShown([this, &upkeep] {
        upkeep.ArticleChanged();
        upkeep.PanesChanged();
        // SourceState tells a problem from a model. The speed menu hears about problems only, with
        // the path of the one now current. m_speed was created in WireControls, so it exists
        // before this callback is installed.
        if (m_state.SourceState == "PROBLEM")
            m_speed->ProblemShown(m_params, m_state.CurrentProblem.FullPath);
    });
    // Every box names the model the window shows.
    m_platform.desktop.SetTitleModel([this] { return m_c.lblCurrentModel0.Caption(); });
    m_c.cmdApply0.onClick = [&upkeep, click = m_c.cmdApply0.onClick] {
        click();
        upkeep.ArticleChanged();
    };
    // The wired handler is passed to ScreenUpkeep as an argument, unlike the wrappers above that
    // call theirs directly, so the upkeep can act both before and after the run.
    m_c.cmdRun0.onClick = [&upkeep, click = m_c.cmdRun0.onClick] { upkeep.Run(click); };
}

// Defined here because the header only forward-declares most of the owned classes, and destroying
// a std::unique_ptr needs the complete type, which the includes above supply.
MainWindow::~MainWindow() = default;

void MainWindow::SetSettings(Settings& settings) {
    m_speed->Keep(settings);
}

void MainWindow::SetShippedLibraryFolder(const std::string& folder) {
    m_libraryVersion->SetShippedFolder(folder);
}

void MainWindow::SetGraphPictures(GraphPictures* pictures) {
    m_export->SetPictures(pictures);
}

// The pointer is not owned by the caller and is good for as long as the window lives.
LocationChooser* MainWindow::Chooser() {
    return m_folderChooser.get();
}

// The lambdas capture local references such as panes and edit. These are bound to the objects the
// window owns, not to this function's locals, so they stay valid after it returns, provided the
// owning pointers are not given new objects.
void MainWindow::WireControls() {
    Panes& panes = *m_panes;
    ArticlePane& article = *m_article;
    m_c.cmdHideArticles.onClick = [&panes] { panes.cmdHideArticles_Click(); };
    m_c.cmdSnapTab0.onClick = [&panes] { panes.cmdSnapTab_Click(); };
    SlideReplay& replay = *m_replay;
    m_c.cmdDisplaySnapShot0.onClick = [&panes, &replay] {
        panes.cmdDisplaySnapShot_Click();
        // Told after the pane has been toggled, so the replay finds the slide already shown or
        // hidden.
        replay.SlideToggled();
    };
    RouteWhileEnabled(m_c.mnuHideArticles, m_c.cmdHideArticles);
    RouteWhileEnabled(m_c.mnuHideDisplayEnlarged, m_c.cmdSnapTab0);
    RouteWhileEnabled(m_c.mnuHideDisplaySlide, m_c.cmdDisplaySnapShot0);

    // Edits not saved are never thrown away without asking: each command that
    // replaces the pane's text, and End, asks first.
    EditCommands& edit = *m_edit;
    m_c.cmdToggleModelProblem.onClick = [this, &edit] {
        if (edit.ConfirmUnsavedEdits()) DisplayToggleReported();
    };
    // The Display button's tip names the article a click shows, from the
    // source word the toggle reads. Every display refreshes the state line
    // after setting that word, and one that fails gives the text pane back.
    auto displayTip = [this] {
        m_c.cmdToggleModelProblem.SetToolTip(DisplayToggleToolTip(m_state.SourceState));
    };
    m_c.lblState.AddListener(displayTip);
    m_c.txtProblemText.AddListener(displayTip);
    // Sets the first tip, before either listener has had a change to follow.
    displayTip();
    m_c.cmdEditOrView.onClick = [&article] { article.cmdEditOrView_Click(); };
    m_c.cmdSelectViewer.onClick = [&article] { article.cmdSelectViewer_Click(); };
    // Each change of text may alter whether restoring the library's version makes sense, so that
    // menu item is brought up to date after the article pane has dealt with the change.
    m_c.txtProblemText.onChange = [this, &article] {
        article.txtProblemText_Change();
        m_libraryVersion->UpdateEnabled();
    };
    m_platform.txtProblem.onPageEdited = [&article] { article.txtProblem_PageEdited(); };
    m_c.mnuEditor.onClick = [&article] { article.mnuEditor_Click(); };
    m_c.mnuUser.onClick = [&article] { article.mnuUser_Click(); };
    m_c.mnuText.onClick = [&article] { article.mnuText_Click(); };
    m_c.mnuBrowser.onClick = [&article] { article.mnuBrowser_Click(); };

    Selection& selection = *m_selection;
    m_c.cmdSelectModel0.onClick = [&selection, &edit] {
        if (edit.ConfirmUnsavedEdits()) selection.cmdSelectModel_Click();
    };
    m_c.cmdSelectProblem0.onClick = [&selection, &edit] {
        if (edit.ConfirmUnsavedEdits()) selection.cmdSelectProblem_Click();
    };
    // Goes through the button, so the question about unsaved edits is asked here too. The problem
    // item below does the same.
    m_c.mnuSelectModel.onClick = [this] { m_c.cmdSelectModel0.Click(); };
    m_c.mnuModels.ShowEnabledWith(m_c.cmdSelectModel0);
    m_c.mnuSelectProblem.onClick = [this] { m_c.cmdSelectProblem0.Click(); };

    GraphLayout& layout = *m_layout;
    RunControl& run = *m_run;
    RunButton& runButton = *m_runButton;
    // The parameters window shows what each run read.
    ParametersPanel& parameters = *m_parameters;
    m_c.cmdRun0.onClick = [&runButton, &parameters, this] {
        // During a run the click goes straight to RunButton. The question and the BeginRun and
        // EndRun pair belong to the click that started the run, and repeating them here would
        // close that pair too early.
        if (m_run->Running()) return runButton.cmdRun_Click();
        if (!m_edit->ConfirmUnappliedEdits()) return;
        parameters.BeginRun();
        try {
            runButton.cmdRun_Click();
        } catch (...) {
            // Ends the pair on failure as well, then lets the exception travel on unchanged, so
            // EndRun follows BeginRun whichever way the run finishes.
            parameters.EndRun();
            throw;
        }
        parameters.EndRun();
    };
    // The pace of runs: one of four, ticked, kept across starts.
    m_speed = std::make_unique<SpeedMenu>(
        SpeedControls{m_c.mnuSpeedFull, m_c.mnuSpeedFast, m_c.mnuSpeedNormal, m_c.mnuSpeedSlow}, *m_run);
    m_c.mnuParametersInUse.onClick = [this] {
        // The toolkit sets this function later through a setter, and calling an empty
        // std::function throws, hence the test. The report item below is guarded likewise and
        // passes true, because here the user asked for the window.
        if (m_openParameters) m_openParameters();
    };
    m_c.mnuRunReport.onClick = [this] {
        if (m_showReport) m_showReport(true);
    };
    m_c.mnuRestoreLibraryVersion.onClick = [this] { m_libraryVersion->mnuRestoreLibraryVersion_Click(); };
    RouteWhileEnabled(m_c.mnuRun, m_c.cmdRun0);
    m_c.cmdSuspend.onClick = [&run] { run.cmd_Suspend_Click(); };
    m_c.cmdStep.onClick = [&run] { run.cmdStep_Click(); };
    m_c.mnuStep.onClick = [this] { m_c.cmdStep.Click(); };
    m_c.cmdStop.onClick = [&run] { run.cmdStop_Click(); };
    m_c.cmdCleanUp0.onClick = [&layout, this] {
        layout.CleanGraphs();
        m_pictureRuns->Cleaned();
    };
    RouteWhileEnabled(m_c.mnuCleanUp, m_c.cmdCleanUp0);
    m_c.SSTab1.onClick = [&layout](int previousTab) { layout.SSTab1_Click(previousTab); };

    m_c.cmdSaveSilently0.onClick = [&edit] { edit.cmdSaveSilently_Click(); };
    m_c.cmdSaveProblem0.onClick = [&edit] { edit.cmdSaveProblem_Click(); };
    m_c.cmdApply0.onClick = [&edit] { edit.cmdApply_Click(); };
    RouteWhileEnabled(m_c.mnuSaveFromText, m_c.cmdSaveSilently0);
    RouteWhileEnabled(m_c.mnuSaveAs, m_c.cmdSaveProblem0);
    RouteWhileEnabled(m_c.mnuApply, m_c.cmdApply0);

    HelpTexts& help = *m_help;
    m_c.mnuReadme.onClick = [&help, &edit] {
        if (edit.ConfirmUnsavedEdits()) help.mnuReadme_Click();
    };
    m_c.mnuAddModelAProblems.onClick = [&help, &edit] {
        if (edit.ConfirmUnsavedEdits()) help.mnuAddModelAProblems_Click();
    };
    m_c.mnuBriefInstruction.onClick = [&help] { help.ShowBriefInstructions(); };
    m_c.mnuHowToEditProblem.onClick = [&help] { help.ShowProblemFileFormat(); };
    m_c.mnuAbout.onClick = [this] {
        m_platform.desktop.MsgBox(AboutText(m_platform.desktop.ProgramFolder()), vbOKOnly);
    };

    m_c.mnuHideControlPanel.onClick = [this] {
        m_c.fraMain.SetVisible(!m_c.fraMain.Visible());
        // The height left for the panes depends on whether the control panel is visible, so the
        // layout is worked out again after each switch.
        ResizeMainControls();
    };
    m_c.chkAutoRedraw.onClick = [this] {
        m_platform.frmMainSurface.SetAutoRedraw(m_c.chkAutoRedraw.Value() == 1);
    };

    m_c.cmdEnd0.onClick = [this] {
        // Ending by button or menu asks the same question as closing the window; a false answer
        // keeps the program running.
        if (Form_QueryUnload()) m_platform.desktop.EndProgram();
    };
    m_c.mnuEnd.onClick = [this] {
        if (Form_QueryUnload()) m_platform.desktop.EndProgram();
    };
}

void MainWindow::DisplayToggleReported() {
    // The toggle empties the text pane before it loads; if loading fails, the
    // old text and the old enabled states come back, so that a save cannot
    // write an empty text over the article still named by the state words.
    // It sets no state word before the load, so those stay as they are.
    ArticleSnapshot before(m_state, m_c, m_params, m_platform.txtProblem, *m_panes);
    try {
        m_article->cmdToggleModelProblem_Click();
    } catch (const AppError& e) {
        // Restored before the message box opens, so whatever runs while the box is up already
        // finds the old text. Only the text pane is put back, since the state words have not
        // moved.
        before.Restore(ArticleSnapshot::Scope::TextPane);
        ShowErrorMessage(m_platform.desktop, e, "in cmdToggleModelProblem");
    }
}

void MainWindow::Form_Load(const GivenArticle* given) {
    try {
        RunStartup(*this, given);
    } catch (const AppError& e) {
        // The window stays open in the state reached.
        ShowErrorMessage(m_platform.desktop, e, "in Form_Load");
    }
}

void MainWindow::Form_Resize() {
    ResizeMainControls();
}

const RunReport& MainWindow::LastRunReport() {
    // The first call after a run makes the report and uses up the outcome; later calls return the
    // stored one. While data are still being recorded nothing is made. The outcome is reset only
    // after Report returns, so if that throws, the next call tries again. Callers get a reference
    // to m_report, whose contents are emptied when another run starts.
    if (m_reportOutcome && !m_record->Recording()) {
        m_report = m_models->Report(*m_record, *m_reportOutcome);
        m_reportOutcome.reset();
    }
    return m_report;
}

bool MainWindow::RunGoing() const {
    // Uses the same test as LastRunReport, so the two agree on when a run is going.
    return m_record->Recording();
}

bool MainWindow::Form_QueryUnload() {
    return m_edit->ConfirmUnsavedEdits();
}

void MainWindow::ResizeMainControls() {
    Viewer& viewer = m_platform.txtProblem;
    Control* panes[] = {&viewer, &m_c.txtProblemText, &m_c.fraSnapShot, &m_c.SSTab1};

    // This top of 180 lasts only in a window too low for the panes; otherwise the loop below sets
    // 200.
    viewer.SetTop(180);
    m_c.txtProblemText.SetTop(180);

    // With a window 9000 high and a visible panel of 1500, h is 9000 - 1150 - 1500 = 6350. The
    // panes then run from 200 to 6550 and the panel starts at 9000 - 1500 - 820 = 6680, leaving a
    // gap of 130. A hidden panel takes nothing off, giving 7850.
    std::int32_t h = CLng(m_c.frmMain.Height() - 1150.0);
    if (m_c.fraMain.Visible()) h = h - CLng(m_c.fraMain.Height());
    // Too little height, as with a window 2600 high and the same panel, where h is -50. The panes
    // keep their former heights, so no negative size is set, and the panel is pinned near the top.
    if (h < 10) {
        m_c.fraMain.SetTop(200);
    } else {
        for (Control* pane : panes) pane->SetHeight(h);
        for (Control* pane : panes) pane->SetTop(200);
        m_c.fraMain.SetTop(m_c.frmMain.Height() - m_c.fraMain.Height() - 820);
    }

    viewer.SetLeft(30);
    m_c.txtProblemText.SetLeft(30);

    std::int32_t w = CLng(m_c.frmMain.Width() - 350.0);
    // A window 8000 wide gives w = 7650. Below 10 the widths stay as they were, the viewer and
    // text pane remain at left 30, and the values form is not placed.
    if (w < 10) return;
    for (Control* pane : panes) pane->SetWidth(w);
    for (Control* pane : panes) pane->SetLeft(m_c.fraMain.Left());
    // Comes last, because the form stands beside the article and needs the panes' final position
    // and size.
    m_values->Place();
}

}  // namespace vantrel
