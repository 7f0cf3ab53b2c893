#pragma once

#include <string>
#include <vector>

#include "params/parameter_type.h"

namespace vantrel {

// One parameter that a model reads, with what it means and its units.
struct ParameterDeclaration {
    std::string name;
    ParameterType type;
    std::string meaning;
    // The range the model accepts when it checks the value itself (a run
    // with a value outside shows its message and draws nothing); none when
    // min is not below max.
    double min = 0, max = 0;
};

// What each built-in model reads, in the order it first reads them. The
// lists live beside the models and are held to their reads by a test.
const std::vector<ParameterDeclaration>& ConductivityParameters();
const std::vector<ParameterDeclaration>& TwoBodiesParameters();
const std::vector<ParameterDeclaration>& BeatsParameters();

}  // namespace vantrel
