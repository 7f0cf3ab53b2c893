#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "models/conductivity.h"
#include "models/conductivity_kernel.h"
#include "models/model_window.h"
#include "platform/memory.h"
#include "run/run_control.h"

namespace vantrel {
namespace {

using test::ModelWindow;
using test::Parameters;
using test::RecordingSurface;
using test::SurfaceOp;

// Twenty cells and ten steps, stable: G dt / eps0 is about 0.01.
const Parameters kConductor = {
    {"Model ID", "ONE DIMENTIONAL CONDUCTIVITY"},
    {"x_max", "20"},
    {"t_max", "10"},
    {"length", "0.2"},
    {"time_length", "1e-9"},
    {"conductivity", "1e-3"},
    {"beginning_conductivity", "2e-3"},
    {"end_conductivity", "5e-4"},
    {"potential", "1"},
    {"distributed_charge", "1e-12"},
    {"first_charge", "5e-12"},
    {"G_min", "0"},
    {"G_max", "4e-3"},
    {"G_color", "65280"},
    {"G_title", "Conductivity"},
    {"J_min", "-0.1"},
    {"J_max", "0.1"},
    {"J_color", "255"},
    {"J_title", "Current"},
    {"Q_min", "-1e-11"},
    {"Q_max", "1e-11"},
    {"Q_color", "65535"},
    {"Q_title", "Charge"},
    {"E_min", "-10"},
    {"E_max", "10"},
    {"E_color", "16711935"},
    {"E_title", "Field"},
    {"P_min", "0"},
    {"P_max", "2"},
    {"Potential_color", "16776960"},
    {"Potential_title", "Potential"},
    {"view_at_number", "5"},
};

constexpr const char* kCrLf = "\r\n";

class ConductivityRun : public ::testing::Test {
protected:
    explicit ConductivityRun(const Parameters& parameters = kConductor) : w(parameters) {
        // The refusal of sizes must not depend on how much memory this
        // machine has: a run may take 8 GiB at most.
        w.window->Budget().SetMeasure(
            [] { return std::min<std::uint64_t>(AvailableMemoryBytes(), 16ull << 30); });
    }
    ConductivityState& state() { return w.window->Conductivity(); }
    RunControl& run() { return w.window->Run(); }
    ModelWindow w;
};

// The graphs drawn on a surface, each as its operations: every graph of the
// layout ends with exactly one printed line (its legend or its closing text).
std::vector<std::vector<SurfaceOp>> Graphs(const RecordingSurface& s) {
    std::vector<std::vector<SurfaceOp>> graphs(1);
    for (const SurfaceOp& op : s.Ops()) {
        if (op.kind == SurfaceOp::Cls) {
            graphs.assign(1, {});
            continue;
        }
        graphs.back().push_back(op);
        if (op.kind == SurfaceOp::Print && op.endLine) graphs.emplace_back();
    }
    graphs.pop_back();
    return graphs;
}

// The time step of a graph on an enlarged tab with 20 cells: its first value
// marker lies at 50 + 2000 t / 20.
int StepOfEnlargedGraph(const std::vector<SurfaceOp>& graph) {
    for (const SurfaceOp& op : graph)
        if (op.kind == SurfaceOp::Circle && op.c == 10) return static_cast<int>((op.a - 50) / 100);
    return -1;
}

std::vector<int> StepsOnTab(ModelWindow& w, int tab) {
    std::vector<int> steps;
    for (const auto& graph : Graphs(w.Enlarged(tab))) steps.push_back(StepOfEnlargedGraph(graph));
    return steps;
}

bool PrintsLineEndingWith(const RecordingSurface& s, const std::string& end) {
    for (const SurfaceOp& op : s.Ops())
        if (op.kind == SurfaceOp::Print && op.text.size() >= end.size() &&
            op.text.compare(op.text.size() - end.size(), end.size(), end) == 0)
            return true;
    return false;
}

std::vector<RecordingSurface*> AllSurfaces(ModelWindow& w) {
    std::vector<RecordingSurface*> all = {&w.mainSurface, &w.snapShot};
    for (int i = 0; i < w.window->Enlarged().Count(); ++i) all.push_back(&w.Enlarged(i));
    return all;
}

std::size_t Drawn(ModelWindow& w) {
    std::size_t n = 0;
    for (RecordingSurface* s : AllSurfaces(w)) n += s->DrawLog().size();
    return n;
}

TEST_F(ConductivityRun, ProfileIsDoubledStrictlyInsideTheSecondQuarterThenTheEndsAreSet) {
    struct Case {
        int N;
        std::set<int> doubled;
    };
    std::set<int> from26to49;
    for (int i = 26; i <= 49; ++i) from26to49.insert(i);
    // Fewer than five cells cannot be drawn (see the one-cell run below).
    const Case cases[] = {{10, {3, 4}}, {100, from26to49}, {7, {2, 3}}, {6, {2}}, {5, {2}}};
    w.Set("t_max", "1");
    w.Set("conductivity", "1.5");
    w.Set("beginning_conductivity", "0.25");
    w.Set("end_conductivity", "8");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.N);
        w.Set("x_max", std::to_string(c.N));
        w.Run();
        ASSERT_TRUE(w.desktop.boxes.empty()) << w.desktop.boxes[0].prompt;
        const std::vector<double>& G = state().Conductivity;
        ASSERT_EQ(G.size(), static_cast<std::size_t>(c.N) + 1);
        EXPECT_EQ(G[0], 0.25);
        EXPECT_EQ(G[1], 0.25);
        for (int i = 2; i < c.N; ++i) EXPECT_EQ(G[i], c.doubled.count(i) ? 3.0 : 1.5) << i;
        EXPECT_EQ(G[c.N], 8.0);
    }
}

