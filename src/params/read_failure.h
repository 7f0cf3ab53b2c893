#pragma once

#include <string>

#include "params/parameter_type.h"

namespace vantrel {

class AppError;
class ParameterTable;

// A failed read of a parameter in plain words, with its name and the text
// read: "Vy = 33ooo is not a number.", "n = 1e12 is out of range: it must lie
// between -2147483648 and 2147483647.", "WB is missing." `text` is null when
// the table lacks the name. Empty when `errorNumber` is no failure of a read.
std::string ReadFailureWords(const std::string& name, const std::string* text, ParameterType type,
                             int errorNumber);

// The same for an error that a typed read of `table` raised (its context
// names the parameter and the type); empty for any other error.
std::string ReadFailureWords(const AppError& e, const ParameterTable& table);

// A value outside the range that a model accepts: "horizontal_nodes = 5 is
// below 10.", "horizontal_nodes = 200000 is above 100000."; empty inside it.
std::string RangeWords(const std::string& name, const std::string& text, double value, double min, double max);

// The words for a failure of a model's arithmetic: "the values grew past
// what a number can hold (Overflow)."; empty for other failures.
std::string ComputationFailureWords(const AppError& e);

}  // namespace vantrel
