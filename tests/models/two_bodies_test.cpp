/*
 * Tests the motion of one body round a fixed centre in two ways: whole runs driven through the
 * window, and the step function called directly. The run tests start from kOrbit, change a few
 * parameters and click Run, which comes back only when the run has ended; a test that must count
 * or click during a run therefore installs its yield handler first. What was drawn is then read
 * from the recording surface through RunOps or BodyCircles, and failures from the recorded message
 * boxes. The step tests need no window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "models/model_window.h"
#include "models/two_bodies.h"
#include "run/run_control.h"

namespace vantrel {
namespace {

using test::Exact;
using test::ModelWindow;
using test::Parameters;
using test::RecordingSurface;
using test::SurfaceOp;

constexpr double kG = 6.67e-11, kMSun = 2e30, kR = 1.5e11;
// About 29,822 m/s. This and kYear may be computed only at program start, and kOrbit formats both,
// so they must stay above it: objects at namespace scope are initialised in the order in which one
// source file defines them.
const double kSpeed = std::sqrt(kG * kMSun / kR);  // circular orbit
// About 3.16e7 s, or 8778.8 steps of 3600 s. The total of 8779 in the status line and the lower
// bounds on the circle counts below rest on this figure.
const double kYear = 2 * std::numbers::pi * std::sqrt(kR * kR * kR / (kG * kMSun));

// The earth on a circular orbit, 3000 twips from the centre drawn at
// (6000, 4000), one step an hour, for one revolution.
const Parameters kOrbit = {
    {"Model ID", "TWO BODIES IN SPACE"},
    {"G", Exact(kG)},
    {"Earth_Sun_Distance", Exact(kR)},
    {"MSun", Exact(kMSun)},
    {"MEarth", "6e24"},
    {"tau", "3600"},
    {"m", "6e24"},
    {"x", Exact(kR)},
    {"y", "0"},
    {"z", "0"},
    {"Vx", "0"},
    {"Vy", Exact(kSpeed)},
    {"Vz", "0"},
    {"t_max", Exact(kYear)},
    {"x_center", "6000"},
    {"y_center", "4000"},
    {"scale_r", "3000"},
    {"sun_color", "65535"},
};

constexpr const char* kCrLf = "\r\n";
const std::string kOops = "!!!! Oops ... Probably, the body crashed into gravitation centr ...";

// What the run did on the main window: its operations after the Run
// button's clearing.
std::vector<std::string> RunOps(const RecordingSurface& s) {
    std::vector<std::string> out;
    for (const SurfaceOp& op : s.Ops()) {
        // Only what follows the last Cls survives, so a second run on the same surface is judged
        // without the first.
        if (op.kind == SurfaceOp::Cls) {
            out.clear();
            continue;
        }
        if (op.kind == SurfaceOp::BackColor || op.kind == SurfaceOp::ForeColor) continue;
        out.push_back(op.ToString());
    }
    return out;
}

// The radius of 15 tells the moving body from the centre, which is drawn with 50. Unlike RunOps
// this does not start again at a Cls, so circles of an earlier run count as well while the surface
// still records them.
std::vector<SurfaceOp> BodyCircles(const RecordingSurface& s) {
    std::vector<SurfaceOp> out;
    for (const SurfaceOp& op : s.Ops())
        if (op.kind == SurfaceOp::Circle && op.c == 15) out.push_back(op);
    return out;
}

std::string ReadFailure(const char* type, const char* name) {
    return std::string("Unknown event entered ... ") + kCrLf + "13 Type mismatch" + kCrLf +
           "exception when reading and converting to type \"" + type + "\" " + kCrLf + name + " ... " +
           kCrLf + "possibly from user input ... ";
}

TEST(TwoBodiesRun, CentreThenOneBlueCircleAtTheScaledPlaceWhenTheTimeIsAlreadyUp) {
    // k = 512 / 1024 = 0.5 exactly, so halves show the rounding to even; a
    // positive y lies below the centre.
    struct Case {
        const char* x;
        const char* y;
        const char* t_max;
        const char* circle;
    };
    // End times of zero or less still expect one circle, so a run draws before it compares the
    // time with t_max. The second row puts y at 4000 + 0.5 * -3000 = 2500, above the centre.
    const Case cases[] = {
        {"2000", "1000", "0", "Circle(7000,4500,15,&HFF0000)"},
        {"2000", "-3000", "-5", "Circle(7000,2500,15,&HFF0000)"},
        {"1", "0", "0", "Circle(6000,4000,15,&HFF0000)"},      // 6000.5 goes to 6000
        {"3", "-1", "-1e9", "Circle(6002,4000,15,&HFF0000)"},  // 6001.5 to 6002, 3999.5 to 4000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + "," + c.y);
        ModelWindow w(kOrbit);
        w.Set("Earth_Sun_Distance", "1024");
        w.Set("scale_r", "512");
        w.Set("x", c.x);
        w.Set("y", c.y);
        w.Set("t_max", c.t_max);
        // One step: its poll and its own yield, both after the centre.
        int yieldsAfterCentre = 0;
        // Yields before the centre is drawn find RunOps empty and are not counted, which leaves
        // those of the single step.
        w.desktop.onEveryYield = [&](long) {
            if (!RunOps(w.mainSurface).empty()) ++yieldsAfterCentre;
        };
        w.Run();
        EXPECT_TRUE(w.desktop.boxes.empty());
        EXPECT_EQ(yieldsAfterCentre, 2);
        EXPECT_EQ(RunOps(w.mainSurface),
                  (std::vector<std::string>{"FillColor(&HFFFF)", "Circle(6000,4000,50,&HFFFF)", c.circle}));
    }
}

TEST(TwoBodiesRun, CircularOrbitKeepsItsRadiusOnScreenForAWholeRevolution) {
    ModelWindow w(kOrbit);
    w.Run();
    EXPECT_TRUE(w.desktop.boxes.empty());
    const auto circles = BodyCircles(w.mainSurface);
    ASSERT_GT(circles.size(), 8700u);
    int quadrants[4] = {};
    for (const SurfaceOp& op : circles) {
        const double dx = op.a - 6000, dy = op.b - 4000;
        ASSERT_NEAR(std::hypot(dx, dy), 3000, 3) << op.ToString();
        // Index by side: 1 is added left of the centre and 2 above it, so dx = -5, dy = 7 counts
        // in quadrant 1. A full turn puts about 8779 / 4 = 2195 circles in each.
        ++quadrants[(dx >= 0 ? 0 : 1) + (dy >= 0 ? 0 : 2)];
        EXPECT_EQ(op.color, 0xFF0000u);
    }
    for (int q : quadrants) EXPECT_GT(q, 2000);
    // It starts on the right, moves downwards on the screen (positive y),
    // and one year later is back where it began.
    EXPECT_EQ(circles[0].ToString(), "Circle(9000,4000,15,&HFF0000)");
    // Ten steps carry the body about 21 twips downwards. One step is about 2.1 twips, so the
    // tolerance of 10 below is less than five steps.
    EXPECT_GT(circles[10].b, 4000);
    EXPECT_NEAR(circles.back().a, 9000, 10);
    EXPECT_NEAR(circles.back().b, 4000, 10);
}

TEST(TwoBodiesRun, StandingTimeRepeatsTheSameCircleUntilStopYieldingTwicePerStep) {
    ModelWindow w(kOrbit);
    w.Set("tau", "0");
    std::vector<std::size_t> seenAtYields;
    w.desktop.onEveryYield = [&](long) {
        const std::size_t n = BodyCircles(w.mainSurface).size();
        if (n > 0) seenAtYields.push_back(n);
        // With tau at 0 the time never reaches t_max, so the run goes on until this click, made
        // from inside a yield because Run has not returned yet. The final poll sees 25 circles too
        // and clicks Stop once more.
        if (n == 25) w.c().cmdStop.Click();
    };
    w.Run();
    EXPECT_TRUE(w.desktop.boxes.empty());
    const auto circles = BodyCircles(w.mainSurface);
    ASSERT_EQ(circles.size(), 25u);
    for (const SurfaceOp& op : circles) EXPECT_EQ(op.ToString(), "Circle(9000,4000,15,&HFF0000)");
    // After each circle: the step's own yield, then the next step's poll.
    std::vector<std::size_t> expected;
    for (std::size_t n = 1; n <= 24; ++n) expected.insert(expected.end(), {n, n});
    expected.push_back(25);  // Stop is pressed here; the next poll ends the run
    expected.push_back(25);
    EXPECT_EQ(seenAtYields, expected);
    EXPECT_TRUE(w.window->Run().StopFlagSet);
}

// The total of steps is as many as t_max holds of tau, however far apart
// the two lie in the double range: digits while every whole number is a
// double, then 15 significant digits, and beyond the range in words; never
// a wrapped counter. The run is suspended after its second step, the status
// line read, and stopped.
struct TotalCase {
    const char* name;
    std::string tau, t_max;
    // The caption while the run is suspended, empty when the run ends before a second circle, and
    // the caption after it has ended.
    std::string suspended, ended;
};

void PrintTo(const TotalCase& c, std::ostream* os) {
    *os << c.name;
}

class TwoBodiesTotal : public ::testing::TestWithParam<TotalCase> {};

TEST_P(TwoBodiesTotal, TheStatusLineShowsTheTotalOfStepsAsTheParametersGiveIt) {
    const TotalCase& c = GetParam();
    ModelWindow w(kOrbit);
    w.Set("tau", c.tau);
    w.Set("t_max", c.t_max);
    RunControl& run = w.window->Run();
    run.SetClock([] { return 0.0; });
    std::string suspended;
    w.desktop.onEveryYield = [&](long) {
        const std::size_t n = BodyCircles(w.mainSurface).size();
        // The first yield with two circles asks for suspension. The caption is taken at a later
        // yield, once it says Suspended, since the flag alone does not show that the run has
        // reached its poll. Filling the string then switches both branches off.
        if (n == 2 && run.Running() && !run.SuspendFlagSet && suspended.empty()) {
            w.c().cmdSuspend.Click();
        } else if (run.SuspendFlagSet && suspended.empty() &&
                   w.c().lblRunStatus.Caption().find("Suspended") != std::string::npos) {
            // The run waits at its poll.
            suspended = w.c().lblRunStatus.Caption();
            w.c().cmdStop.Click();
        }
    };
    w.Run();
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(w.desktop.boxes.empty()) << w.desktop.Prompts().front();
    EXPECT_EQ(suspended, c.suspended);
    EXPECT_EQ(w.c().lblRunStatus.Caption(), c.ended);
}

const std::string kBeyond = "more than 1.79769313486232E+308";

// Step 2 shows t equal to tau because step 1 is drawn at t = 0. The second case has 2^-960 /
// 2^-1000 = 2^40 = 1099511627776 steps; 9007199254740992 is 2^53, and the next double, 2 higher,
// already goes over to 15 digits. With tau at 0 no total is shown, and a t_max far below tau still
// makes one step.
INSTANTIATE_TEST_SUITE_P(
    EndsOfTheRange, TwoBodiesTotal,
    ::testing::Values(
        TotalCase{"a year of hours", "3600", Exact(kYear), "Two Bodies In Space: t = 3600, step 2 of 8779, Suspended",
                  "Stopped at step 2 of 8779, t = 3600"},
        TotalCase{"two to the fortieth", Exact(std::ldexp(1.0, -1000)), Exact(std::ldexp(1.0, -960)),
                  "Two Bodies In Space: t = 9.33263618503219E-302, step 2 of 1099511627776, Suspended",
                  "Stopped at step 2 of 1099511627776, t = 9.33263618503219E-302"},
        TotalCase{"every whole number a double", "1", "9007199254740992",
                  "Two Bodies In Space: t = 1, step 2 of 9007199254740992, Suspended",
                  "Stopped at step 2 of 9007199254740992, t = 1"},
        TotalCase{"beyond the whole doubles", "1", "9007199254740994",
                  "Two Bodies In Space: t = 1, step 2 of 9.00719925474099E+15, Suspended",
                  "Stopped at step 2 of 9.00719925474099E+15, t = 1"},
        TotalCase{"beyond any counter", "1", "1e300", "Two Bodies In Space: t = 1, step 2 of 1E+300, Suspended",
                  "Stopped at step 2 of 1E+300, t = 1"},
        TotalCase{"the least step to the most time", "1e-300", "1e300",
                  "Two Bodies In Space: t = 1E-300, step 2 of " + kBeyond + ", Suspended",
                  "Stopped at step 2 of " + kBeyond + ", t = 1E-300"},
        TotalCase{"the least double as the step", "4.9406564584124654e-324", "1",
                  "Two Bodies In Space: t = 4.94065645841247E-324, step 2 of " + kBeyond + ", Suspended",
                  "Stopped at step 2 of " + kBeyond + ", t = 4.94065645841247E-324"},
        TotalCase{"the least double as the time", "3600", "4.9406564584124654e-324", "",
                  "Finished: 1 step in 0.0 s"},
        TotalCase{"time standing still", "0", "1e300", "Two Bodies In Space: t = 0, step 2, Suspended",
                  "Stopped at step 2, t = 0"}),
    [](const ::testing::TestParamInfo<TotalCase>& info) {
        // A test name may hold only letters, digits and underscores. Blanks are replaced, as in
        // a_year_of_hours; other punctuation would not be.
        std::string name;
        for (const char ch : std::string(info.param.name)) name += ch == ' ' ? '_' : ch;
        return name;
    });

// What was drawn shows how far a run came. Missing parameters and a zero length scale fail before
// the centre appears. After it, x = 1e30 scales to 1e30 * 3000 / 1.5e11 = 2e22, beyond a 32-bit
// coordinate. A zero mass divides only in the first step, after the body's first circle.
TEST(TwoBodiesRun, FailuresEndTheRunWithTheirMessageKeepingWhatWasDrawn) {
    struct Case {
        const char* what;
        Parameters parameters;
        std::string message;
        std::vector<std::string> drawn;
    };
    const std::vector<std::string> centre = {"FillColor(&HFFFF)", "Circle(6000,4000,50,&HFFFF)"};
    auto with = [](const char* name, const char* value) {
        Parameters p = kOrbit;
        for (auto& [n, v] : p)
            if (n == name) v = value;
        return p;
    };
    const Case cases[] = {
        {"MEarth missing", test::Without(kOrbit, "MEarth"), ReadFailure("Double", "MEarth"), {}},
        {"sun_color missing", test::Without(kOrbit, "sun_color"), ReadFailure("Long", "sun_color"), {}},
        {"x_center missing", test::Without(kOrbit, "x_center"), ReadFailure("Long", "x_center"), {}},
        {"no length scale",
         with("Earth_Sun_Distance", "0"),
         std::string("Unknown event entered ... ") + kCrLf + "11 Division by zero",
         {}},
        {"no mass",
         with("m", "0"),
         std::string("Unknown event entered ... ") + kCrLf + "11 Division by zero",
         {centre[0], centre[1], "Circle(9000,4000,15,&HFF0000)"}},
        {"off the 32-bit screen", with("x", "1e30"),
         std::string("Unknown event entered ... ") + kCrLf + "6 Overflow", centre},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelWindow w(c.parameters);
        w.Run();
        EXPECT_EQ(w.desktop.Prompts(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(RunOps(w.mainSurface), c.drawn);
        EXPECT_FALSE(w.desktop.ended);
    }
}

TEST(TwoBodiesRun, BodyAtTheCentreEndsTheRunWithOopsAndTheWindowGoesOn) {
    ModelWindow w(kOrbit);
    w.Set("x", "0");
    w.Run();
    EXPECT_EQ(w.desktop.Prompts(), (std::vector<std::string>{kOops}));
    EXPECT_FALSE(w.desktop.ended);
    EXPECT_FALSE(w.window->Run().Running());
    // The distance is 0 here, so no force can be worked out; the circle on the centre shows that
    // the body is drawn before that is noticed.
    EXPECT_EQ(RunOps(w.mainSurface),
              (std::vector<std::string>{"FillColor(&HFFFF)", "Circle(6000,4000,50,&HFFFF)",
                                        "Circle(6000,4000,15,&HFF0000)"}));

    // The next run works as ever.
    w.desktop.boxes.clear();
    w.Set("x", Exact(kR));
    // A quarter of a year is about 2195 steps, over the 2000 asked for without help from the
    // circle of the failed run.
    w.Set("t_max", Exact(kYear / 4));
    w.Run();
    EXPECT_TRUE(w.desktop.boxes.empty());
    EXPECT_GT(BodyCircles(w.mainSurface).size(), 2000u);
}

TEST(TwoBodiesStepTest, OneStepWorkedByHandMovesTheVelocityFirst) {
    // G m MSun / r^2 = 4 * 2 * 1 / 4 = 2; the acceleration is F / m = 1
    // towards the centre.
    BodyMotion b;
    b.x = 2;
    b.Vy = 1;
    // After b come G, m, MSun and tau, then the squared distance and the distance, both of the
    // position before the step. The values are exact in binary, so plain equality holds: Vx = 0 -
    // 1 * 0.5 = -0.5 and x = 2 - 0.5 * 0.5 = 1.75.
    TwoBodiesStep(b, 4, 2, 1, 0.5, SquaredDistance(b), 2);
    EXPECT_EQ(b.Vx, -0.5);
    EXPECT_EQ(b.Vy, 1.0);
    EXPECT_EQ(b.x, 1.75);  // with the new velocity; explicit Euler would leave 2
    EXPECT_EQ(b.y, 0.5);
    EXPECT_EQ(b.z, 0.0);
    EXPECT_EQ(b.Vz, 0.0);
    EXPECT_EQ(b.t, 0.5);
}

TEST(TwoBodiesStepTest, PlaneMotionStaysInThePlaneAndHeightFallsTowardsIt) {
    struct Case {
        double z;
    };
    for (const Case c : {Case{0}, Case{2e10}}) {
        SCOPED_TRACE(c.z);
        BodyMotion b;
        b.x = kR;
        b.z = c.z;
        b.Vy = kSpeed;
        double lastX = b.x, lastZ = b.z;
        // A hundred hours are about 0.07 rad of the orbit, far from a quarter turn, so x and a
        // height above the plane must fall at every step.
        for (int step = 1; step <= 100; ++step) {
            const double r2 = SquaredDistance(b);
            TwoBodiesStep(b, kG, 6e24, kMSun, 3600, r2, std::pow(r2, 0.5));
            EXPECT_LT(b.Vx, 0);
            EXPECT_LT(b.x, lastX);
            if (c.z == 0) {
                EXPECT_EQ(b.z, 0.0);
                EXPECT_EQ(b.Vz, 0.0);
            } else {
                EXPECT_LT(b.Vz, 0);
                EXPECT_LT(b.z, lastZ);
            }
            lastX = b.x;
            lastZ = b.z;
        }
    }
}

TEST(TwoBodiesStepTest, CircularOrbitKeepsItsRadiusAndEnergyOverAPeriod) {
    // Units with G = MSun = r = 1: speed 1, period 2 pi.
    const int steps = 20000;
    const double tau = 2 * std::numbers::pi / steps;
    BodyMotion b;
    b.x = 1;
    b.Vy = 1;
    // Energy per unit mass, v^2 / 2 - G MSun / r = -0.5. The mass of 3 passed to the step must
    // cancel out of the motion.
    const double energy0 = 0.5 - 1.0;
    for (int step = 0; step < steps; ++step) {
        const double r2 = SquaredDistance(b);
        const double r = std::pow(r2, 0.5);
        ASSERT_NEAR(r, 1.0, 1e-3) << step;
        TwoBodiesStep(b, 1, 3, 1, tau, r2, r);
    }
    const double r = std::sqrt(SquaredDistance(b));
    const double energy = 0.5 * (b.Vx * b.Vx + b.Vy * b.Vy) - 1 / r;
    EXPECT_NEAR(energy, energy0, 1e-3);
    EXPECT_NEAR(b.t, 2 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(b.x, 1.0, 1e-3);
    EXPECT_NEAR(b.y, 0.0, 1e-3);
}

}  // namespace
}  // namespace vantrel
