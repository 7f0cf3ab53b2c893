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
};

// What each built-in model reads, in the order it first reads them. The
// lists live beside the models and are held to their reads by a test.
const std::vector<ParameterDeclaration>& ConductivityParameters();
const std::vector<ParameterDeclaration>& TwoBodiesParameters();
const std::vector<ParameterDeclaration>& BeatsParameters();

}  // namespace vantrel
