#pragma once

#include <cstdint>

namespace vantrel {

// The machine's physical memory in bytes, or 0 when the system does not say.
std::uint64_t PhysicalMemoryBytes();

}  // namespace vantrel
