/*
 * Turns the kept data of a run into CSV text, one row at a time. The writers pass each finished
 * row to a sink, and the functions that return a string run the same writers with a sink that
 * appends. Column headers are put together from a quantity's symbol and the units the record gives
 * for a named parameter. kQuantities settles both the names of the conductivity quantities and the
 * order in which they are listed.
 */
#include "run/run_tables.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "app/numbers.h"

namespace vantrel {

namespace {

// Without units the name stands alone, so a header never ends in empty brackets: "J" with "A/m^2"
// gives "J (A/m^2)", "J" with "" gives "J".
std::string WithUnits(const std::string& name, const std::string& units) {
    return units.empty() ? name : name + " (" + units + ")";
}

// The graph numbers of the conductivity model, in the order of its tables.
const QuantityName kQuantities[] = {
    {3, "G", "G_min", "conductivity"}, {0, "J", "J_min", "current"},   {1, "Q", "Q_min", "charge"},
    {2, "E", "E_min", "field"},        {4, "P", "P_min", "potential"},
};

}  // namespace

// Called without a format or precision, to_chars picks the shortest form that reads back the same
// and ignores the locale. A double needs at most 24 characters this way, so the buffer cannot
// overflow and the error code needs no test. No terminating zero is written, hence the end
// pointer.
std::string CsvNumber(double v) {
    char buffer[64];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), v);
    return std::string(buffer, result.ptr);
}

std::string CsvRow(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) row += ',';
        const std::string& f = fields[i];
        // Only a field holding a comma, quote or line break is quoted, and its inner quotes are
        // doubled: 5" pipe becomes "5"" pipe".
        if (f.find_first_of(",\"\r\n") == std::string::npos) {
            row += f;
            continue;
        }
        row += '"';
        for (char c : f) {
            if (c == '"') row += '"';
            row += c;
        }
        row += '"';
    }
    row += "\r\n";
    return row;
}

QuantityName QuantityOf(std::int16_t function_number) {
    for (const QuantityName& q : kQuantities)
        if (q.function_number == function_number) return q;
    // A number outside the table still gets usable names: 7 gives the symbol "graph 7" and the
    // word "graph-7", with no parameter to take units from.
    const std::string n = std::to_string(function_number);
    return {function_number, "graph " + n, "", "graph-" + n};
}

std::string GraphColumnName(const RunRecord& record, const RunRecord::Graph& graph) {
    const QuantityName q = QuantityOf(graph.function_number);
    std::string name = WithUnits(q.symbol, record.UnitsOf(q.unitsParameter));
    if (graph.wholeRun) return name;
    name += " at time node " + std::to_string(graph.Z_Index);
    // With a time step of 0 the node number alone identifies the column. Otherwise node 5 with a
    // step of 0.5 adds "(t = 2.5)", with the units of "time_length" inside the brackets if there
    // are any.
    if (record.Dt() != 0) {
        std::string time = GeneralNumber(graph.Z_Index * record.Dt());
        const std::string units = record.UnitsOf("time_length");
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
        // The longest graph sets the number of rows; with no graphs the table is just the header
        // "node".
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
            // A graph shorter than the others leaves its field empty. The comma before it is
            // written all the same, so later columns stay in place.
            if (i < g->values.size())
                row.append(number, std::to_chars(std::begin(number), std::end(number), g->values[i]).ptr);
        }
        row += "\r\n";
        // The sink gets a view of the shared buffer, which the next pass overwrites, so it must
        // use or copy the text before it returns.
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

// The pointers refer to the record's own graphs and are usable only while the record keeps them
// unchanged.
std::vector<const RunRecord::Graph*> GraphsOf(const RunRecord& record, std::int16_t function_number) {
    std::vector<const RunRecord::Graph*> out;
    for (const RunRecord::Graph& g : record.Graphs())
        if (g.function_number == function_number) out.push_back(&g);
    return out;
}

// Works in two passes: it collects the distinct numbers as drawn, then puts those of the table
// first, in table order. Graphs drawn as 2, 7, 3, 2 are collected as 2, 7, 3 and returned as 3, 2,
// 7.
std::vector<std::int16_t> QuantitiesKept(const RunRecord& record) {
    std::vector<std::int16_t> drawn;
    for (const RunRecord::Graph& g : record.Graphs())
        if (std::find(drawn.begin(), drawn.end(), g.function_number) == drawn.end())
            drawn.push_back(g.function_number);
    std::vector<std::int16_t> out;
    for (const QuantityName& q : kQuantities)
        if (std::find(drawn.begin(), drawn.end(), q.function_number) != drawn.end())
            out.push_back(q.function_number);
    for (std::int16_t n : drawn)
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    return out;
}

void WriteBeatsTable(const RunRecord& record, const TableSink& sink) {
    const RunRecord::Beats& b = record.BeatsArrays();
    // The name serves twice, as the text shown and as the parameter whose units are looked up.
    auto frequency = [&](const char* name, double value) {
        std::string text = std::string(name) + " = " + GeneralNumber(value);
        const std::string units = record.UnitsOf(name);
        return units.empty() ? text : text + " " + units;
    };
    const std::string amplitude = record.UnitsOf("y_min");
    sink(CsvRow({"sample", WithUnits("harmonic 1 at " + frequency("WG", b.WG), amplitude),
                 WithUnits("harmonic 2 at " + frequency("WB", b.WB), amplitude), WithUnits("sum", amplitude)}));
    // The shortest of the three arrays limits the rows, so no index runs past an end.
    const std::size_t rows = std::min({b.harmonic1.size(), b.harmonic2.size(), b.sum.size()});
    for (std::size_t i = 0; i < rows; ++i)
        sink(CsvRow(
            {std::to_string(i), CsvNumber(b.harmonic1[i]), CsvNumber(b.harmonic2[i]), CsvNumber(b.sum[i])}));
}

std::string BeatsTable(const RunRecord& record) {
    return Whole([&](const TableSink& sink) { WriteBeatsTable(record, sink); });
}

// Time takes its units from "t_max", while each other column takes them from the parameter of its
// own name. A run without bodies gives the header alone.
void WriteBodiesTable(const RunRecord& record, const TableSink& sink) {
    sink(CsvRow({WithUnits("t", record.UnitsOf("t_max")), WithUnits("x", record.UnitsOf("x")),
                 WithUnits("y", record.UnitsOf("y")), WithUnits("z", record.UnitsOf("z")),
                 WithUnits("Vx", record.UnitsOf("Vx")), WithUnits("Vy", record.UnitsOf("Vy")),
                 WithUnits("Vz", record.UnitsOf("Vz"))}));
    for (const RunRecord::Body& b : record.Bodies())
        sink(CsvRow({CsvNumber(b.t), CsvNumber(b.x), CsvNumber(b.y), CsvNumber(b.z), CsvNumber(b.Vx),
                     CsvNumber(b.Vy), CsvNumber(b.Vz)}));
}

std::string BodiesTable(const RunRecord& record) {
    return Whole([&](const TableSink& sink) { WriteBodiesTable(record, sink); });
}

}  // namespace vantrel
