#include "run/run_button.h"

#include <string>

#include "models/model_context.h"
#include "models/model_registry.h"
#include "params/parameter_table.h"
#include "run/graph_layout.h"
#include "run/run_control.h"
#include "ui/main_controls.h"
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

RunButton::RunButton(ModelContext& context, const ModelRegistry& models, Panes& panes, MainControls& controls)
    : m_context(context), m_models(models), m_panes(panes), m_c(controls) {}

void RunButton::cmdRun_Click() {
    RunControl& run = m_context.run;
    if (run.Running()) return;
    RunningScope running(run);

    m_panes.ClearFieldOnMainFrame("");
    m_context.layout.OrganizeTabs(m_c.SSTab1, 5);
    run.StopFlagSet = false;
    run.DoStep = false;

    const std::string id = m_context.params.par_ValueOf("Model ID");
    if (const ModelRegistry::Runner* model = m_models.Find(id)) (*model)(m_context);
}

}  // namespace vantrel
