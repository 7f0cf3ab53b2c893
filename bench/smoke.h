#pragma once

// VANTREL_BENCH_SMOKE=1 asks a benchmark program only to run to its end, as
// the test command does to check that every benchmark still works on the
// machine at hand: each benchmark's minimum time shrinks to a moment, and the
// end-to-end programs take the shortest path through what they measure. The
// figures of such a run mean nothing.

#include <cstdlib>
#include <cstring>

namespace vantrel::bench {

inline bool SmokeRun() {
    const char* value = std::getenv("VANTREL_BENCH_SMOKE");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

// A benchmark's minimum time in seconds, or a moment in a smoke run.
inline double MinTime(double seconds) { return SmokeRun() ? 0.001 : seconds; }

}  // namespace vantrel::bench
