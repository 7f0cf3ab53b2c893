#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "models/model_window.h"
#include "models/small_runs.h"
#include "graphs/graph_readout.h"
#include "graphs/run_record.h"
#include "graphs/slide_replay.h"

namespace vantrel {
namespace {

using test::Exact;
using test::ModelWindow;
using test::Parameters;

const GraphTarget kMain{GraphTarget::Kind::Main, 0};
const GraphTarget kSlide{GraphTarget::Kind::Slide, 0};

// A point of a surface and what the readout must say there; the empty text
// where nothing is read.
struct Point {
    const char* what;
    double x, y;
    std::string text;
};

// Checks the points in turn, with the point's description added to any failure message. The ASSERT
// leaves this helper alone: the remaining points of the list are skipped, but the calling test
// goes on.
void ExpectReadings(const GraphReadout& readout, const GraphTarget& target,
                    const std::vector<Point>& points) {
    for (const Point& p : points) {
        SCOPED_TRACE(p.what);
        const std::optional<GraphReading> r = readout.At(target, p.x, p.y);
        if (p.text.empty()) {
            // The text is evaluated only when the expectation fails, and then r does hold a
            // reading.
            EXPECT_FALSE(r) << r->text;
        } else {
            ASSERT_TRUE(r);
            EXPECT_EQ(r->text, p.text);
        }
    }
}

// The kept graph of a quantity at a time node (-1: the graph of the whole run).
const RunRecord::Graph& KeptGraph(const RunRecord& record, std::int16_t quantity, std::int32_t node) {
    // A graph of the whole run is matched by its flag and never by its Z_Index, so it cannot be
    // mistaken for the graph of a time node. The result refers into the record and is valid only
    // as long as the record keeps its graphs.
    for (const RunRecord::Graph& g : record.Graphs())
        if (g.function_number == quantity && (node < 0 ? g.wholeRun : !g.wholeRun && g.Z_Index == node))
            return g;
    // There is no graph to refer to, so the exception fails the test at once.
    throw std::runtime_error("no such graph");
}

// Small and large magnitudes switch to an exponent of at least two digits, while 0.031 stays
// plain. Trailing zeros are dropped, and -123.456 is rounded to -123.5.
TEST(GraphReadout, NumbersHaveFourSignificantDigits) {
    EXPECT_EQ(GraphReadout::Number(0), "0");
    EXPECT_EQ(GraphReadout::Number(2.4e-05), "2.4E-05");
    EXPECT_EQ(GraphReadout::Number(0.031), "0.031");
    EXPECT_EQ(GraphReadout::Number(-123.456), "-123.5");
    EXPECT_EQ(GraphReadout::Number(1.5e11), "1.5E+11");
}

// The small conductor: 20 cells of 0.01 m, ten steps. Its conductivity is
// known: 0.002 S/m at nodes 0 and 1 and 6 to 9, 0.0005 at node 20, 0.001
// elsewhere. The conductivity graph lies on the main window at x = 400 +
// 10 x 2000 / 20 = 1400 with its foot at 1800 + 500 = 2300, 200 twips a
// node, 1900 twips for 0.004 S/m.
TEST(GraphReadout, ConductivityMainWindowReadsTheKeptValuesUnderThePointer) {
    ModelWindow w(test::kSmallConductor);
    w.Run();
    ASSERT_TRUE(w.desktop.boxes.empty()) << w.desktop.boxes[0].prompt;
    const GraphReadout readout(w.window->Record(), w.window->Replay());

    // Quantity 1 is the charge. Node 10 is the last step, and its value at sample 5 is taken from
    // the record to build the expected text.
    const RunRecord::Graph& q10 = KeptGraph(w.window->Record(), 1, 10);
    ASSERT_TRUE(q10.onMain);
    const double q5 = q10.values[5];
    const std::string charge = "Charge Q (C/m^3) at x = 0.05 m, time node 10: " + GraphReadout::Number(q5);
    // Node 7 lies at x = 1400 + 7 x 200 = 2800, and 0.002 S/m is 0.002 / 0.004 x 1900 = 950 twips
    // above the foot. A pointer at 2830 is still nearest to node 7. Ten twips left of the box
    // still reads node 0, but 100 twips right of its edge at 5400 reads nothing. At node 20 the
    // height is 0.0005 / 0.004 x 1900 = 237.5.
    ExpectReadings(readout, kMain,
                   {{"on the curve at node 7", 2800, 2300 - 950, "Conductivity G (S/m) at x = 0.07 m: 0.002"},
                    {"a little off it", 2830, 1400, "Conductivity G (S/m) at x = 0.07 m: 0.002"},
                    {"the left edge", 1400, 1350, "Conductivity G (S/m) at x = 0 m: 0.002"},
                    {"just left of the box", 1390, 2000, "Conductivity G (S/m) at x = 0 m: 0.002"},
                    {"the right edge", 5400, 2300 - 237.5, "Conductivity G (S/m) at x = 0.2 m: 0.0005"},
                    {"the foot of the box", 3000, 2300, "Conductivity G (S/m) at x = 0.08 m: 0.002"},
                    {"right of the box", 5500, 2000, ""},
                    {"above every graph", 3000, 100, ""},
                    {"between the graphs", 6000, 2600, ""},
                    {"the last charge graph at node 5", 1050 + 5 * 200, q10.onMain->YAt(q5), charge}});
}

TEST(GraphReadout, ConductivitySlideAndTabsReadTheirOwnPlacement) {
    ModelWindow w(test::kSmallConductor);
    w.Run();
    const RunRecord& record = w.window->Record();
    const GraphReadout readout(record, w.window->Replay());

    // The slide shows step 5: current, charge and field in one 8000 x 4500
    // box at (50, 6000), 400 twips a node.
    const RunRecord::Graph& e5 = KeptGraph(record, 2, 5);
    ASSERT_TRUE(e5.onSlide);
    const double e12 = e5.values[12];
    // Node 12 lies at 50 + 12 x 400 = 4850. The box ends at x = 8050 and has its foot at 6000, so
    // the last two points miss it by 150 and 100 twips.
    ExpectReadings(readout, kSlide,
                   {{"the field at node 12", 50 + 12 * 400, e5.onSlide->YAt(e12),
                     "Field E (V/m) at x = 0.12 m, time node 5: " + GraphReadout::Number(e12)},
                    {"below the box", 4000, 6100, ""},
                    {"right of the box", 8200, 4000, ""}});

    // Tab 3 holds the conductivity alone, in the enlarged box's own scale.
    const RunRecord::Graph& g = KeptGraph(record, 3, -1);
    ASSERT_TRUE(g.onEnlarged);
    const GraphTarget tab3{GraphTarget::Kind::Enlarged, 3};
    // The positions come from the graph's own enlarged placement, so the case holds whatever scale
    // the tab uses. The corner at Right and Bottom must still read the last node.
    ExpectReadings(readout, tab3,
                   {{"node 8", g.onEnlarged->XAt(8), g.onEnlarged->YAt(0.002),
                     "Conductivity G (S/m) at x = 0.08 m: 0.002"},
                    {"node 20", g.onEnlarged->Right(), g.onEnlarged->Bottom(),
                     "Conductivity G (S/m) at x = 0.2 m: 0.0005"},
                    {"left of the box", g.onEnlarged->Left() - 100, g.onEnlarged->Bottom(), ""}});
}

TEST(GraphReadout, TheSlideReadsTheNodeItWasMovedTo) {
    ModelWindow w(test::kSmallConductor);
    w.Run();
    // The slide is moved before the readout is asked, and the expected text must name node 8
    // instead of the step the run left on the slide.
    w.window->Replay().ShowNode(8);
    const GraphReadout readout(w.window->Record(), w.window->Replay());
    // At node 8 the potential is drawn too.
    const RunRecord::Graph& p8 = KeptGraph(w.window->Record(), 4, 8);
    ASSERT_TRUE(p8.onSlide);
    // Sample 3 lies at 50 + 3 x 400 = 1250, and its height comes from the slide placement of the
    // potential graph.
    const std::optional<GraphReading> r = readout.At(kSlide, 50 + 3 * 400, p8.onSlide->YAt(p8.values[3]));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "Potential P (V) at x = 0.03 m, time node 8: " + GraphReadout::Number(p8.values[3]));
}

TEST(GraphReadout, TheCrossHairMovesAlongAGraphAndStopsAtItsEnds) {
    ModelWindow w(test::kSmallConductor);
    w.Run();
    const GraphReadout readout(w.window->Record(), w.window->Replay());
    // The start is node 7 of the conductivity curve, at 1400 + 7 x 200 and 2300 - 950.
    std::optional<GraphReading> r = readout.At(kMain, 2800, 1350);
    ASSERT_TRUE(r);
    r = readout.Moved(*r, 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "Conductivity G (S/m) at x = 0.08 m: 0.002");
    // One node further is 1400 + 8 x 200 = 3000. The height stays at 1350 because node 8 has the
    // same conductivity as node 7.
    EXPECT_EQ(r->x, 3000);
    EXPECT_EQ(r->y, 1350);
    // A hundred steps from node 8 would pass the end, so the move stops at node 20, the last one.
    r = readout.Moved(*r, 100);
    EXPECT_EQ(r->text, "Conductivity G (S/m) at x = 0.2 m: 0.0005");
    r = readout.End(*r, false);
    EXPECT_EQ(r->text, "Conductivity G (S/m) at x = 0 m: 0.002");
    // At the first node a step back gives the same reading again, not an empty one.
    EXPECT_EQ(readout.Moved(*r, -1)->text, r->text);
    EXPECT_EQ(readout.End(*r, true)->sample, 20);
    // The next graph drawn is the current at step 1, at the same node.
    const std::optional<GraphReading> next = readout.OtherGraph(*r, 1);
    ASSERT_TRUE(next);
    // Only the part before the colon is compared, which names the graph and the node without
    // fixing the value.
    EXPECT_EQ(next->text.substr(0, next->text.find(':')), "Current J (A/m^2) at x = 0 m, time node 1");
    // Before any run nothing is read.
    ModelWindow fresh(test::kSmallConductor);
    const GraphReadout none(fresh.window->Record(), fresh.window->Replay());
    EXPECT_FALSE(none.First(kMain));
    EXPECT_FALSE(none.At(kMain, 2800, 1350));
}

// Beats of 1000 samples, one twip apart, in boxes 2000 high over -2 to 2 cm:
// the first baseline at 2000 - 2 x 475 = 1050, the second at 3250, the third
// at 5450.
TEST(GraphReadout, BeatsReadTheirSamplesOnEachOfTheThreeGraphs) {
    ModelWindow w({{"Model ID", "BEATS"},
                   {"fist_graph_position", "2000"},
                   {"graph_width", "1000"},
                   {"graph_hight", "2000"},
                   {"y_min", "-2, cm"},
                   {"y_max", "2, cm"},
                   {"graph_distance", "2200"},
                   {"graph_color", "65535"},
                   {"horizontal_nodes", "1000"},
                   {"WG", "100"},
                   {"WB", "110"},
                   {"beats_number", "2"}});
    w.Run();
    ASSERT_TRUE(w.desktop.boxes.empty()) << w.desktop.boxes[0].prompt;
    const GraphReadout readout(w.window->Record(), w.window->Replay());
    // Two beats of 100 Hz against 110 Hz fill 2 / ((110 - 100) / 2) = 0.4 s, so
    // sample i is at t = 0.4 ms * i. The values, worked out by hand with the
    // exact pi, and their points 475 twips per cm from the baselines:
    // harmonic 1 at 137 (54.8 ms): sin(2 pi 100 Hz t) = sin(0.96 pi) = 0.12533, 1050 - 59.5 = 990;
    // harmonic 2 at 600 (240 ms): sin(2 pi 110 Hz t) = sin(0.8 pi) = 0.58779, 3250 - 279.2 = 2971;
    // the sum at 333 (133.2 ms): 2 cos(pi 10 Hz t) sin(2 pi 105 Hz t) = 0.088488, 5450 - 42.0 = 5408.
    ExpectReadings(readout, kMain,
                   {{"harmonic 1 at 137", 137, 990, "Harmonic 1. 100 Hz. (cm) at sample 137: 0.1253"},
                    {"its first sample", 0, 1050, "Harmonic 1. 100 Hz. (cm) at sample 0: 0"},
                    {"harmonic 2 at 600", 600, 2971, "Harmonic 2. 110 Hz. (cm) at sample 600: 0.5878"},
                    {"the sum at 333", 333, 5408, "Sum of Harmonics 1 and 2. (cm) at sample 333: 0.08849"},
                    {"between graphs 1 and 2", 500, 2100, ""},
                    {"right of the graphs", 1100, 1050, ""},
                    {"below the last", 500, 6500, ""}});
    // Where a harmonic passes through zero, at 100 ms a whole number of
    // periods of 100 Hz and at 0.4 s of both, the reading is zero to within
    // 2e-5: the model counts with pi = 3.1415926, which leaves 9e-6 in the sum
    // at 0.4 s.
    struct Zero {
        const char* what;
        double x, y;
        std::string before;
    };
    for (const Zero& z : {Zero{"harmonic 1 at 250", 250, 1050, "Harmonic 1. 100 Hz. (cm) at sample 250: "},
                          Zero{"the sum's last sample", 1000, 5450,
                               "Sum of Harmonics 1 and 2. (cm) at sample 1000: "}}) {
        SCOPED_TRACE(z.what);
        const std::optional<GraphReading> r = readout.At(kMain, z.x, z.y);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->text.substr(0, z.before.size()), z.before);
        const std::string number = r->text.substr(z.before.size());
        double value = 1;
        const auto read = std::from_chars(number.data(), number.data() + number.size(), value);
        ASSERT_EQ(read.ptr, number.data() + number.size()) << r->text;
        EXPECT_NEAR(value, 0, 2e-5) << r->text;
    }
}

