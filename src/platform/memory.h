#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>

namespace vantrel {

// The machine's physical memory in bytes, or 0 when the system does not say.
std::uint64_t PhysicalMemoryBytes();

// Where AvailableMemoryBytes looks: /proc and /sys below `root` (a fake tree
// in tests), and the physical memory its fallback is taken from.
struct MemorySources {
    std::filesystem::path root = "/";
    std::uint64_t physicalBytes = PhysicalMemoryBytes();
};

// The memory this program may take now, in bytes: the least of what its
// cgroup and every parent cgroup still allow (v2 memory.max, or v1
// memory.limit_in_bytes, less the usage that cannot be reclaimed) and of
// MemAvailable. A container's limit binds as hard as the machine's memory:
// beyond it the kernel kills the program. When none of them can be read, a
// quarter of the physical memory, or 1 GiB when that is unknown as well.
std::uint64_t AvailableMemoryBytes(const MemorySources& sources = {});

// The memory one run may take for its data. The arrays of the model and the
// data kept of the run share it, the arrays first; what they still hold of
// the last run counts as the run's own, since the run lets it go or keeps
// it within the budget. Measured anew at the start of every run.
class MemoryBudget {
public:
    // What the program may use now; an empty one is AvailableMemoryBytes().
    using Measure = std::function<std::uint64_t()>;

    MemoryBudget();
    explicit MemoryBudget(Measure available);
    // Takes effect at the next Renew.
    void SetMeasure(Measure available) { m_available = std::move(available); }

    // A run starts: half of what the program may use now (the other half is
    // left to the window and its drawing), plus what the arrays hold and the
    // `keptBytes` of the last run's kept data, which are about to go.
    void Renew(std::uint64_t keptBytes);
    std::uint64_t Total() const { return m_total; }

    // What the model's arrays hold now.
    void SetArrays(std::uint64_t bytes) { m_arrays = bytes; }
    std::uint64_t Arrays() const { return m_arrays; }
    // What the arrays leave of the budget for the data kept of the run.
    std::uint64_t LeftForKeptData() const { return m_total > m_arrays ? m_total - m_arrays : 0; }

private:
    Measure m_available;
    std::uint64_t m_total = 0;
    std::uint64_t m_arrays = 0;
};

}  // namespace vantrel
