#pragma once

#include <string>
#include <vector>

#include "params/parameter_type.h"

namespace vantrel {

class ParameterTable;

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

// The units the table gives a parameter ("s"), for the status line; looked
// up without reading the value, so no read of the model is told.
std::string UnitsIn(const ParameterTable& table, const std::string& name);

}  // namespace vantrel
