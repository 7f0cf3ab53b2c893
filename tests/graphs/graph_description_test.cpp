// What a screen reader is told the last run's graphs show: the graphs over
// the grid with the quantities the model named, the series and the trail,
// and what each enlarged tab holds.
#include <gtest/gtest.h>

#include "params/parameter_table.h"
#include "graphs/graph_description.h"
#include "graphs/run_record.h"

namespace vantrel {
namespace {

// Graphs are listed in the order the run first kept them (3, 1, 0, 9), not by number. A quantity
// that was never named, such as 0, gets its title with no bracket after it, and a named one
// without units, such as 1, leaves out the "in" part.
TEST(GraphDescription, EachQuantityWithItsTimeNodesAndTheirTimes) {
    ParameterTable table;
    RunRecord record;
    EXPECT_EQ(GraphsDescription(record), "");
    EXPECT_EQ(GraphTitles(record), "");
    EXPECT_EQ(EnlargedTabName(record, 0, "Tab 0"), "Tab 0: no graph drawn here yet");

    record.BeginRun(table, "problem");
    record.NameQuantity(3, {"G", "S/m", "conductivity"});
    record.NameQuantity(1, {"Q", "", "charge"});
    // Kept before BeginTimeSteps, so it counts as drawn once for the whole run and has no times.
    // The 21 grid nodes come from the argument before the title, not from the two values given.
    record.KeepGraph(3, {1, 2}, 0, 4, 0, 0, 0, 10, 21, "Conductivity G (S/m)");
    record.BeginTimeSteps(2.4E-07, "s");
    // Times are the node number times the step: node 99 gives 99 * 2.4E-07 = 2.376E-05 s. Graph 0
    // is kept at nodes 0 and 50 only, so it ends at 50 * 2.4E-07 = 1.2E-05 s.
    for (int node = 0; node < 100; ++node) {
        record.KeepGraph(1, {5, 6}, 0, 4, 0, node, node, 99, 21, "Charge Q (C/m3)");
        if (node % 50 == 0) record.KeepGraph(0, {3, 4}, 0, 4, 0, node, node, 99, 21, "Current J (A/m2)");
    }
    // With neither a title nor a name, the graph falls back to its number, and the single time
    // node and grid node check the singular wording.
    record.KeepGraph(9, {7}, 0, 1, 0, 4, 4, 99, 1, "");
    EXPECT_EQ(GraphsDescription(record),
              "Conductivity G (S/m) (G, conductivity, in S/m): drawn once for the whole run, over 21 grid nodes; "
              "Charge Q (C/m3) (Q, charge): 100 time nodes, from 0 to 2.376E-05 s, over 21 grid nodes; "
              "Current J (A/m2): 2 time nodes, from 0 to 1.2E-05 s, over 21 grid nodes; "
              "graph 9: 1 time node, from 9.6E-07 to 9.6E-07 s, over 1 grid node");
    EXPECT_EQ(GraphTitles(record), "Conductivity G (S/m), Charge Q (C/m3), Current J (A/m2), graph 9");

    // A tab is named by the graph it shows; one the run drew nothing on says so.
    const struct {
        // The tab number is matched with the graph number: graphs 0 and 1 were kept, 4 was not, so
        // tab 4 keeps its caption and lists what was drawn instead.
        int tab;
        const char* caption;
        const char* name;
    } tabs[] = {
        {1, "Charge Q (C/m3)", "Charge Q (C/m3) (Q, charge): 100 time nodes, from 0 to 2.376E-05 s, over 21 grid nodes"},
        {0, "Current J (A/m2)", "Current J (A/m2): 2 time nodes, from 0 to 1.2E-05 s, over 21 grid nodes"},
        {4, "Tab 4",
         "Tab 4: the last run drew no graph here; it drew Conductivity G (S/m), Charge Q (C/m3), "
         "Current J (A/m2), graph 9"},
    };
    for (const auto& t : tabs) EXPECT_EQ(EnlargedTabName(record, t.tab, t.caption), t.name) << t.tab;
}

TEST(GraphDescription, SeriesAndTrailSayWhatTheyHold) {
    ParameterTable table;
    RunRecord record;
    record.BeginRun(table, "problem");
    std::vector<RunRecord::Series> series(2);
    series[0].heading = "harmonic 1 at WG = 440 Hz";
    series[0].units = "V";
    series[0].values = {0, 0.5, -1};
    series[1].heading = "sum";
    series[1].values = {2};
    record.KeepSeries(std::move(series), "sample");
    // Only series 0 is placed, so its caption, with the run of spaces closed up, becomes its
    // title. Series 1 falls back to its heading.
    record.PlaceSeries(0, std::nullopt, "Harmonic 1.    440 Hz.", 0);

    RunRecord::Trail trail;
    trail.title = "Body";
    trail.columns = {"t", "x", "y", "Vx"};
    trail.units = {"s", "m", "", "m/s"};
    // Three of the four columns are shown, so the Vx values must not appear in the description.
    // The column without units prints its range bare.
    trail.shownColumns = 3;
    record.BeginTrail(trail);
    record.KeepPoint({0, 1, -2, 9});
    record.KeepPoint({0.5, -3, 4, 9});

    // Ranges run from the least to the greatest value, not from first to last: x goes from 1 to -3
    // and reads "from -3 to 1 m".
    EXPECT_EQ(GraphsDescription(record),
              "Harmonic 1. 440 Hz. (harmonic 1 at WG = 440 Hz, in V): 3 samples, from -1 to 0.5; "
              "sum: 1 sample, from 2 to 2; "
              "Body: a trail of 2 points, t from 0 to 0.5 s, x from -3 to 1 m, y from -2 to 4");
    EXPECT_EQ(GraphTitles(record), "Harmonic 1. 440 Hz., sum, Body");
    EXPECT_EQ(EnlargedTabName(record, 2, "Tab 2"),
              "Tab 2: the last run drew no graph here; it drew Harmonic 1. 440 Hz., sum, Body");
}

}  // namespace
}  // namespace vantrel