// Three steps of ten days from (R, 0) on a circular orbit drawn 3000 twips
// per R around (6000, 4000).
TEST(GraphReadout, TwoBodiesReadTheBodysStateNearestThePointer) {
    const double G = 6.67e-11, M = 2e30, R = 1.5e11;
    ModelWindow w({{"Model ID", "TWO BODIES IN SPACE"},
                   {"G", Exact(G)},
                   {"Earth_Sun_Distance", Exact(R)},
                   {"MSun", Exact(M)},
                   {"MEarth", "6e24"},
                   {"tau", "864000, s"},
                   {"m", "6e24"},
                   {"x", Exact(R) + ", m"},
                   {"y", "0, m"},
                   {"z", "0, m"},
                   {"Vx", "0"},
                   {"Vy", Exact(std::sqrt(G * M / R))},
                   {"Vz", "0"},
                   {"t_max", "2592000, s"},
                   {"x_center", "6000"},
                   {"y_center", "4000"},
                   {"scale_r", "3000"},
                   {"sun_color", "65535"}});
    w.Run();
    ASSERT_TRUE(w.desktop.boxes.empty()) << w.desktop.boxes[0].prompt;
    const RunRecord& record = w.window->Record();
    ASSERT_TRUE(record.TrailKept());
    const RunRecord::Trail& trail = *record.TrailKept();
    ASSERT_EQ(trail.Points(), 3u);
    const double t2 = trail.At(2, 0), x2 = trail.At(2, 1), y2 = trail.At(2, 2);
    const double u2 = x2 * 3000 / R + 6000, v2 = y2 * 3000 / R + 4000;
    const GraphReadout readout(record, w.window->Replay());
    const std::string lastText = "Body at t = " + GraphReadout::Number(t2) + " s: x = " + GraphReadout::Number(x2) +
                                 " m, y = " + GraphReadout::Number(y2) + " m, z = 0 m";
    ExpectReadings(readout, kMain,
                   {{"on the first position", 9000, 4000, "Body at t = 0 s: x = 1.5E+11 m, y = 0 m, z = 0 m"},
                    {"59 twips off it", 9000, 4059, "Body at t = 0 s: x = 1.5E+11 m, y = 0 m, z = 0 m"},
                    {"61 twips off it", 9000, 3939, ""},
                    {"the last position", u2 + 10, v2 - 10, lastText},
                    {"the centre", 6000, 4000, ""}});
    std::optional<GraphReading> r = readout.First(kMain);
    ASSERT_TRUE(r);
    r = readout.End(*r, true);
    EXPECT_EQ(r->text, lastText);
    EXPECT_DOUBLE_EQ(r->x, u2);
    EXPECT_EQ(readout.Moved(*r, -1)->sample, 1);
}

}  // namespace
}  // namespace vantrel
