#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "graphs/run_record.h"

namespace vantrel {

// The kept data of a run as CSV tables for a spreadsheet: "," between
// fields, "." as decimal point whatever the locale, CR LF after each row,
// one header row naming the columns with the parameters' names and units
// from the run's article, and every number with as many significant digits
// (at most 17) as it takes to read back the same double.

// Where a table is written a row at a time, so that no table is ever held
// whole: a file through a bounded buffer, or a count of its bytes.
using TableSink = std::function<void(std::string_view)>;

// The shortest text that reads back as exactly v.
std::string CsvNumber(double v);
// One row: fields joined by ",", quoted where they hold "," or quotes or line
// breaks, ended by CR LF.
std::string CsvRow(const std::vector<std::string>& fields);

// The header of a graph's column: "J (A/m^2) at time node 5 (t = 2.5 s)", or
// "G (S/m)" for a graph of the whole run.
std::string GraphColumnName(const RunRecord& record, const RunRecord::Graph& graph);

// Grid nodes down, one column per graph: the node index first, then the
// values of each graph in the order given.
std::string GraphTable(const RunRecord& record, const std::vector<const RunRecord::Graph*>& graphs);
void WriteGraphTable(const RunRecord& record, const std::vector<const RunRecord::Graph*>& graphs,
                     const TableSink& sink);

// The graphs of one quantity in the order they were drawn.
std::vector<const RunRecord::Graph*> GraphsOf(const RunRecord& record, std::int16_t function_number);
// The graph numbers kept, each once: those the model named, in its order,
// then any other in the order drawn.
std::vector<std::int16_t> QuantitiesKept(const RunRecord& record);

// The samples down: their index, then one column a series.
std::string SeriesTable(const RunRecord& record);
void WriteSeriesTable(const RunRecord& record, const TableSink& sink);
// One row a point of the trail, one column a value of it.
std::string TrailTable(const RunRecord& record);
void WriteTrailTable(const RunRecord& record, const TableSink& sink);

}  // namespace vantrel
