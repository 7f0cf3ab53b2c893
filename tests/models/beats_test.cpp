/*
 * Drives the beats model through a main window on a scripted desktop and compares what lands on a
 * recording surface, and in message boxes, with values worked out by hand. Most tests fill the
 * parameter table, press Run and then split the recorded operations into graphs, each closed by
 * its legend. Hooks on the desktop's yields press Stop, Step or Run while a run is in progress.
 * The last test takes its values from an article's model and problem texts instead of the table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "params/parameter_table.h"
#include "run/run_control.h"
#include "support/core_window.h"

namespace vantrel {
namespace {

using test::RecordingSurface;
using test::SurfaceOp;

// One graph as drawn on the window: everything up to its legend line.
struct Graph {
    // Markers sit on the zero line at each horizontal step, x = 0 included, so there is one more
    // of them than of lines; lines[i - 1] ends at sample i.
    std::vector<SurfaceOp> markers, lines;
    SurfaceOp legend;
};

class BeatsTest : public ::testing::Test {
protected:
    BeatsTest() {
        window.State().InitCharConstants();
        // The legends are expected in this colour, while the curves take theirs from graph_color.
        window.State().GraphsForeColor = 0xEFFFFF;
        c.SSTab1.SetWidth(11535);
    }

    // The article's parameters, with some replaced or (nullopt) left out.
    void Parameters(const std::map<std::string, std::optional<std::string>>& changes = {}) {
        // With graph_width equal to horizontal_nodes, one sample takes one twip, so a line's x end
        // is simply its sample number.
        const std::vector<std::pair<std::string, std::string>> base = {{"Model ID", "BEATS"},
                                                                       {"fist_graph_position", "2000"},
                                                                       {"graph_width", "1000"},
                                                                       {"graph_hight", "2000"},
                                                                       {"y_min", "-2"},
                                                                       {"y_max", "2"},
                                                                       {"graph_distance", "2200"},
                                                                       {"graph_color", "65535"},
                                                                       {"horizontal_nodes", "1000"},
                                                                       {"WG", "100"},
                                                                       {"WB", "110"},
                                                                       {"beats_number", "2"}};
        ParameterTable& p = window.Params();
        // Some tests call this once per case, so the previous case's rows have to go first.
        p.par_Clear();
        for (const auto& [name, value] : base) {
            // A name absent from the changes keeps its base value, a string replaces it, and
            // nullopt adds no row at all. Only names in the base list are looked up, so a change
            // under another name has no effect.
            auto change = changes.find(name);
            if (change == changes.end())
                p.par_Add(name, value, "");
            else if (change->second)
                p.par_Add(name, *change->second, "");
        }
    }

    // Cuts the log at each Print. One graph is always open at the end, so three legends give four
    // entries and the last is dropped, along with anything drawn after the final legend. An empty
    // log gives an empty vector.
    std::vector<Graph> Graphs() const {
        std::vector<Graph> graphs(1);
        for (const SurfaceOp& op : frmMain.Ops()) {
            if (op.kind == SurfaceOp::Circle && op.c == 10) graphs.back().markers.push_back(op);
            if (op.kind == SurfaceOp::Line) graphs.back().lines.push_back(op);
            if (op.kind == SurfaceOp::Print) {
                graphs.back().legend = op;
                graphs.emplace_back();
            }
        }
        graphs.pop_back();
        return graphs;
    }

    // Runs with the article pane shown, so that the run's own yields can be
    // told from the one before the Run button has freed the main area.
    void RunBeats() {
        window.State().VisibleState = "YES";
        c.cmdRun0.Click();
    }
    // RunBeats sets "YES" before the click, so "NO" shows that the run has since put the article
    // pane away. Counting yields from there makes the first one counted the run's own poll.
    bool InRun() { return window.Run().Running() && window.State().VisibleState == "NO"; }

    // Must stay the first member: the references below are bound from it in declaration order, and
    // it outlives them on destruction.
    test::CoreWindow core;
    MainWindow& window = core.Create();
    test::ScriptedDesktop& desktop = core.desktop;
    RecordingSurface& frmMain = core.mainSurface;
    MainControls& c = window.Controls();
};

TEST_F(BeatsTest, DrawsBothHarmonicsAndTheirSumWithTheirLegends) {
    Parameters();
    RunBeats();
    // The streamed message is evaluated only when the assertion fails, so front() is never called
    // on an empty list.
    ASSERT_TRUE(desktop.boxes.empty()) << desktop.boxes.front().prompt;

    // Two beats of 100 Hz against 110 Hz fill 2 / ((110 - 100) / 2) = 0.4 s, so
    // the 1000 samples lie 0.4 ms apart and sample i is at t = 0.4 ms * i. The
    // values at chosen samples, worked out by hand with the exact pi:
    // sin(2 pi 100 Hz t), sin(2 pi 110 Hz t), and their sum as the beat
    // 2 cos(pi 10 Hz t) sin(2 pi 105 Hz t).
    struct Sample {
        int i;
        // Indexed by graph: first harmonic, second harmonic, sum.
        double values[3];
    };
    const Sample samples[] = {
        {1, {0.2486899, 0.2729519, 0.5216418}},      // t = 0.4 ms
        {137, {0.1253332, 0.1750231, 0.3003563}},    // t = 54.8 ms, the envelope 2 cos(0.548 pi) = -0.3004
        {333, {0.9048271, -0.8163393, 0.0884878}},   // t = 133.2 ms
        {999, {-0.2486899, -0.2729519, -0.5216418}}, // t = 399.6 ms, 0.4 ms before the window's end
    };
    // Compared exactly, spacing included: four spaces follow "1." but five follow "2.".
    const char* legends[] = {"Harmonic 1.    100 Hz.", "Harmonic 2.     110 Hz.",
                             "Sum of Harmonics 1 and 2."};

    std::vector<Graph> graphs = Graphs();
    ASSERT_EQ(graphs.size(), 3u);
    for (int g = 0; g < 3; ++g) {
        // -2..2 over 95 % of 2000 twips: ratio 475, value 0 at 950 above the box's bottom edge.
        const double baseline = 2000 + 2200 * g - 950;
        const Graph& graph = graphs[static_cast<std::size_t>(g)];
        ASSERT_EQ(graph.markers.size(), 1001u);
        ASSERT_EQ(graph.lines.size(), 1000u);
        EXPECT_EQ(graph.markers.front().ToString(),
                  "Circle(0," + std::to_string(int(baseline)) + ",10,&H6400)");
        EXPECT_EQ(graph.markers.back().a, 1000);

        // a and b are the line's end, c and d its start. Both sines are 0 at t = 0, so each curve
        // starts on the baseline.
        const SurfaceOp& line1 = graph.lines.front();
        EXPECT_EQ(line1.a, 1);
        EXPECT_EQ(line1.c, 0);
        EXPECT_EQ(line1.d, baseline);
        // The graph_color parameter 65535 is 0x00FFFF.
        EXPECT_EQ(line1.color, 0x00FFFFu);
        // Each line ends at its sample, drawn in whole twips: half a twip off
        // the exact value at most (the model's pi of 3.1415926 moves these
        // samples by less than a hundredth of a twip).
        for (const Sample& sample : samples) {
            SCOPED_TRACE("graph " + std::to_string(g) + ", sample " + std::to_string(sample.i));
            const SurfaceOp& line = graph.lines.at(static_cast<std::size_t>(sample.i - 1));
            EXPECT_EQ(line.a, sample.i);
            EXPECT_EQ(line.b, std::nearbyint(line.b));
            // Surface y grows downwards, hence the minus. Sample 1 of the first harmonic: 1050 -
            // 0.2486899 * 475 = 931.87, drawn at 932.
            EXPECT_NEAR(line.b, baseline - sample.values[g] * 475, 0.51);
        }

        EXPECT_EQ(graph.legend.text, legends[g]);
        EXPECT_TRUE(graph.legend.endLine);
        EXPECT_EQ(graph.legend.atX, 0);
        EXPECT_EQ(graph.legend.atY, baseline + 200);
        EXPECT_EQ(graph.legend.color, 0xEFFFFFu);
    }
}

TEST_F(BeatsTest, TheSumSwellsToTwiceTheAmplitudeAndVanishesBetweenTwoBeats) {
    Parameters();
    RunBeats();
    // Copied by value, because the vector returned by Graphs() is gone after this statement. at()
    // throws if the run drew fewer than three graphs.
    const Graph sum = Graphs().at(2);
    const double baseline = 6400 - 950;
    // Two beats over 1000 samples: the envelope cos(0.004 pi i) is 0 at
    // i = 125, 375, 625 and 875, and 1 in size at 0, 250, 500, 750, 1000.
    for (int node : {125, 375, 625, 875}) {
        const SurfaceOp& at = sum.lines.at(static_cast<std::size_t>(node - 1));
        EXPECT_EQ(at.a, node);
        // Exact equality holds because y is rounded to whole twips, which swallows the tiny error
        // from the model's shortened pi.
        EXPECT_EQ(at.b, baseline) << node;
    }
    double widest = 0;
    for (const SurfaceOp& line : sum.lines) widest = std::max(widest, std::abs(line.b - baseline));
    EXPECT_LE(widest, 950);
    // The full 950 is not reached: at sample 250 the envelope peaks but the 105 Hz factor has done
    // 10.5 cycles and is 0. About six samples away the envelope is still 0.997 and that factor
    // nearly 1, giving some 947 twips.
    EXPECT_GE(widest, 0.99 * 950);
}

TEST_F(BeatsTest, LegendsShowTheFrequenciesAsGeneralNumbers) {
    Parameters({{"WG", "99.5"}, {"WB", "100.25"}});
    RunBeats();
    std::vector<Graph> graphs = Graphs();
    ASSERT_EQ(graphs.size(), 3u);
    EXPECT_EQ(graphs[0].legend.text, "Harmonic 1.    99.5 Hz.");
    EXPECT_EQ(graphs[1].legend.text, "Harmonic 2.     100.25 Hz.");
}

// Both limits are inclusive: 10 and 100000 run, 9 and 100001 are refused with the value quoted in
// the prompt.
TEST_F(BeatsTest, TheNumberOfSamplesMustLieBetweenTenAndOneHundredThousand) {
    struct Case {
        const char* nodes;
        std::vector<std::string> prompts;
    };
    for (const Case& k :
         {Case{"9", {"horizontal_nodes are out of range: 9"}},
          Case{"100001", {"horizontal_nodes are out of range: 100001"}},
          Case{"-5", {"horizontal_nodes are out of range: -5"}}, Case{"10", {}}, Case{"100000", {}}}) {
        // All cases share one window, so the boxes and the log of the previous case must not be
        // counted again.
        desktop.boxes.clear();
        frmMain.ClearLog();
        Parameters({{"horizontal_nodes", k.nodes}});
        RunBeats();
        EXPECT_EQ(desktop.Prompts(), k.prompts) << k.nodes;
        EXPECT_EQ(frmMain.CountOf(SurfaceOp::Print), k.prompts.empty() ? 3u : 0u) << k.nodes;
        // The 1000 twip width caps the lines per graph: 10 samples give 3 * 10 = 30 lines, 100000
        // give 3 * 1000. A refused value draws none.
        EXPECT_EQ(frmMain.CountOf(SurfaceOp::Line),
                  k.prompts.empty() ? 3u * std::min(std::atoi(k.nodes), 1000) : 0u)
            << k.nodes;
    }
}

// 2000 samples over 1000 twips would be half a twip apart; the step stays at one twip, so drawing
// reaches the right edge after sample 1000.
TEST_F(BeatsTest, MoreSamplesThanTwipsDrawOnlyTheFirstOnesOneTwipApart) {
    Parameters({{"horizontal_nodes", "2000"}});
    RunBeats();
    for (const Graph& graph : Graphs()) {
        ASSERT_EQ(graph.markers.size(), 1001u);
        for (std::size_t i = 0; i < graph.markers.size(); ++i) ASSERT_EQ(graph.markers[i].a, double(i));
    }
}

TEST_F(BeatsTest, FailuresAreReportedWithTheStageReached) {
    const std::string crlf = "\r\n";
    // The typed read's own report: its number and description, then which
    // read of which parameter failed.
    auto readError = [&crlf](const char* name, bool asLong) {
        // A missing parameter and the text "high" are both type mismatches, whereas "1e12" is a
        // number but too large for a Long.
        const std::string number = std::string(name) == "beats_number" ? "6 Overflow" : "13 Type mismatch";
        return number + crlf + "exception when reading and converting to type \"" + (asLong ? "Long" : "Double") +
               "\" " + crlf + name + " ... " + crlf + "possibly from user input ... ";
    };
    struct Case {
        const char* name;
        std::optional<std::string> value;
        bool asLong;
        // The stage text that closes the report; empty when the read fails before the computing
        // stage has begun.
        const char* lastLine;
    };
    // The two drawing parameters here fail before the stage is announced, WG and beats_number
    // after it.
    for (const Case& k :
         {Case{"graph_color", std::nullopt, true, ""}, Case{"fist_graph_position", "high", true, ""},
          Case{"WG", std::nullopt, false, "Beginning Beats ... "},
          Case{"beats_number", "1e12", true, "Beginning Beats ... "}}) {
        desktop.boxes.clear();
        frmMain.ClearLog();
        Parameters({{k.name, k.value}});
        RunBeats();
        const std::string expected =
            "Exception in Beats ... " + crlf + readError(k.name, k.asLong) + crlf + k.lastLine;
        EXPECT_EQ(desktop.Prompts(), std::vector<std::string>{expected}) << k.name;
        EXPECT_EQ(expected.rfind("Exception in Beats ... \r\n", 0), 0u);
        // Even the later failures come before anything is drawn, so no partial graph is left
        // behind.
        EXPECT_TRUE(frmMain.DrawLog().empty()) << k.name;
    }
}

// The time span is beats_number / ((WB - WG) / 2), and with both at 100 the divisor is 0.
TEST_F(BeatsTest, EqualFrequenciesAreADivisionByZero) {
    Parameters({{"WB", "100"}});
    RunBeats();
    EXPECT_EQ(
        desktop.Prompts(),
        std::vector<std::string>{"Exception in Beats ... \r\n11 Division by zero\r\nBeginning Beats ... "});
    EXPECT_TRUE(frmMain.DrawLog().empty());
}

// 2000000000 still fits a Long, so the read succeeds and the overflow comes from the division: 2e9
// / 5e-301 = 4e309, above the largest double of about 1.8e308.
TEST_F(BeatsTest, AScaleBeyondTheDoubleRangeIsAnOverflowNotAnInfinityDrawn) {
    // half = 5e-301, so beats_number / half leaves the double range.
    Parameters({{"WG", "0"}, {"WB", "1e-300"}, {"beats_number", "2000000000"}, {"horizontal_nodes", "10"}});
    RunBeats();
    ASSERT_EQ(desktop.Prompts().size(), 1u);
    EXPECT_EQ(desktop.Prompts()[0], "Exception in Beats ... \r\n6 Overflow\r\nBeginning Beats ... ");
    EXPECT_TRUE(frmMain.DrawLog().empty());
}

TEST_F(BeatsTest, OnlyThePollBeforeComputingActsOnStop) {
    struct Case {
        int stopAtRunYield;  // 1: the poll; later ones: the sample loop
        std::size_t legends;
    };
    for (Case k : {Case{1, 0}, Case{2, 3}, Case{500, 3}}) {
        frmMain.ClearLog();
        Parameters();
        int runYields = 0;
        // Replaced in each round, so it counts against that round's runYields.
        desktop.onEveryYield = [&](long) {
            if (InRun() && ++runYields == k.stopAtRunYield) c.cmdStop.Click();
        };
        RunBeats();
        EXPECT_EQ(frmMain.CountOf(SurfaceOp::Print), k.legends) << k.stopAtRunYield;
        // The flag stays set even when the sample loop ignored the click. The next round still
        // draws its graphs, so a new run has to begin with it cleared.
        EXPECT_TRUE(window.Run().StopFlagSet);
    }
}

TEST_F(BeatsTest, ARunStartedWhileSuspendedWaitsThenAStepDrawsEverythingAndItEndsSuspended) {
    Parameters();
    c.cmdSuspend.Click();
    int runYields = 0;
    // A value no passing run leaves here: if the twentieth yield never came, the check for 0 below
    // would fail.
    std::size_t drawnBeforeStep = 99;
    desktop.onEveryYield = [&](long) {
        // Twenty yields with nothing drawn show that the run is waiting, not merely slow to start.
        if (InRun() && ++runYields == 20) {
            drawnBeforeStep = frmMain.DrawLog().size();
            c.cmdStep.Click();
        }
    };
    RunBeats();
    EXPECT_EQ(drawnBeforeStep, 0u);
    EXPECT_EQ(frmMain.CountOf(SurfaceOp::Print), 3u);
    // The step lets this run through without lifting the suspension, so the button still offers
    // "Resume".
    EXPECT_TRUE(window.Run().SuspendFlagSet);
    EXPECT_EQ(c.cmdSuspend.Caption(), "Resume");
}

TEST_F(BeatsTest, RunPressedWhileBeatsSamplesDrawsTheGraphsOnce) {
    Parameters();
    int runYields = 0;
    desktop.onEveryYield = [&](long) {
        // This click arrives from inside the first run's sample loop. It must neither nest a
        // second run nor restart the first, either of which would change the counts of 3 legends
        // and 3000 lines.
        if (InRun() && ++runYields == 50) c.cmdRun0.Click();
    };
    RunBeats();
    EXPECT_EQ(frmMain.CountOf(SurfaceOp::Print), 3u);
    EXPECT_EQ(frmMain.CountOf(SurfaceOp::Line), 3000u);
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST(BeatsFromAnArticle, TheProblemsValuesOverrideTheModelsAndTheRunDrawsThem) {
    test::CoreWindow core;
    core.AddModel(
        "beats",
        "Model ID = BEATS; fist_graph_position = 1900, twips; graph_width = 12000, twips; "
        "graph_hight = 2000, twips; y_min = -2; y_max = 2; graph_distance = 2200, twips; "
        "graph_color = 65535; horizontal_nodes = 2000; WG = 100, Hz; WB = 110, Hz; beats_number = 2;");
    // Replaces only these two values; the rest, such as WG = 100, still come from the model.
    core.AddProblem("beats", "detuned", "WB = 120, Hz; horizontal_nodes = 500;");
    MainWindow& window = core.Start();
    // Drops whatever start-up drew, so that index 0 below is the run's first operation.
    core.mainSurface.ClearLog();
    window.Controls().cmdRun0.Click();

    EXPECT_TRUE(core.desktop.Prompts().empty());
    std::vector<std::string> legends;
    for (const SurfaceOp& op : core.mainSurface.Ops())
        if (op.kind == SurfaceOp::Print) legends.push_back(op.text + " @" + std::to_string(int(op.atY)));
    // Baselines 950 above each box's bottom edge, legends 200 below them.
    EXPECT_EQ(legends,
              (std::vector<std::string>{"Harmonic 1.    100 Hz. @1150", "Harmonic 2.     120 Hz. @3350",
                                        "Sum of Harmonics 1 and 2. @5550"}));
    // 500 samples over 12000 twips: 24 twips apart.
    EXPECT_EQ(core.mainSurface.CountOf(SurfaceOp::Line), 3u * 500);
    EXPECT_EQ(core.mainSurface.Ops()[0].ToString(), "Cls");  // the first run cleans the graphs
    // The second marker is one 24 twip step along the zero line at 1900 - 950 = 950, although the
    // curve itself is about 118 twips higher at that sample.
    EXPECT_EQ(core.mainSurface.Ops()[2].ToString(), "Circle(24,950,10,&H6400)");
}

}  // namespace
}  // namespace vantrel
