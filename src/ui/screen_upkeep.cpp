#include "ui/screen_upkeep.h"

#include <optional>

#include "app/app_state.h"
#include "models/model_registry.h"
#include "params/parameter_table.h"
#include "platform/controls.h"
#include "run/run_control.h"

namespace vantrel {

ScreenUpkeep::ScreenUpkeep(const AppState& state, const ParameterTable& params, const RunControl& run,
                           const ModelRegistry& models, UpkeepControls controls)
    : m_state(state), m_params(params), m_run(run), m_models(models), m_c(controls) {
    m_c.lblNoSlide.SetCaption(kNoSlide);
    m_c.lblNoEnlarged.SetCaption(kNoEnlarged);
    for (Label* notice : {&m_c.lblNoSlide, &m_c.lblNoEnlarged}) {
        notice->SetForeColor(m_state.GraphsForeColor);
        notice->SetBackColor(m_state.GraphsBackColor);
        notice->SetVisible(false);
    }
    m_c.lblRunStatus.AddListener([this] { StatusChanged(); });
}

void ScreenUpkeep::PanesChanged() {
    const std::optional<ModelViews> views = m_models.ViewsOf(m_params.par_ValueOf("Model ID"));
    // A model the program does not know is not judged: its panes show as ever.
    const bool noSlide = views && !views->slide;
    const bool noEnlarged = views && !views->enlarged;
    const std::pair<Label*, bool> notices[] = {{&m_c.lblNoSlide, noSlide && m_c.fraSnapShot.Visible()},
                                               {&m_c.lblNoEnlarged, noEnlarged && m_c.SSTab1.Visible()}};
    for (const auto& [notice, shown] : notices) {
        notice->SetForeColor(m_state.GraphsForeColor);
        notice->SetBackColor(m_state.GraphsBackColor);
        notice->SetVisible(shown);
        // Over the pane's pictures, the one just brought to the front too.
        if (shown) notice->BringToFront();
    }
}

void ScreenUpkeep::Run(const std::function<void()>& click) {
    // Pressed again inside a run's yield: that run goes on as it was.
    if (m_run.Running() || m_watching) return click();
    m_watching = true;
    m_started = false;
    m_hinting = false;
    auto finish = [this] {
        m_watching = false;
        if (m_started) m_c.lblRunOf.SetCaption(m_runName);
    };
    try {
        click();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void ScreenUpkeep::StatusChanged() {
    // The status line's first word of a run: the model that runs is chosen.
    if (!m_watching || m_started || !m_run.Running()) return;
    m_started = true;
    m_runModelId = m_params.par_ValueOf("Model ID");
    m_runModelPath = m_state.CurrentModel.FullPath;
    m_runName = ProperCase(m_runModelId);
    const std::string& problem = m_c.lblCurrentProblem0.Caption();
    if (!problem.empty()) m_runName += ", " + problem;
    // While it runs, its progress names the model.
    m_c.lblRunOf.SetCaption("");
}

void ScreenUpkeep::ModelChosen() {
    // Chosen inside a run's yield: the status line tells of that run.
    if (m_run.Running() || m_watching || m_c.cmdRun0.Enabled()) return;
    if (!m_hinting) m_hidden = m_c.lblRunStatus.Caption();
    m_hinting = true;
    m_c.lblRunStatus.SetCaption(kChooseProblem);
}

void ScreenUpkeep::ArticleChanged() {
    if (m_hinting && m_c.cmdRun0.Enabled()) {
        m_hinting = false;
        // What the status line told before, when it still speaks of this model.
        if (m_c.lblRunStatus.Caption() == kChooseProblem) m_c.lblRunStatus.SetCaption(m_hidden);
    }
    if (m_run.Running() || m_watching || (m_runModelId.empty() && m_runModelPath.empty())) return;
    if (m_params.par_ValueOf("Model ID") == m_runModelId && m_state.CurrentModel.FullPath == m_runModelPath)
        return;
    m_runModelId.clear();
    m_runModelPath.clear();
    m_c.lblRunStatus.SetCaption("");
    m_c.lblRunOf.SetCaption("");
}

}  // namespace vantrel
