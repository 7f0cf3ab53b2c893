#pragma once

namespace vantrel {

// How a parameter is read: as text or through one of the typed reads.
enum class ParameterType { Text, Integer16, Integer32, Float64 };

}  // namespace vantrel
