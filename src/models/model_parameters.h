#pragma once

#include <string>
#include <vector>

namespace vantrel {

// How a model reads a parameter: as text or through one of the typed reads.
enum class ParameterType { Text, Integer16, Integer32, Float64 };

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
