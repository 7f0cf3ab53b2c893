// One time step of the conductivity model beside its floor: the same
// arithmetic in the same order as plain loops, the running sums in
// registers, without the fault checks.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "models/conductivity_kernel.h"

namespace {

// Times one step of the conductivity model against a plain-loop version at three grid sizes.
// RunSteps builds a Grid and passes its arrays to whichever step function it was instantiated
// with. The charge Q left by one step feeds the next, while G stays as filled. Arrays hold n + 1
// values, so index n is valid.
struct Grid {
    explicit Grid(std::int32_t n)
        : N(n), G(n + 1), J(n + 1), Q(n + 1), E(n + 1), P(n + 1), a(n + 1), b(n + 1) {
        for (std::int32_t i = 0; i <= n; ++i) {
            G[i] = 1e-3 * (1.0 + 0.5 * std::sin(0.7 * i));
            Q[i] = i == n ? 0.0 : 1e-12 * std::cos(1.3 * i);
        }
    }
    std::int32_t N;
    std::vector<double> G, J, Q, E, P, a, b;
};

// A stable step: G dt / eps0 is about 0.01.
constexpr double kV = 1.0, kLength = 0.2, kDt = 1e-10;

void FloorStep(const double* G, double* J, double* Q, double* E, double* P, double* a, double* b, double Vt,
               double dx, double dt, std::int32_t N) {
    const std::ptrdiff_t n = N;
    b[1] = 0;
    double bi = 0, s = 0;
    for (std::ptrdiff_t i = 2; i <= n; ++i) {
        a[i] = (Q[i - 1] * dx) / 8.85e-12;
        bi = bi + a[i];
        b[i] = bi;
        s = s + bi;
    }
    // Chosen so that the field times dx, summed over the cells, equals Vt and P[N] ends at 0 up to
    // rounding: with N = 2, Vt = 1, dx = 0.1 and s = 2, e1 is 4, E[2] is 6 and P falls 1, 0.6, 0.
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
    double jPrev = G[1] * e1;
    J[1] = jPrev;
    for (std::ptrdiff_t i = 2; i <= n; ++i) {
        const double ji = G[i] * E[i];
        J[i] = ji;
        // Needs the currents on both sides, hence jPrev; Q[0] and Q[N] are never changed.
        Q[i - 1] = ((jPrev - ji) * dt) / dx + Q[i - 1];
        jPrev = ji;
    }
}

template <auto Step>
void RunSteps(benchmark::State& state) {
    const auto N = static_cast<std::int32_t>(state.range(0));
    Grid g(N);
    const double dx = kLength / N;
    for (auto _ : state) {
        Step(g.G.data(), g.J.data(), g.Q.data(), g.E.data(), g.P.data(), g.a.data(), g.b.data(), kV, dx, kDt,
             N);
        benchmark::DoNotOptimize(g.Q.data());
        // Makes the compiler treat the arrays as read, so no step's stores are dropped.
        benchmark::ClobberMemory();
    }
    // Counts cells, making rates comparable between sizes.
    state.SetItemsProcessed(state.iterations() * N);
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ConductivityKernel(benchmark::State& state) {
    RunSteps<vantrel::ConductivityStep>(state);
}
void BM_ConductivityKernel_floor(benchmark::State& state) {
    RunSteps<FloorStep>(state);
}

BENCHMARK(BM_ConductivityKernel)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ConductivityKernel_floor)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
