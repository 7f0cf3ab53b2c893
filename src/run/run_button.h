#pragma once

#include <string>
#include <vector>

#include "models/model_parameters.h"

namespace vantrel {

class ParameterTable;

struct MainControls;
struct ModelContext;
class ModelRegistry;
class Panes;

// The Run button: frees the main area, prepares the tabs, clears the stop
// and step flags and starts the model named by "Model ID".
class RunButton {
public:
    RunButton(ModelContext& context, const ModelRegistry& models, Panes& panes, MainControls& controls);

    // Pressed again while a run is in progress (inside one of its yields),
    // it does nothing at all: the running model keeps its data and its flags.
    void cmdRun_Click();

    // One line for each parameter the model reads whose units are a plain
    // number, as a decimal comma makes them; empty when there is none.
    static std::string DecimalCommaWarning(const ParameterTable& params,
                                           const std::vector<ParameterDeclaration>& reads);

private:
    ModelContext& m_context;
    const ModelRegistry& m_models;
    Panes& m_panes;
    MainControls& m_c;
};

}  // namespace vantrel
