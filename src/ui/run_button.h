#pragma once

#include <functional>
#include <string>
#include <vector>

#include "models/model_parameters.h"

namespace vantrel {

class ParameterTable;

struct ModelContext;
class ModelRegistry;
class Panes;
class RunRecord;
class SlideReplay;
class TabStrip;

// The Run button: frees the main area, prepares the tabs, clears the stop
// and step flags and starts the model named by "Model ID". Every run it
// starts keeps its data in the record, and when the run has ended the slide
// offers its time nodes. Data refused for their size are told of once the
// run has ended, so that the run itself is not held up by a message.
class RunButton {
public:
    RunButton(ModelContext& context, const ModelRegistry& models, Panes& panes, TabStrip& SSTab1,
              RunRecord& record, SlideReplay& replay);

    // Pressed again while a run is in progress (inside one of its yields),
    // it does nothing at all: the running model keeps its data and its flags.
    void cmdRun_Click();
    // Told when a run this button started has ended, its data kept.
    void SetRunEnded(std::function<void()> ended) { m_ended = std::move(ended); }
    // Told when a run has started: the last run's data are gone.
    void SetRunStarts(std::function<void()> starts) { m_starts = std::move(starts); }
    // Told when a model starts drawing, and whether the graphs were cleaned
    // for it first (it runs another model or another problem than the last).
    void SetDrawingStarts(std::function<void(bool cleaned)> starts) { m_drawingStarts = std::move(starts); }
    // Told at the end of every run whether it drew anything.
    void SetDrawingEnds(std::function<void(bool drew)> ends) { m_drawingEnded = std::move(ends); }

    // One line for each parameter the model reads whose units are a plain
    // number, as a decimal comma makes them; empty when there is none.
    static std::string DecimalCommaWarning(const ParameterTable& params,
                                           const std::vector<ParameterDeclaration>& reads);

private:
    void RunModel();
    void RunEnded();

    ModelContext& m_context;
    const ModelRegistry& m_models;
    Panes& m_panes;
    TabStrip& m_SSTab1;
    RunRecord& m_record;
    SlideReplay& m_replay;
    std::string m_lastModelId;  // of the last run that started a model
    std::string m_lastProblem;  // and the article of its problem
    std::function<void()> m_ended;
    std::function<void()> m_starts;
    std::function<void(bool)> m_drawingStarts;
    std::function<void(bool)> m_drawingEnded;
};

}  // namespace vantrel