TEST_F(ConductivityRun, ConductivityIsDrawnOnceAtTheLastTimeNodeBeforeTheFirstStep) {
    // Ten cells, four steps: the graph lies at x = 400 + 4 * 2000 / 10 and its
    // baseline at 1800 + 500; with G_max = 4 a value g is drawn 475 g higher.
    w.Set("x_max", "10");
    w.Set("t_max", "4");
    w.Set("conductivity", "1");
    w.Set("beginning_conductivity", "0.5");
    w.Set("end_conductivity", "3");
    w.Set("G_max", "4");
    w.desktop.onEveryYield = [&](long) {
        if (state().TimeNode == 1) w.c().cmdStop.Click();
    };
    w.Run();

    const auto graphs = Graphs(w.mainSurface);
    ASSERT_EQ(graphs.size(), 1u);
    const int y[] = {2062, 2062, 1825, 1350, 1350, 1825, 1825, 1825, 1825, 1825, 875};  // 2300 - 475 g
    std::vector<std::string> expected;
    for (int i = 0; i <= 10; ++i) {
        expected.push_back("Circle(" + std::to_string(1200 + 400 * i) + ",2300,10,&H6400)");
        if (i > 0)
            expected.push_back("Line(" + std::to_string(1200 + 400 * i) + "," + std::to_string(y[i]) + "," +
                               std::to_string(1200 + 400 * (i - 1)) + "," + std::to_string(y[i - 1]) +
                               ",&HFF00)");
    }
    expected.push_back("Circle(1200,2500,1,&HFFFFFF)");
    expected.push_back("PrintLn(Conductivity)");
    std::vector<std::string> drawn;
    for (const SurfaceOp& op : graphs[0])
        if (op.kind == SurfaceOp::Circle || op.kind == SurfaceOp::Line || op.kind == SurfaceOp::Print)
            drawn.push_back(op.ToString());
    EXPECT_EQ(drawn, expected);

    // Its enlarged tab carries the values and the title; nothing else was drawn.
    EXPECT_EQ(w.c().SSTab1.TabCaption(3), "Conductivity");
    EXPECT_TRUE(PrintsLineEndingWith(w.Enlarged(3), "   = Conductivity"));
    for (int tab : {0, 1, 2, 4}) EXPECT_TRUE(w.Enlarged(tab).DrawLog().empty()) << tab;
    EXPECT_TRUE(w.desktop.boxes.empty());
}

