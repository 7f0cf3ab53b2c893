#pragma once

namespace vantrel {

class ModelRegistry;
struct ConductivityState;

// Enters every model of this build, in the order the Run button compares
// their IDs. The conductivity model works on the window's own arrays.
void AddBuiltInModels(ModelRegistry& models, ConductivityState& conductivity);

}  // namespace vantrel
