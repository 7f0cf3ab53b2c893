#pragma once

namespace vantrel {

class ModelRegistry;

// Enters every model of this build, in the order the Run button compares
// their IDs.
void AddBuiltInModels(ModelRegistry& models);

}  // namespace vantrel
