#pragma once

#include <cstdint>
#include <vector>

namespace vantrel {

struct ModelContext;

// The name under which a run keeps the largest conductivity of the profile
// it set up, for its report.
inline constexpr const char* kLargestConductivity = "largest conductivity";

// The working data of the conductivity model. It belongs to the window, not
// to a run: it outlives the run, and the next run sizes and fills it again.
struct ConductivityState {
    std::int32_t XMax = 0;                  // N, cells; nodes 0..N
    std::int32_t TMax = 0;                  // M, time steps; time nodes 0..M
    double XLength = 0;                     // L
    double TLength = 0;                     // T
    double Dx = 0;                          // L / N
    double Dt = 0;                          // T / M
    std::vector<double> Conductivity;       // G, 0..N
    std::vector<double> Current;            // J, 0..N
    std::vector<double> Charge;             // Q, 0..N
    std::vector<double> Field;              // E, 0..N
    std::vector<double> Potential;          // P, 0..N
    std::vector<double> BoundaryPotential;  // V, 0..M
    std::int32_t TimeNode = 0;              // t of the running loop
    std::int32_t XNode = 0;                 // i of the node loops

    // The bytes the arrays above hold.
    std::uint64_t HeldBytes() const;
};

// The run of the one-dimensional conductivity model: reads its parameters,
// draws the conductivity once and then, step by step, the current, the
// charge, the field and (every fourth step and at the last) the potential
// through the graph layout. Sizes whose arrays would take more than the
// run's memory budget are refused with the out-of-memory error before
// anything is allocated, so that a large "x_max" or "t_max" is never the end
// of the program. A failure ends the run with a message box
// "exception <number>" and the description.
void OneDimConductivity_Run(ModelContext& context, ConductivityState& state);

}  // namespace vantrel
