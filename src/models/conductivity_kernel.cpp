#include "models/conductivity_kernel.h"

#include <bit>
#include <cstddef>

#include "app/numbers.h"

namespace vantrel {

namespace {

constexpr std::uint64_t kExponent = 0x7FF0000000000000ull;
constexpr std::uint64_t kExponentOne = 1ull << 52;
constexpr std::uint64_t kSign = 1ull << 63;

// The exponent field plus one in its lowest place: it carries into bit 63
// only when the field is all ones, that is for an infinity or a NaN. Such
// words can be ORed together over a whole pass and bit 63 tested once, in
// integer operations that leave the floating-point order untouched.
inline std::uint64_t FaultWord(double v) {
    return (std::bit_cast<std::uint64_t>(v) & kExponent) + kExponentOne;
}
inline bool NonFinite(double v) {
    return (FaultWord(v) & kSign) != 0;
}

}  // namespace

void ConductivityStep(const double* G, double* J, double* Q, double* E, double* P, double* a, double* b,
                      double Vt, double dx, double dt, std::int32_t N) {
    if (N == 0 || dx == 0) RaiseDivisionByZero();
    // Indices are machine-wide so that N may reach the top of the 32-bit range.
    const std::ptrdiff_t n = N;

    // Gauss's law, summed along the conductor. The running sums are kept in
    // registers: read back from the arrays (which the compiler must take to
    // alias) each node would wait for the store of the node before. Every
    // sum adds in the order written, so the bits are the same.
    b[1] = 0;
    double bi = 0;
    double s = 0;
    for (std::ptrdiff_t i = 2; i <= n; ++i) {
        a[i] = (Q[i - 1] * dx) / kEpsilon0;
        bi = bi + a[i];
        b[i] = bi;
        s = s + bi;
    }
    // A fault in a or b runs on through the sums into s.
    if (NonFinite(s)) RaiseOverflow();

    const double e1 = ((Vt / dx) - s) / N;
    E[1] = e1;
    P[0] = Vt;
    double p = Vt - e1 * dx;
    P[1] = p;
    for (std::ptrdiff_t i = 2; i <= n; ++i) {
        const double ei = b[i] + e1;
        E[i] = ei;
        p = p - ei * dx;
        P[i] = p;
    }
    // Every E[i] enters the chain of potentials, so P[n] carries any fault of
    // E or P.
    if (NonFinite(p)) RaiseOverflow();

    // Ohm's law and the charge moved by the differences of the currents;
    // Q[i - 1] is updated as soon as J[i] is known. A fault in J[i] runs into
    // Q[i - 1], so the charges carry every fault of this pass but that of
    // J[1] with a single cell.
    double jPrev = G[1] * e1;
    J[1] = jPrev;
    if (NonFinite(jPrev)) RaiseOverflow();
    std::uint64_t faults = 0;
    for (std::ptrdiff_t i = 2; i <= n; ++i) {
        const double ji = G[i] * E[i];
        J[i] = ji;
        const double q = ((jPrev - ji) * dt) / dx + Q[i - 1];
        Q[i - 1] = q;
        faults |= FaultWord(q);
        jPrev = ji;
    }
    if (faults & kSign) RaiseOverflow();
}

}  // namespace vantrel
