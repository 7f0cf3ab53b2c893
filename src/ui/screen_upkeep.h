#pragma once

#include <functional>
#include <string>

namespace vantrel {

struct AppState;
class Frame;
class Button;
class Label;
class ParameterTable;
class ModelRegistry;
class RunControl;
class TabStrip;

// The controls that must speak of what is shown now.
struct UpkeepControls {
    Frame& fraSnapShot;
    TabStrip& SSTab1;
    Label& lblNoSlide;
    Label& lblNoEnlarged;
    Label& lblRunStatus;
    Label& lblRunOf;
    Label& lblCurrentProblem0;
    Button& cmdRun0;
};

// Keeps what the window shows beside the graphs about the model in hand:
// the slide and the enlarged tabs say so when the current model draws
// nothing there, the status line names the run whose outcome it tells, and
// that outcome goes when another model is shown.
class ScreenUpkeep {
public:
    ScreenUpkeep(const AppState& state, const ParameterTable& params, const RunControl& run, const ModelRegistry& models,
                 UpkeepControls controls);

    static constexpr const char* kNoSlide = "This model has no slide.";
    static constexpr const char* kNoEnlarged = "This model has no enlarged graphs.";
    // After a model is chosen while Run cannot run anything.
    static constexpr const char* kChooseProblem = "Choose a problem to run (Work, Problems).";

    // A pane was shown or hidden, or another tab came to the front.
    void PanesChanged();
    // Run was pressed; `click` is what it does.
    void Run(const std::function<void()>& click);
    // An article was shown or parameters applied: the outcome of a run of
    // another model leaves the status line.
    void ArticleChanged();
    // A model has become current by its title: when Run cannot run it as it
    // stands, the status line says what is missing, until a problem can run.
    void ModelChosen();

private:
    void StatusChanged();

    const AppState& m_state;
    const ParameterTable& m_params;
    const RunControl& m_run;
    const ModelRegistry& m_models;
    UpkeepControls m_c;
    bool m_watching = false;  // inside a Run press that may start a run
    bool m_started = false;   // and it did
    bool m_hinting = false;   // the status line asks for a problem
    std::string m_hidden;     // and what it told before
    // The run the status line tells of.
    std::string m_runModelId;
    std::string m_runModelPath;
    std::string m_runName;
};

}  // namespace vantrel
