// What a screen reader is told the last run's graphs show.
#include <gtest/gtest.h>

#include "params/parameter_table.h"
#include "graphs/graph_description.h"
#include "graphs/run_record.h"

namespace vantrel {
namespace {

TEST(GraphDescription, EachQuantityWithItsTimeNodesAndTheirTimes) {
    ParameterTable table;
    RunRecord record;
    EXPECT_EQ(GraphsDescription(record), "");
    EXPECT_EQ(GraphTitles(record), "");

    record.BeginRun(table, "problem");
    record.KeepGraph(3, {1, 2}, 0, 4, 0, 0, 0, 10, 1, "Conductivity G (S/m)");
    record.BeginTimeSteps(2.4E-07);
    for (int node = 0; node < 100; ++node) {
        record.KeepGraph(1, {5, 6}, 0, 4, 0, node, node, 99, 1, "Charge Q (C/m3)");
        if (node % 50 == 0) record.KeepGraph(0, {3, 4}, 0, 4, 0, node, node, 99, 1, "Current J (A/m2)");
    }
    record.KeepGraph(9, {7}, 0, 1, 0, 4, 4, 99, 1, "");
    EXPECT_EQ(GraphsDescription(record),
              "Conductivity G (S/m): drawn once for the whole run; "
              "Charge Q (C/m3): 100 time nodes, from 0 to 2.376E-05; "
              "Current J (A/m2): 2 time nodes, from 0 to 1.2E-05; "
              "graph: 1 time node, from 9.6E-07 to 9.6E-07");
    EXPECT_EQ(GraphTitles(record), "Conductivity G (S/m), Charge Q (C/m3), Current J (A/m2)");
}

}  // namespace
}  // namespace vantrel
