#pragma once

#include <cstdint>

namespace vantrel {

// The vacuum permittivity as the model has always written it.
inline constexpr double kEpsilon0 = 8.85e-12;

// One time step of the one-dimensional conductivity model over nodes 0..N of
// plain arrays (each of N + 1 elements, N >= 1):
//   Gauss's law gives the field E from the charges Q (with a and b as working
//   arrays), E[1] is chosen so that the potential P falls from Vt at node 0 to
//   zero at node N, Ohm's law gives the current J = G E, and the charges move
//   by the differences of the currents. Q[N] and the elements 0 of J, Q and E
//   are left alone.
// The arithmetic of every formula is done in the order written here; it fixes
// the last bits of the results that the graphs and the slide's numbers show.
// A zero dx or N raises the division-by-zero error; a result beyond the
// double range raises the overflow error before the step returns, so nothing
// infinite or undefined leaves it (the arrays may hold such values past the
// node where it arose).
void ConductivityStep(const double* G, double* J, double* Q, double* E, double* P, double* a, double* b,
                      double Vt, double dx, double dt, std::int32_t N);

}  // namespace vantrel
