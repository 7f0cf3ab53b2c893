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
#include "run/graph_layout.h"
#include "run/run_control.h"
#include "run/run_record.h"
#include "run/slide_replay.h"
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
std::string Trimmed(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}
}  // namespace

std::string RunButton::DecimalCommaWarning(const ParameterTable& params,
                                           const std::vector<ParameterDeclaration>& reads) {
    std::string lines;
    for (const ParameterDeclaration& read : reads) {
        for (int k = 1; k <= params.Count(); ++k) {
            if (params.Name(k) != read.name || !UnitsLookLikeNumber(params.Units(k))) continue;
            const std::string value = Trimmed(params.Value(k));
            const std::string units = Trimmed(params.Units(k));
            if (!lines.empty()) lines += "\r\n";
            lines += read.name + " = " + value + "," + units + " is read as " + value + " with the units " + units +
                     ". Write " + value + "." + units + " for the number " + value + "." + units + ".";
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
    if (m_ended) m_ended();
    if (m_record.Refused()) m_context.desktop.MsgBox(m_record.RefusalMessage());
}

void RunButton::RunModel() {
    RunControl& run = m_context.run;
    RunningScope running(run);

    // Runs of one model draw over each other, so that a class can compare
    // them; another model's picture under a run means nothing, so a run of
    // a model other than the last one's starts on clean graphs.
    const std::string runId = m_context.params.par_ValueOf("Model ID");
    if (m_models.Find(runId)) {
        if (!m_lastModelId.empty() && runId != m_lastModelId) m_context.layout.CleanGraphs();
        m_lastModelId = runId;
    }
    m_panes.ClearFieldOnMainFrame("");
    m_context.layout.OrganizeTabs(m_SSTab1, 5);
    run.StopFlagSet = false;
    run.DoStep = false;
    run.SetTotalSteps(0);

    const std::string id = m_context.params.par_ValueOf("Model ID");
    if (const ModelRegistry::Runner* model = m_models.Find(id)) {
        run.BeginRunStatus(ProperCase(id));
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
