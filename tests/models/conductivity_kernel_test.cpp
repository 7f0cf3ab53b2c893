#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "models/conductivity_kernel.h"
#include "platform/app_error.h"

namespace vantrel {
namespace {

// The arrays of one step over nodes 0..N.
struct Grid {
    explicit Grid(int n) : N(n), G(n + 1), J(n + 1), Q(n + 1), E(n + 1), P(n + 1), a(n + 1), b(n + 1) {}
    void Step(double V, double dx, double dt) {
        ConductivityStep(G.data(), J.data(), Q.data(), E.data(), P.data(), a.data(), b.data(), V, dx, dt, N);
    }
    int N;
    std::vector<double> G, J, Q, E, P, a, b;
};

// A conductor with an uneven profile and uneven charges, in units where the
// field of the charges is of the order of the applied one.
Grid UnevenConductor(int N) {
    Grid g(N);
    for (int i = 0; i <= N; ++i) {
        g.G[i] = 1e-3 * (1.0 + 0.5 * std::sin(0.7 * i));
        g.Q[i] = i == N ? 0.0 : 2e-12 * std::cos(1.3 * i) / N;
    }
    return g;
}

TEST(ConductivityStepTest, TwoCellsWorkedByHand) {
    // dx = 1 and a charge of exactly eps0 make a[2] = 1; everything else is a
    // sum of halves.
    Grid g(2);
    g.G = {7, 2, 4};
    g.Q = {5, kEpsilon0, 0};
    g.Step(10, 1, 0.5);
    EXPECT_EQ(g.a[2], 1.0);
    EXPECT_EQ(g.b[1], 0.0);
    EXPECT_EQ(g.b[2], 1.0);
    EXPECT_EQ(g.E[1], 4.5);  // ((10 / 1) - 1) / 2
    EXPECT_EQ(g.E[2], 5.5);
    EXPECT_EQ(g.P[0], 10.0);
    EXPECT_EQ(g.P[1], 5.5);
    EXPECT_EQ(g.P[2], 0.0);
    EXPECT_EQ(g.J[1], 9.0);               // 2 * 4.5
    EXPECT_EQ(g.J[2], 22.0);              // 4 * 5.5
    EXPECT_EQ(g.Q[1], -6.5 + kEpsilon0);  // ((9 - 22) * 0.5) / 1 + eps0
    // Node 0 of every array and Q[N] are not the step's.
    EXPECT_EQ(g.Q[0], 5.0);
    EXPECT_EQ(g.Q[2], 0.0);
    EXPECT_EQ(g.J[0], 0.0);
    EXPECT_EQ(g.E[0], 0.0);
}

TEST(ConductivityStepTest, OneCellCarriesTheAppliedFieldAndKeepsItsCharge) {
    struct Case {
        double V, dx, G1, Q1;
    };
    const Case cases[] = {{3, 0.5, 2, 1e-12}, {-7, 0.25, 0.125, 0}, {1e3, 4, 5e-3, -3e-9}};
    for (const Case& c : cases) {
        Grid g(1);
        g.G = {9, c.G1};
        g.Q = {0, c.Q1};
        g.Step(c.V, c.dx, 0.01);
        EXPECT_EQ(g.E[1], c.V / c.dx);
        EXPECT_EQ(g.P[1], 0.0);
        EXPECT_EQ(g.J[1], c.G1 * (c.V / c.dx));
        EXPECT_EQ(g.Q[1], c.Q1);
    }
}

TEST(ConductivityStepTest, FieldFollowsGaussAndThePotentialEndsAtZero) {
    for (int N : {2, 3, 10, 100, 1000}) {
        SCOPED_TRACE(N);
        Grid g = UnevenConductor(N);
        const std::vector<double> Q0 = g.Q;
        const double L = 0.2, V = 1.5, dx = L / N;
        g.Step(V, dx, 1e-3);
        double fieldScale = 0;
        for (int i = 1; i <= N; ++i) fieldScale = std::max(fieldScale, std::fabs(g.E[i]));
        const double tol = 64 * N * std::numeric_limits<double>::epsilon();
        for (int i = 2; i <= N; ++i)
            EXPECT_NEAR(g.E[i] - g.E[i - 1], Q0[i - 1] * dx / 8.85e-12, tol * fieldScale) << i;
        // The potential falls from V at node 0 to zero at node N.
        EXPECT_EQ(g.P[0], V);
        EXPECT_NEAR(g.P[N], 0.0, tol * std::max(V, fieldScale * L));
        // The drop across each cell is the cell's field times its length.
        for (int i = 1; i <= N; ++i) EXPECT_NEAR(g.P[i - 1] - g.P[i], g.E[i] * dx, tol * fieldScale * dx);
        // Ohm's law.
        for (int i = 1; i <= N; ++i) EXPECT_EQ(g.J[i], g.G[i] * g.E[i]);
    }
}

TEST(ConductivityStepTest, InnerChargeChangesOnlyByTheCurrentThroughTheEnds) {
    // Each update moves (J[i-1] - J[i]) dt / dx, so over nodes 1..N-1 the
    // inner differences cancel and only J[1] - J[N] remains.
    for (int N : {2, 5, 64, 1000}) {
        SCOPED_TRACE(N);
        Grid g = UnevenConductor(N);
        const double dx = 1.0 / N, dt = 2e-4;
        for (int step = 0; step < 20; ++step) {
            double before = 0;
            for (int i = 1; i <= N - 1; ++i) before += g.Q[i];
            g.Step(2.0, dx, dt);
            double after = 0, scale = 0;
            for (int i = 1; i <= N - 1; ++i) {
                after += g.Q[i];
                scale += std::fabs(g.Q[i]) + std::fabs(g.J[i] - g.J[i + 1]) * dt / dx;
            }
            const double flux = (g.J[1] - g.J[N]) * dt / dx;
            EXPECT_NEAR(after - before, flux, 16 * N * std::numeric_limits<double>::epsilon() * scale);
            EXPECT_EQ(g.Q[N], 0.0);
        }
    }
}

// The step as its formulas read, for comparing the last bits. This copies
// ConductivityStep's arithmetic on purpose, unlike the physics checks above:
// it guards the order of the operations, so that the x86-64-v3 build, where
// the compiler may fuse multiplies and adds, draws the same twips as every
// other. Its values are not a check of the physics.
void ReferenceStep(Grid& g, double V, double dx, double dt) {
    const int N = g.N;
    g.b[1] = 0;
    for (int i = 2; i <= N; ++i) {
        g.a[i] = (g.Q[i - 1] * dx) / 8.85e-12;
        g.b[i] = g.b[i - 1] + g.a[i];
    }
    double s = 0;
    for (int i = 2; i <= N; ++i) s = s + g.b[i];
    g.E[1] = ((V / dx) - s) / N;
    for (int i = 2; i <= N; ++i) g.E[i] = g.b[i] + g.E[1];
    g.P[0] = V;
    for (int i = 1; i <= N; ++i) g.P[i] = g.P[i - 1] - g.E[i] * dx;
    for (int i = 1; i <= N; ++i) {
        g.J[i] = g.G[i] * g.E[i];
        if (i > 1) g.Q[i - 1] = ((g.J[i - 1] - g.J[i]) * dt) / dx + g.Q[i - 1];
    }
}

TEST(ConductivityStepTest, KeepsTheOrderOfTheArithmeticToTheLastBit) {
    Grid g = UnevenConductor(97);
    Grid ref = g;
    for (int step = 0; step < 50; ++step) {
        g.Step(0.3 + step * 0.01, 0.1 / 97, 3e-4);
        ReferenceStep(ref, 0.3 + step * 0.01, 0.1 / 97, 3e-4);
    }
    for (int i = 0; i <= 97; ++i) {
        ASSERT_EQ(g.E[i], ref.E[i]) << i;
        ASSERT_EQ(g.P[i], ref.P[i]) << i;
        ASSERT_EQ(g.J[i], ref.J[i]) << i;
        ASSERT_EQ(g.Q[i], ref.Q[i]) << i;
    }
}

TEST(ConductivityStepTest, ArithmeticFaultsRaiseInsteadOfCarryingInfinities) {
    struct Case {
        const char* what;
        int N;
        double V, dx, dt, G, Q;
        int number;  // 0: no error
    };
    const double big = 1e300;
    const Case cases[] = {
        {"zero dx", 4, 1, 0, 1e-3, 1, 1e-12, err::kDivisionByZero},
        {"zero N", 0, 1, 0.1, 1e-3, 1, 1e-12, err::kDivisionByZero},
        {"charge field beyond range", 4, 1, 1, 1e-3, 1, big, err::kOverflow},
        // Every rise and partial sum is finite (b[4] = 1.25e308), s = 2.5e308 is not.
        {"sum of rises beyond range", 4, 1, 1, 1e-3, 1, 5e307 * 8.85e-12, err::kOverflow},
        {"applied field beyond range", 4, big, 1e-10, 1e-3, 1, 0, err::kOverflow},
        {"current beyond range", 4, 1e10, 1, 1e-3, big, 0, err::kOverflow},
        {"moved charge beyond range", 4, 1, 1, big, 1e10, 1e-12, err::kOverflow},
        {"one cell, current beyond range", 1, 1e10, 1, 1e-3, big, 0, err::kOverflow},
        // Values near the top of the range are not faults.
        {"large but finite current", 4, 1e6, 1, 1e-300, 1e300, 0, 0},
        {"large but finite potential", 4, 1e307, 1, 1e-3, 1e-310, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid g(std::max(c.N, 1));
        g.N = c.N;
        for (double& v : g.G) v = c.G;
        for (int i = 1; i < c.N; ++i) g.Q[i] = c.Q * (i % 2 ? 1 : 0.5);
        if (c.number == 0) {
            EXPECT_NO_THROW(g.Step(c.V, c.dx, c.dt));
            for (int i = 0; i <= c.N; ++i) {
                EXPECT_TRUE(std::isfinite(g.J[i]) && std::isfinite(g.Q[i]) && std::isfinite(g.E[i]) &&
                            std::isfinite(g.P[i]));
            }
            continue;
        }
        try {
            g.Step(c.V, c.dx, c.dt);
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), c.number);
            EXPECT_EQ(e.Description(), c.number == err::kOverflow ? "Overflow" : "Division by zero");
        }
    }
}

}  // namespace
}  // namespace vantrel
