#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "run/run_record.h"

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

// A quantity of the conductivity model: the graph number it is drawn with,
// its symbol, the parameter whose units are its units, and the word that
// names its table.
struct QuantityName {
    std::int16_t function_number;
    std::string symbol;
    std::string unitsParameter;
    std::string word;
};
// The name of the quantity drawn with this graph number.
QuantityName QuantityOf(std::int16_t function_number);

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
// The graph numbers kept, each once: the conductivity first, then current,
// charge, field and potential, then any other in the order drawn.
std::vector<std::int16_t> QuantitiesKept(const RunRecord& record);

// The samples down; their index, the two harmonics and their sum.
std::string BeatsTable(const RunRecord& record);
void WriteBeatsTable(const RunRecord& record, const TableSink& sink);
// One row per drawn step: t, x, y, z, Vx, Vy, Vz.
std::string BodiesTable(const RunRecord& record);
void WriteBodiesTable(const RunRecord& record, const TableSink& sink);

}  // namespace vantrel
