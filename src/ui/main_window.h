#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/app_state.h"
#include "models/conductivity.h"
#include "params/parameter_table.h"
#include "platform/memory.h"
#include "graphs/enlarged_boxes.h"
#include "run/run_report.h"
#include "ui/main_controls.h"

namespace vantrel {

class Panes;
class ParametersPanel;
class ValuesForm;
class ArticlePane;
class EditCommands;
class HelpTexts;
class LocationChooser;
class FolderChooser;
class Selection;
class ProblemsMenu;
class ModelsMenu;
class PictureRuns;
class ScreenUpkeep;
class GraphLayout;
class RunControl;
class ModelRegistry;
struct ModelContext;
struct GivenArticle;
class RunButton;
class RunRecord;
class SlideReplay;
class GraphExport;
class GraphPictures;
class LibraryVersion;
class Settings;
class SpeedMenu;

// The main window's core: it owns one object per concern, wires each to the
// controls it drives, and forwards the window's own events. The toolkit
// binding builds the widgets for Controls() and calls Form_Load once.
class MainWindow {
public:
    explicit MainWindow(PlatformParts parts);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    MainControls& Controls() { return m_c; }
    AppState& State() { return m_state; }
    ParameterTable& Params() { return m_params; }
    Desktop& GetDesktop() { return m_platform.desktop; }
    Viewer& GetViewer() { return m_platform.txtProblem; }
    Surface& MainSurface() { return m_platform.frmMainSurface; }
    Surface& SnapShot() { return m_platform.picSnapShot; }
    EnlargedBoxes& Enlarged() { return m_enlarged; }
    Panes& GetPanes() { return *m_panes; }
    ArticlePane& Article() { return *m_article; }
    RunControl& Run() { return *m_run; }
    ModelRegistry& Models() { return *m_models; }
    // The core of the "Parameters in Use" window, and how the toolkit opens
    // that window (Work, Parameters in Use...).
    ParametersPanel& Parameters() { return *m_parameters; }
    // The values beside the article.
    ValuesForm& Values() { return *m_values; }
    // The current model's problems by title, beside Problem:.
    ProblemsMenu& Problems() { return *m_problemsMenu; }
    // The library's models by title, beside Model:.
    ModelsMenu& ModelsByTitle() { return *m_modelsMenu; }
    void SetParametersWindowOpener(std::function<void()> open) { m_openParameters = std::move(open); }
    // The last run's report (empty before the first run and while a run is
    // going), and how the toolkit shows it: `raise` when the user asked for
    // the window (Work, Run Report...), not when a run has started or ended
    // and only an open window is filled anew. The report is made from the
    // kept data when first asked for, so that a run nobody asks about costs
    // nothing at its end.
    const RunReport& LastRunReport();
    bool RunGoing() const;
    void SetRunReportShower(std::function<void(bool raise)> show) { m_showReport = std::move(show); }
    // The library installed with the program, behind the one in use.
    void SetShippedLibraryFolder(const std::string& folder);
    // Where the user's choices are kept from one start to the next (the
    // Speed menu's); none: each start begins at Full Speed.
    void SetSettings(Settings& settings);
    LibraryVersion& GetLibraryVersion() { return *m_libraryVersion; }
    ConductivityState& Conductivity() { return m_conductivity; }
    // The last run's data, the slide at its time nodes, and the graph
    // surfaces' pictures and tables.
    RunRecord& Record() { return *m_record; }
    // The memory a run may take: the conductivity arrays and the kept data
    // share it.
    MemoryBudget& Budget() { return m_budget; }
    SlideReplay& Replay() { return *m_replay; }
    GraphExport& Export() { return *m_export; }
    void SetGraphPictures(GraphPictures* pictures);

    // The window is loaded: the startup sequence (on the article given on
    // the command line, when there is one).
    void Form_Load(const GivenArticle* given = nullptr);
    // The user closes the window or ends the program: false keeps it open
    // (the user cancelled the question about edits not saved).
    bool Form_QueryUnload();
    // The window's outer size changed (already stored in Controls().frmMain).
    void Form_Resize();

    // The layout rule of the window; run at startup, on resize, and when the
    // control panel is hidden or shown.
    void ResizeMainControls();

    // The interactive steps of choosing a location: the "Find Location"
    // window and the open dialog.
    LocationChooser* Chooser();

private:
    void WireControls();
    // The Display toggle as the button runs it: a failure to load is
    // reported and the pane is put back as it was.
    void DisplayToggleReported();

    PlatformParts m_platform;
    MainControls m_c;
    AppState m_state;
    ParameterTable m_params;
    EnlargedBoxes m_enlarged;
    // The conductivity model's arrays live as long as the window.
    ConductivityState m_conductivity;
    MemoryBudget m_budget;
    std::unique_ptr<Panes> m_panes;
    std::unique_ptr<ArticlePane> m_article;
    std::unique_ptr<RunRecord> m_record;
    std::unique_ptr<GraphLayout> m_layout;
    std::unique_ptr<SlideReplay> m_replay;
    std::unique_ptr<GraphExport> m_export;
    std::unique_ptr<RunControl> m_run;
    std::unique_ptr<ModelRegistry> m_models;
    std::unique_ptr<ModelContext> m_modelContext;
    std::unique_ptr<RunButton> m_runButton;
    std::unique_ptr<EditCommands> m_edit;
    std::unique_ptr<HelpTexts> m_help;
    std::unique_ptr<FolderChooser> m_folderChooser;
    std::unique_ptr<Selection> m_selection;
    std::unique_ptr<ProblemsMenu> m_problemsMenu;
    std::unique_ptr<ModelsMenu> m_modelsMenu;
    std::unique_ptr<PictureRuns> m_pictureRuns;
    std::unique_ptr<ScreenUpkeep> m_upkeep;
    std::unique_ptr<ParametersPanel> m_parameters;
    std::unique_ptr<ValuesForm> m_values;
    std::function<void()> m_openParameters;
    std::unique_ptr<LibraryVersion> m_libraryVersion;
    std::unique_ptr<SpeedMenu> m_speed;
    RunReport m_report;
    std::optional<RunOutcome> m_reportOutcome;  // the last run's, while its report is not made
    std::function<void(bool)> m_showReport;
};

}  // namespace vantrel