TEST_F(ConductivityRun, OneCellHoldsTheEndConductivityAndEndsAtTheLabelStepOfItsGraphs) {
    // The physics of one cell is the step's (see the kernel's tests). Its run
    // never reaches a step: a graph of one or up to four cells has a label
    // step of 0, and the first graph with printed values, the conductivity's
    // on the slide, raises the division by zero.
    w.Set("x_max", "1");
    w.Set("beginning_conductivity", "0.25");
    w.Set("end_conductivity", "0.125");
    w.Set("first_charge", "7e-12");
    w.Run();
    EXPECT_EQ(w.desktop.Prompts(),
              (std::vector<std::string>{std::string("exception 11") + kCrLf + "Division by zero"}));
    const ConductivityState& s = state();
    EXPECT_EQ(s.Conductivity, (std::vector<double>{0.125, 0.125}));
    // Q[0] would take Q[1] only after the conductivity was drawn.
    EXPECT_EQ(s.Charge, (std::vector<double>{0, 7e-12}));
    EXPECT_EQ(s.TimeNode, 0);
    EXPECT_EQ(Graphs(w.mainSurface).size(), 1u);
    EXPECT_TRUE(PrintsLineEndingWith(w.mainSurface, "Conductivity"));
}

TEST_F(ConductivityRun, PotentialEndsAtZeroAndInnerChargeBalancesTheEndCurrentsAtEveryStep) {
    w.Set("t_max", "40");
    const int N = 20;
    const double dx = 0.2 / N, dt = 1e-9 / 40;
    const double eps = std::numeric_limits<double>::epsilon();
    double previousSum = 0;
    int checked = 0;
    auto innerCharge = [&] {
        double sum = 0;
        for (int i = 1; i <= N - 1; ++i) sum += state().Charge[i];
        return sum;
    };
    auto checkLastStep = [&] {
        const ConductivityState& s = state();
        double fieldScale = 0, chargeScale = 0;
        for (int i = 1; i <= N; ++i) fieldScale = std::max(fieldScale, std::fabs(s.Field[i]));
        for (int i = 1; i <= N; ++i) chargeScale += std::fabs(s.Charge[i]);
        EXPECT_NEAR(s.Potential[N], 0.0, 64 * N * eps * fieldScale * 0.2);
        const double flux = (s.Current[1] - s.Current[N]) * dt / dx;
        const double sum = innerCharge();
        EXPECT_NEAR(sum - previousSum, flux, 64 * N * eps * (chargeScale + std::fabs(flux)));
        previousSum = sum;
        ++checked;
    };
    w.desktop.onEveryYield = [&](long) {
        // The poll of step t comes after the graphs of step t - 1.
        if (state().TimeNode == 1) previousSum = innerCharge();
        if (state().TimeNode >= 2) checkLastStep();
    };
    w.Run();
    ASSERT_TRUE(w.desktop.boxes.empty()) << w.desktop.boxes[0].prompt;
    checkLastStep();
    EXPECT_EQ(checked, 40);
    // The charge moves: the check above is not of a standing state.
    EXPECT_NE(state().Charge[1], 5e-12);
    // Node 0 shows node 1 on the graphs.
    EXPECT_EQ(state().Current[0], state().Current[1]);
    EXPECT_EQ(state().Charge[0], state().Charge[1]);
    EXPECT_EQ(state().Field[0], state().Field[1]);
}

