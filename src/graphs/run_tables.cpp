/*
 * Turns a run's kept data into CSV text. Each Write function sends a header row and then one row
 * at a time to a sink, and its counterpart without Write collects the same pieces in one string.
 * GraphsOf and QuantitiesKept choose the graphs and their order for the caller. Graphs are passed
 * as pointers into the record, so the record must keep its graphs unchanged while they are in use.
 */
#include "graphs/run_tables.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "app/numbers.h"

namespace vantrel {

namespace {

std::string WithUnits(const std::string& name, const std::string& units) {
    return units.empty() ? name : name + " (" + units + ")";
}

}  // namespace

std::string CsvNumber(double v) {
    char buffer[64];
    // Ignores the locale. A double takes at most 24 characters here, as -2.2250738585072014e-308
    // does, so the buffer cannot run out.
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), v);
    return std::string(buffer, result.ptr);
}

std::string CsvRow(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) row += ',';
        const std::string& f = fields[i];
        if (f.find_first_of(",\"\r\n") == std::string::npos) {
            row += f;
            continue;
        }
        row += '"';
        for (char c : f) {
            // A quote inside is doubled, so the field a"b is written as "a""b".
            if (c == '"') row += '"';
            row += c;
        }
        row += '"';
    }
    row += "\r\n";
    return row;
}

std::string GraphColumnName(const RunRecord& record, const RunRecord::Graph& graph) {
    const RunRecord::Quantity q = record.QuantityOf(graph.function_number);
    std::string name = WithUnits(q.symbol, q.units);
    if (graph.wholeRun) return name;
    name += " at time node " + std::to_string(graph.Z_Index);
    if (record.Dt() != 0) {
        std::string time = GeneralNumber(graph.Z_Index * record.Dt());
        const std::string& units = record.TimeUnits();
        if (!units.empty()) time += " " + units;
        name += " (t = " + time + ")";
    }
    return name;
}

void WriteGraphTable(const RunRecord& record, const std::vector<const RunRecord::Graph*>& graphs,
                     const TableSink& sink) {
    std::vector<std::string> fields{"node"};
    std::size_t rows = 0;
    for (const RunRecord::Graph* g : graphs) {
        fields.push_back(GraphColumnName(record, *g));
        rows = std::max(rows, g->values.size());
    }
    sink(CsvRow(fields));
    // The rows are made in one buffer kept from row to row: a table of
    // millions of rows allocates nothing after its first (numbers need no
    // quotes).
    std::string row;
    char number[64];
    for (std::size_t i = 0; i < rows; ++i) {
        row.clear();
        row.append(number, std::to_chars(std::begin(number), std::end(number), i).ptr);
        for (const RunRecord::Graph* g : graphs) {
            row += ',';
            // A graph shorter than the longest leaves an empty field after its comma, so that
            // later columns stay in place: with graphs of 3 and 2 values, the row of node 2 ends
            // in a comma.
            if (i < g->values.size())
                row.append(number, std::to_chars(std::begin(number), std::end(number), g->values[i]).ptr);
        }
        row += "\r\n";
        // The sink must use or copy the text before it returns, as the next row overwrites this
        // buffer.
        sink(row);
    }
}

namespace {
std::string Whole(const std::function<void(const TableSink&)>& write) {
    std::string text;
    write([&](std::string_view piece) { text.append(piece); });
    return text;
}
}  // namespace

std::string GraphTable(const RunRecord& record, const std::vector<const RunRecord::Graph*>& graphs) {
    return Whole([&](const TableSink& sink) { WriteGraphTable(record, graphs, sink); });
}

// The pointers lead into the record's own vector: another KeepGraph may move its elements and a
// new run empties it, so they must not be held across either.
std::vector<const RunRecord::Graph*> GraphsOf(const RunRecord& record, std::int16_t function_number) {
    std::vector<const RunRecord::Graph*> out;
    for (const RunRecord::Graph& g : record.Graphs())
        if (g.function_number == function_number) out.push_back(&g);
    return out;
}

// Collects the numbers as drawn, then takes the named ones found among them and appends the rest.
// With graphs drawn as 7, 3, 5 and names given as 5, 9, 7 the result is 5, 7, 3; 9 has no graph
// and is left out.
std::vector<std::int16_t> QuantitiesKept(const RunRecord& record) {
    std::vector<std::int16_t> drawn;
    for (const RunRecord::Graph& g : record.Graphs())
        if (std::find(drawn.begin(), drawn.end(), g.function_number) == drawn.end())
            drawn.push_back(g.function_number);
    std::vector<std::int16_t> out;
    for (const std::int16_t n : record.QuantityOrder())
        if (std::find(drawn.begin(), drawn.end(), n) != drawn.end()) out.push_back(n);
    for (std::int16_t n : drawn)
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    return out;
}

void WriteSeriesTable(const RunRecord& record, const TableSink& sink) {
    const std::vector<RunRecord::Series>& series = record.SeriesKept();
    std::vector<std::string> heads{record.SampleName()};
    std::size_t rows = series.empty() ? 0 : series.front().values.size();
    for (const RunRecord::Series& one : series) {
        heads.push_back(WithUnits(one.heading, one.units));
        // Rows stop at the shortest series, unlike in a graph table, so that values[i] exists for
        // every series.
        rows = std::min(rows, one.values.size());
    }
    sink(CsvRow(heads));
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < rows; ++i) {
        fields.assign(1, std::to_string(i));
        for (const RunRecord::Series& one : series) fields.push_back(CsvNumber(one.values[i]));
        sink(CsvRow(fields));
    }
}

std::string SeriesTable(const RunRecord& record) {
    return Whole([&](const TableSink& sink) { WriteSeriesTable(record, sink); });
}

void WriteTrailTable(const RunRecord& record, const TableSink& sink) {
    // Without a trail nothing is written, not even a header.
    if (!record.TrailKept()) return;
    const RunRecord::Trail& trail = *record.TrailKept();
    std::vector<std::string> fields;
    // A column beyond the end of the units list gets its name alone.
    for (std::size_t c = 0; c < trail.columns.size(); ++c)
        fields.push_back(WithUnits(trail.columns[c], c < trail.units.size() ? trail.units[c] : std::string()));
    sink(CsvRow(fields));
    for (std::size_t p = 0; p < trail.Points(); ++p) {
        fields.clear();
        for (std::size_t c = 0; c < trail.columns.size(); ++c) fields.push_back(CsvNumber(trail.At(p, c)));
        sink(CsvRow(fields));
    }
}

std::string TrailTable(const RunRecord& record) {
    return Whole([&](const TableSink& sink) { WriteTrailTable(record, sink); });
}

}  // namespace vantrel
