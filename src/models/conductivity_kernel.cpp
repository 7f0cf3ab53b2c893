#include "models/conductivity_kernel.h"

#include <bit>
#include <cstddef>

#include "app/numbers.h"

namespace vantrel {

namespace {

// Bit 63 set when the exponent field is all ones, that is for an infinity or
// a NaN. Integer operations only, so the test costs next to nothing beside
// the step's divisions and keeps the floating-point order untouched.
inline std::uint64_t NonFiniteBit(double v) {
    constexpr std::uint64_t kExponent = 0x7FF0000000000000ull;
    return ((std::bit_cast<std::uint64_t>(v) & kExponent) + (1ull << 52)) & (1ull << 63);
}

}  // namespace

void ConductivityStep(const double* G, double* J, double* Q, double* E, double* P, double* a, double* b,
                      double Vt, double dx, double dt, std::int32_t N) {
    if (N == 0 || dx == 0) RaiseDivisionByZero();
    // Indices are machine-wide so that N may reach the top of the 32-bit range.
    const std::ptrdiff_t n = N;

    // Gauss's law, summed along the conductor.
    b[1] = 0;
    for (std::ptrdiff_t i = 2; i <= n; ++i) {
        a[i] = (Q[i - 1] * dx) / kEpsilon0;
        b[i] = b[i - 1] + a[i];
    }
    double s = 0;
    for (std::ptrdiff_t i = 2; i <= n; ++i) s = s + b[i];
    // A fault in a or b runs on through the sums into s.
    if (NonFiniteBit(s)) RaiseOverflow();

    E[1] = ((Vt / dx) - s) / N;
    for (std::ptrdiff_t i = 2; i <= n; ++i) E[i] = b[i] + E[1];

    P[0] = Vt;
    for (std::ptrdiff_t i = 1; i <= n; ++i) P[i] = P[i - 1] - E[i] * dx;
    // Every E[i] enters the chain of potentials, so P[n] carries any fault of
    // E or P.
    if (NonFiniteBit(P[n])) RaiseOverflow();

    // Ohm's law and the charge moved by the differences of the currents;
    // Q[i - 1] is updated as soon as J[i] is known.
    std::uint64_t fault = 0;
    J[1] = G[1] * E[1];
    fault |= NonFiniteBit(J[1]);
    for (std::ptrdiff_t i = 2; i <= n; ++i) {
        J[i] = G[i] * E[i];
        Q[i - 1] = ((J[i - 1] - J[i]) * dt) / dx + Q[i - 1];
        fault |= NonFiniteBit(J[i]) | NonFiniteBit(Q[i - 1]);
    }
    if (fault) RaiseOverflow();
}

}  // namespace vantrel
