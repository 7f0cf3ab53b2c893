#include "ui/run_button.h"

#include <string>

#include "app/app_state.h"
#include "models/model_context.h"
#include "models/model_registry.h"
#include "params/parameter_table.h"
#include "params/text_helpers.h"
#include "platform/app_error.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "graphs/graph_layout.h"
#include "run/run_control.h"
#include "graphs/run_record.h"
#include "graphs/slide_replay.h"
#include "ui/panes.h"

namespace vantrel {

namespace {
// Marks the run for its whole length, also when it ends by an error or by
// the end of the program inside a yield.
class RunningScope {
public:
    explicit RunningScope(RunControl& run) : m_run(run) { m_run.SetRunning(true); }
    ~RunningScope() { m_run.SetRunning(false); }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    RunControl& m_run;
};
}  // namespace

std::string RunButton::DecimalCommaWarning(const ParameterTable& params,
                                           const std::vector<ParameterDeclaration>& reads) {
    std::string lines;
    for (const ParameterDeclaration& read : reads) {
        for (int k = 1; k <= params.Count(); ++k) {
            if (params.Name(k) != read.name || !UnitsLookLikeNumber(params.Units(k))) continue;
            if (!lines.empty()) lines += "\r\n";
            lines += DecimalCommaWords(read.name, params.Value(k), params.Units(k));
            break;
        }
    }
    return lines;
}

RunButton::RunButton(ModelContext& context, const ModelRegistry& models, Panes& panes, TabStrip& SSTab1,
                     RunRecord& record, SlideReplay& replay)
    : m_context(context),
      m_models(models),
      m_panes(panes),
      m_SSTab1(SSTab1),
      m_record(record),
      m_replay(replay) {}

void RunButton::cmdRun_Click() {
    if (m_context.run.Running()) return;
    // A decimal comma makes the rest of a number its units, which no run
    // would show: asked about before anything changes, the last run's data
    // and the slide included.
    const std::string modelId = m_context.params.par_ValueOf("Model ID");
    if (const std::vector<ParameterDeclaration>* reads = m_models.Reads(modelId)) {
        const std::string warning = DecimalCommaWarning(m_context.params, *reads);
        if (!warning.empty() && m_context.desktop.Ask(warning, {"Run anyway", "Cancel"}) != 0) return;
    }
    m_replay.RunStarts();
    m_record.BeginRun(m_context.params, m_context.state.CurrentProblem.FolderName);
    if (m_starts) m_starts();
    try {
        RunModel();
    } catch (const AppError&) {
        RunEnded();
        throw;
    }
    RunEnded();
}

void RunButton::RunEnded() {
    m_record.EndRun();
    m_replay.RunEnded();
    // A run that failed before it kept anything drew nothing either.
    if (m_drawingEnded)
        m_drawingEnded(m_context.run.FailureNumber() == 0 || m_record.HasData() || m_record.Refused());
    if (m_ended) m_ended();
    if (m_record.Refused()) m_context.desktop.MsgBox(m_record.RefusalMessage());
}

void RunButton::RunModel() {
    RunControl& run = m_context.run;
    RunningScope running(run);

    m_panes.ClearFieldOnMainFrame("");
    m_context.layout.OrganizeTabs(m_SSTab1, 5);
    run.StopFlagSet = false;
    run.DoStep = false;
    run.SetTotalSteps(0);

    // Read once, after the yields above (an Apply pressed there may have
    // named another model): the model that runs is the one the cleaning
    // is decided for.
    const std::string id = m_context.params.par_ValueOf("Model ID");
    if (const ModelRegistry::Runner* model = m_models.Find(id)) {
        // Runs of one problem draw over each other, so that a class can
        // compare them; another model's or another problem's picture under
        // a run only misleads, so such a run starts on clean graphs.
        const std::string& problem = m_context.state.CurrentProblem.FullPath;
        const bool clean = !m_lastModelId.empty() && (id != m_lastModelId || problem != m_lastProblem);
        if (clean) m_context.layout.CleanGraphs();
        m_lastModelId = id;
        m_lastProblem = problem;
        if (m_drawingStarts) m_drawingStarts(clean);
        // The values the model starts from, for the run's report.
        m_record.TakeParameters(m_context.params);
        run.BeginRunStatus(ProperCase(id), &m_context.params);
        try {
            (*model)(m_context);
        } catch (...) {
            run.EndRunStatus();
            throw;
        }
        run.EndRunStatus();
    }
}

}  // namespace vantrel