TEST_F(ConductivityRun, PotentialIsDrawnEveryFourthStepAndAtTheLast) {
    struct Case {
        int M;
        std::vector<int> potentialSteps;
    };
    const Case cases[] = {{10, {4, 8, 10}}, {8, {4, 8}}, {3, {3}}, {1, {1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.M);
        ModelWindow fresh(kConductor);
        fresh.Set("t_max", std::to_string(c.M));
        fresh.Run();
        ASSERT_TRUE(fresh.desktop.boxes.empty()) << fresh.desktop.boxes[0].prompt;
        EXPECT_EQ(StepsOnTab(fresh, 4), c.potentialSteps);
        std::vector<int> every;
        for (int t = 1; t <= c.M; ++t) every.push_back(t);
        for (int tab : {0, 1, 2}) EXPECT_EQ(StepsOnTab(fresh, tab), every) << tab;
        // The last graph of each tab carries the title.
        EXPECT_TRUE(PrintsLineEndingWith(fresh.Enlarged(4), "   = Potential"));
        EXPECT_EQ(fresh.c().SSTab1.TabCaption(4), "Potential");
    }
}

TEST_F(ConductivityRun, SlideShowsThePotentialOnlyWhenItsStepDrawsThePotential) {
    struct Case {
        const char* view;
        bool potential;
    };
    const Case cases[] = {{"5", false}, {"8", true}, {"10", true}, {"11", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        ModelWindow fresh(kConductor);
        fresh.Set("view_at_number", c.view);
        fresh.Run();
        ASSERT_TRUE(fresh.desktop.boxes.empty());
        const bool shown = std::string(c.view) != "11";
        EXPECT_EQ(PrintsLineEndingWith(fresh.snapShot, "   = Current"), shown);
        EXPECT_EQ(PrintsLineEndingWith(fresh.snapShot, "   = Charge"), shown);
        EXPECT_EQ(PrintsLineEndingWith(fresh.snapShot, "   = Field"), shown);
        EXPECT_EQ(PrintsLineEndingWith(fresh.snapShot, "   = Potential"), c.potential);
    }
}

TEST_F(ConductivityRun, StopEndsTheRunAtTheStartOfTheNextStepAfterCompleteGraphs) {
    std::vector<double> G, J, Q, E, P;
    w.desktop.onEveryYield = [&](long) {
        if (state().TimeNode == 1 && G.empty()) {
            G = state().Conductivity;
            J = state().Current;
            Q = state().Charge;
            E = state().Field;
            P = state().Potential;
        }
        // Pressed while step 2 is under way; the press is seen at the next poll.
        if (state().TimeNode == 3) w.c().cmdStop.Click();
    };
    w.Run();

    EXPECT_TRUE(w.desktop.boxes.empty());
    EXPECT_TRUE(run().StopFlagSet);
    EXPECT_EQ(state().TimeNode, 3);
    for (int tab : {0, 1, 2}) EXPECT_EQ(StepsOnTab(w, tab), (std::vector<int>{1, 2})) << tab;
    EXPECT_TRUE(w.Enlarged(4).DrawLog().empty());
    // The arrays hold exactly two steps: a full run of two time nodes, with
    // the same conductor, ends with the same arrays.
    // (Its time length is two of this run's time steps, to the last bit.)
    ModelWindow two(kConductor);
    char twoSteps[64];
    std::snprintf(twoSteps, sizeof twoSteps, "%.17g", 1e-9 / 10 * 2);
    two.Set("t_max", "2");
    two.Set("time_length", twoSteps);
    two.Run();
    ASSERT_TRUE(two.desktop.boxes.empty());
    const ConductivityState& done = two.window->Conductivity();
    ASSERT_EQ(done.TimeNode, 2);
    EXPECT_EQ(state().Current, done.Current);
    EXPECT_EQ(state().Charge, done.Charge);
    EXPECT_EQ(state().Field, done.Field);
    EXPECT_EQ(state().Potential, done.Potential);
    // and not those after one step.
    EXPECT_NE(state().Charge, Q);
}

TEST_F(ConductivityRun, DrawingParametersAppliedDuringTheRunReachTheNextStep) {
    w.desktop.onEveryYield = [&](long) {
        if (state().TimeNode == 3) w.Set("J_color", "16711680");
    };
    w.Run();
    ASSERT_TRUE(w.desktop.boxes.empty());
    const auto graphs = Graphs(w.Enlarged(0));
    ASSERT_EQ(graphs.size(), 10u);
    for (std::size_t k = 0; k < graphs.size(); ++k) {
        std::set<Color> lineColours;
        for (const SurfaceOp& op : graphs[k])
            if (op.kind == SurfaceOp::Line) lineColours.insert(op.color);
        EXPECT_EQ(lineColours, (std::set<Color>{k < 2 ? 0x0000FFu : 0xEF0000u})) << "step " << k + 1;
    }
}

TEST_F(ConductivityRun, SlideStepBeyondSixteenBitsFailsAtTheFirstStep) {
    for (const char* view : {"40000", "-32769"}) {
        SCOPED_TRACE(view);
        ModelWindow fresh(kConductor);
        fresh.Set("view_at_number", view);
        fresh.Run();
        EXPECT_EQ(
            fresh.desktop.Prompts(),
            (std::vector<std::string>{std::string("exception 6") + kCrLf + "Overflow" + kCrLf +
                                      "exception when reading and converting to type \"Integer\" " + kCrLf +
                                      "view_at_number ... " + kCrLf + "possibly from user input ... "}));
        EXPECT_EQ(fresh.window->Conductivity().TimeNode, 1);
        EXPECT_EQ(Graphs(fresh.Enlarged(3)).size(), 1u);
        for (int tab : {0, 1, 2, 4}) EXPECT_TRUE(fresh.Enlarged(tab).DrawLog().empty()) << tab;
    }
}

TEST_F(ConductivityRun, SizesThatCannotBeHeldFailBeforeAnythingIsDrawnOrAllocated) {
    struct Case {
        const char* name;
        const char* value;
        std::string message;
    };
    const std::string noConductivity = std::string("exception 13") + kCrLf + "Type mismatch" + kCrLf +
                                       "exception when reading and converting to type \"Double\" " + kCrLf +
                                       "conductivity ... " + kCrLf + "possibly from user input ... ";
    const Case cases[] = {
        {"x_max", "0", std::string("exception 11") + kCrLf + "Division by zero"},
        {"t_max", "0", std::string("exception 11") + kCrLf + "Division by zero"},
        {"x_max", "-5", std::string("exception 9") + kCrLf + "Subscript out of range"},
        {"t_max", "-1", std::string("exception 9") + kCrLf + "Subscript out of range"},
        {"x_max", "2e9", std::string("exception 7") + kCrLf + "Out of memory"},
        {"t_max", "2e9", std::string("exception 7") + kCrLf + "Out of memory"},
        {"x_max", "2147483647", std::string("exception 7") + kCrLf + "Out of memory"},
        {"conductivity", "", noConductivity},
    };
    // A first run leaves its arrays behind.
    w.Run();
    ASSERT_TRUE(w.desktop.boxes.empty());
    const std::vector<double> charge = state().Charge;
    const std::vector<double> boundary = state().BoundaryPotential;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.value);
        w.Set(c.name, c.value);
        for (RecordingSurface* s : AllSurfaces(w)) s->ClearLog();
        w.desktop.boxes.clear();
        w.Run();
        EXPECT_EQ(w.desktop.Prompts(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(Drawn(w), 0u);
        if (std::string(c.name) != "conductivity") {
            EXPECT_EQ(state().Charge, charge);
            EXPECT_EQ(state().BoundaryPotential, boundary);
        }
        for (const auto& [name, value] : kConductor)
            if (name == c.name) w.Set(name, value);
    }
    // The window goes on: the next run works.
    w.desktop.boxes.clear();
    w.Run();
    EXPECT_TRUE(w.desktop.boxes.empty());
    EXPECT_EQ(state().TimeNode, 10);
}

TEST(ConductivityBudget, TheArraysMayTakeTheWholeBudgetOfTheRunAndNotAByteMore) {
    const std::string outOfMemory = std::string("exception 7") + kCrLf + "Out of memory";
    const std::string notKept =
        std::string("The data of this run are not kept: they would take more memory ") +
        "than this run may use." + kCrLf + "The run and its graphs are not affected.";
    struct Case {
        const char* x_max;
        const char* t_max;
        std::uint64_t budget;
        std::string message;
    };
    // Seven arrays over the nodes and one over the time nodes: ten cells and
    // four steps need (7 * 11 + 5) doubles, 5.6 MB for 100000 cells and ten
    // steps. The arrays leave nothing of these budgets to keep the run's data.
    const Case cases[] = {
        {"10", "4", (7 * 11 + 5) * 8, notKept},
        {"10", "5", (7 * 11 + 5) * 8, outOfMemory},
        {"100000", "10", 4 << 20, outOfMemory},
    };
    ASSERT_LT(std::uint64_t{(7 * 100001 + 11) * 8}, PhysicalMemoryBytes() / 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x_max) + " cells, " + c.t_max + " steps, budget " +
                     std::to_string(c.budget));
        ModelWindow w(kConductor);
        w.Set("x_max", c.x_max);
        w.Set("t_max", c.t_max);
        // Half of what the program may use is the run's.
        w.window->Budget().SetMeasure([&c] { return 2 * c.budget; });
        w.Run();
        EXPECT_EQ(w.desktop.Prompts(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(w.window->Budget().Total(), c.budget);
        const ConductivityState& st = w.window->Conductivity();
        if (c.message == outOfMemory) {
            // Refused before anything was allocated or drawn.
            EXPECT_EQ(st.HeldBytes(), 0u);
            EXPECT_EQ(Drawn(w), 0u);
        } else {
            EXPECT_EQ(st.TimeNode, std::stoi(c.t_max));
            EXPECT_EQ(st.Conductivity.size(), 11u);
        }
    }
}

TEST(ConductivityBudget, TheSameRunAgainFitsThoughItsLastArraysAreStillHeld) {
    // A machine with room for twice the arrays: what it has available shrinks
    // by what the window's arrays hold.
    ModelWindow w(kConductor);
    w.Set("x_max", "10");
    w.Set("t_max", "4");
    const std::uint64_t need = (7 * 11 + 5) * 8;
    const ConductivityState& st = w.window->Conductivity();
    w.window->Budget().SetMeasure([&] { return 2 * need - st.HeldBytes(); });
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        w.desktop.boxes.clear();
        w.Run();
        EXPECT_EQ(st.TimeNode, 4);
        ASSERT_EQ(w.desktop.boxes.size(), 1u);
        EXPECT_EQ(w.desktop.boxes[0].prompt.substr(0, 35), "The data of this run are not kept: ");
        // The five arrays and the time nodes' stay with the window.
        EXPECT_EQ(st.HeldBytes(), (5 * 11 + 5) * 8u);
        EXPECT_EQ(w.window->Budget().Arrays(), st.HeldBytes());
    }
}

TEST_F(ConductivityRun, UnstableStepEndsWithTheOverflowMessageAndNothingInfiniteIsDrawn) {
    // G dt / eps0 is about 113: the charge changes sign and grows a hundredfold
    // at every step until it leaves the double range.
    w.Set("t_max", "400");
    w.Set("time_length", "4e-7");
    for (const char* g : {"conductivity", "beginning_conductivity", "end_conductivity"}) w.Set(g, "1");
    w.Set("view_at_number", "400");
    // Every step that completed left finite values only.
    w.desktop.onEveryYield = [&](long) {
        for (const auto* a : {&state().Current, &state().Charge, &state().Field, &state().Potential})
            for (double v : *a) ASSERT_TRUE(std::isfinite(v)) << "step " << state().TimeNode - 1;
    };
    w.Run();
    EXPECT_EQ(w.desktop.Prompts(),
              (std::vector<std::string>{std::string("exception 6") + kCrLf + "Overflow"}));
    const int failed = state().TimeNode;
    EXPECT_GT(failed, 100);
    EXPECT_LT(failed, 400);
    // The step that overflowed drew nothing; every step before it drew all.
    std::vector<int> before;
    for (int t = 1; t < failed; ++t) before.push_back(t);
    for (int tab : {0, 1, 2}) EXPECT_EQ(StepsOnTab(w, tab), before) << tab;
    for (RecordingSurface* s : {&w.mainSurface, &w.Enlarged(0), &w.Enlarged(1), &w.Enlarged(2)}) {
        ASSERT_FALSE(s->Ops().empty());
        EXPECT_TRUE(s->Ops().back().kind == SurfaceOp::Print && s->Ops().back().endLine)
            << s->Name() << " ends in a graph cut short: " << s->Ops().back().ToString();
    }
    std::size_t ops = 0;
    for (RecordingSurface* s : AllSurfaces(w)) {
        for (const SurfaceOp& op : s->Ops()) {
            ++ops;
            ASSERT_TRUE(std::isfinite(op.a) && std::isfinite(op.b) && std::isfinite(op.c) &&
                        std::isfinite(op.d) && std::isfinite(op.atX) && std::isfinite(op.atY))
                << s->Name() << " " << op.ToString();
            ASSERT_EQ(op.text.find("inf"), std::string::npos) << op.text;
            ASSERT_EQ(op.text.find("nan"), std::string::npos) << op.text;
        }
    }
    EXPECT_GT(ops, 0u);
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST_F(ConductivityRun, APacedRunWaitsOnlyAtItsPollsAndDrawsTheSameToTheLastBit) {
    w.Run();
    ASSERT_TRUE(w.desktop.boxes.empty());
    const std::vector<std::string> fullSpeed = w.mainSurface.DrawLog();
    struct Case {
        MenuItem& (*item)(MainControls&);
        double seconds;
    };
    for (const Case& c : {Case{[](MainControls& m) -> MenuItem& { return m.mnuSpeedFast; }, 5},
                          Case{[](MainControls& m) -> MenuItem& { return m.mnuSpeedNormal; }, 20},
                          Case{[](MainControls& m) -> MenuItem& { return m.mnuSpeedSlow; }, 60}}) {
        ModelWindow paced(kConductor);
        double now = 1000;
        int waits = 0, longest = 0;
        paced.window->Run().SetClock([&now] { return now; });
        paced.desktop.onWait = [&](int ms) {
            ++waits;
            longest = std::max(longest, ms);
            now += ms / 1000.0;
        };
        c.item(paced.c()).Click();
        EXPECT_TRUE(c.item(paced.c()).Checked());
        EXPECT_FALSE(paced.c().mnuSpeedFull.Checked());
        paced.Run();
        EXPECT_EQ(paced.mainSurface.DrawLog(), fullSpeed) << c.seconds;
        EXPECT_EQ(paced.window->Conductivity().Charge, state().Charge) << c.seconds;
        // Ten polls over the run's seconds: nine waits of a tenth of them,
        // each in slices short enough that a click is seen at once.
        EXPECT_NEAR(now - 1000, c.seconds * 9 / 10, c.seconds / 100) << c.seconds;
        EXPECT_GT(waits, 9) << c.seconds;
        EXPECT_LE(longest, 51) << c.seconds;
    }
    // Full Speed never waits.
    ModelWindow full(kConductor);
    int waits = 0;
    full.desktop.onWait = [&waits](int) { ++waits; };
    full.c().mnuSpeedSlow.Click();
    full.c().mnuSpeedFull.Click();
    full.Run();
    EXPECT_EQ(waits, 0);
    EXPECT_TRUE(full.c().mnuSpeedFull.Checked());
    EXPECT_FALSE(full.c().mnuSpeedSlow.Checked());
}

TEST_F(ConductivityRun, StopOrSuspendDuringAPacedWaitIsSeenAtOnce) {
    double now = 0;
    int waits = 0;
    w.window->Run().SetClock([&now] { return now; });
    w.window->Run().SetPace(RunControl::Pace::Slow);
    w.desktop.onWait = [&](int ms) {
        now += ms / 1000.0;
        // Stop is pressed in the middle of the wait before step 3.
        if (state().TimeNode == 3 && ++waits == 10) w.c().cmdStop.Click();
    };
    w.Run();
    EXPECT_EQ(state().TimeNode, 3);
    EXPECT_EQ(waits, 10) << "the wait ended at the first slice after Stop";
    EXPECT_TRUE(w.desktop.boxes.empty());
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST_F(ConductivityRun, TheStatusLineFollowsTheRunAndTellsHowItEnded) {
    double now = 0;
    w.window->Run().SetClock([&now] { return now += 0.25; });
    std::string atStep3, suspended;
    w.desktop.onEveryYield = [&](long) {
        if (state().TimeNode == 3 && atStep3.empty()) atStep3 = w.c().lblRunStatus.Caption();
    };
    w.Run();
    // The model's own time (dt = 1E-10) leads; the clock's seconds wait for the end.
    EXPECT_EQ(atStep3, "One Dimentional Conductivity: t = 2E-10, step 2 of 10");
    const std::string finished = w.c().lblRunStatus.Caption();
    EXPECT_EQ(finished.rfind("Finished: 10 steps in ", 0), 0u) << finished;
    EXPECT_EQ(finished.substr(finished.size() - 2), " s");

    // Stopped, and suspended on the way.
    bool wasSuspended = false;
    w.desktop.onEveryYield = [&](long) {
        if (state().TimeNode == 4 && !wasSuspended) {
            w.c().cmdSuspend.Click();
            wasSuspended = true;
        } else if (wasSuspended && suspended.empty()) {
            suspended = w.c().lblRunStatus.Caption();
            w.c().cmdStop.Click();
        }
    };
    w.Run();
    EXPECT_NE(suspended.find(", Suspended"), std::string::npos) << suspended;
    EXPECT_EQ(w.c().lblRunStatus.Caption(), "Stopped at step 3 of 10, t = 3E-10");

    // A run that fails says where and why.
    w.desktop.onEveryYield = nullptr;
    w.Set("x_max", "-1");
    w.Run();
    EXPECT_EQ(w.c().lblRunStatus.Caption(), "Ended before its first step: Subscript out of range");
}

}  // namespace
}  // namespace vantrel
