/*
 * Holds one run's graphs, series and trail, charging their values against a memory budget before
 * they are stored. BeginRun opens the record, and Admit is the gate the bulk data pass: when the
 * budget or an allocation fails, those data are dropped and a refusal text is set, which turns
 * later ones away until the next BeginRun. Places on the surfaces are added by separate calls,
 * after the data themselves. Changes to the drawn data raise a generation counter, by which
 * readers can tell that derived results are stale.
 */
#include "graphs/run_record.h"

#include <algorithm>
#include <new>

#include "app/char_constants.h"
#include "params/parameter_table.h"

namespace vantrel {

namespace {
std::uint64_t BytesOf(const std::vector<double>& v) {
    return static_cast<std::uint64_t>(v.size()) * sizeof(double);
}

std::string Refusal(const char* why) {
    return "The data of this run are not kept: " + std::string(why) + std::string(kCrLf) +
           "The run and its graphs are not affected.";
}
const char* const kOverLimit = "they would take more memory than this run may use.";
const char* const kNoMemory = "there is not enough memory for them.";
}  // namespace

void RunRecord::BeginRun(const ParameterTable& parameters, std::string problemFolderName) {
    // Measured while the last run's data are still held, so that they are
    // counted once: as memory of ours, not as memory available.
    m_budget.Renew(m_bytes);
    Drop();
    // Refused() reads an empty text as no refusal, so clearing it lets Admit accept data again.
    m_refusal.clear();
    m_stepsBegun = false;
    m_dt = 0;
    m_dx = 0;
    m_timeUnits.clear();
    m_gridUnits.clear();
    m_quantities.clear();
    m_quantityOrder.clear();
    m_values.clear();
    m_problem = std::move(problemFolderName);
    TakeParameters(parameters);
    m_recording = true;
}

void RunRecord::TakeParameters(const ParameterTable& parameters) {
    m_parameters.clear();
    for (int k = 1; k <= parameters.Count(); ++k)
        m_parameters.push_back({parameters.Name(k), parameters.Units(k), parameters.Value(k)});
}

// Lets go of the bulk data only; the refusal text, parameters, named quantities, kept values and
// m_recording stay, so a refused run still answers for those.
void RunRecord::Drop() {
    // Swapped out, so that the memory goes back at once.
    std::vector<Graph>().swap(m_graphs);
    std::vector<Series>().swap(m_series);
    m_sampleName.clear();
    m_trail.reset();
    m_bytes = 0;
    ++m_generation;
}

void RunRecord::Refuse(std::string message) {
    Drop();
    m_refusal = std::move(message);
}

bool RunRecord::Admit(std::uint64_t bytes) {
    if (!m_recording || Refused()) return false;
    const std::uint64_t limit = m_budget.LeftForKeptData();
    // Compared by subtraction, so that the sum cannot wrap around; the first test keeps limit -
    // bytes from going below zero. With a limit of 1000 and 700 held, 300 more are admitted (700 >
    // 700 is false) and 301 are refused (700 > 699).
    if (bytes > limit || m_bytes > limit - bytes) {
        Refuse(Refusal(kOverLimit));
        return false;
    }
    m_bytes += bytes;
    return true;
}

bool RunRecord::KeepGraph(std::int16_t function_number, const std::vector<double>& values, double min,
                          double max, std::int32_t color, std::int32_t Z_Index, std::int32_t Z_Index_of_Snap,
                          std::int32_t Z_Index_max, std::int32_t X_Index_Max, const std::string& title) {
    // The size is charged before the copy is made. Should the copy then fail, Refuse drops all
    // graphs and sets m_bytes back to 0, so the charge does not linger.
    if (!Admit(BytesOf(values) + sizeof(Graph) + title.size())) return false;
    ++m_generation;
    try {
        Graph g;
        g.function_number = function_number;
        g.values = values;
        g.min = min;
        g.max = max;
        g.color = color;
        g.Z_Index = Z_Index;
        g.Z_Index_of_Snap = Z_Index_of_Snap;
        g.Z_Index_max = Z_Index_max;
        g.X_Index_Max = X_Index_Max;
        g.title = title;
        // True until BeginTimeSteps is called, so the order of the calls decides which graphs
        // belong to every node.
        g.wholeRun = !m_stepsBegun;
        m_graphs.push_back(std::move(g));
        return true;
    } catch (const std::bad_alloc&) {
        Refuse(Refusal(kNoMemory));
    }
    return false;
}

// Must follow the KeepGraph it belongs to, as it writes to the last graph. After a KeepGraph that
// returned false it does nothing, so the place does not land on an earlier graph.
void RunRecord::PlaceLastGraph(std::optional<GraphScale> onMain, std::optional<GraphScale> onEnlarged,
                               std::optional<GraphScale> onSlide) {
    if (!m_recording || Refused() || m_graphs.empty()) return;
    Graph& g = m_graphs.back();
    g.onMain = onMain;
    g.onEnlarged = onEnlarged;
    g.onSlide = onSlide;
    ++m_generation;
}

void RunRecord::SetGridStep(double dx, std::string units) {
    if (!m_recording) return;
    m_dx = dx;
    m_gridUnits = std::move(units);
}

// Naming a number again replaces its quantity but keeps its first position in the order.
void RunRecord::NameQuantity(std::int16_t function_number, Quantity quantity) {
    if (!m_recording) return;
    for (auto& [number, named] : m_quantities)
        if (number == function_number) {
            named = std::move(quantity);
            return;
        }
    m_quantities.emplace_back(function_number, std::move(quantity));
    m_quantityOrder.push_back(function_number);
}

RunRecord::Quantity RunRecord::QuantityOf(std::int16_t function_number) const {
    for (const auto& [number, named] : m_quantities)
        if (number == function_number) return named;
    const std::string n = std::to_string(function_number);
    return {"graph " + n, "", "graph-" + n};
}

void RunRecord::KeepValue(const std::string& name, double value) {
    if (!m_recording) return;
    for (auto& [kept, held] : m_values)
        if (kept == name) {
            held = value;
            return;
        }
    m_values.emplace_back(name, value);
    ++m_generation;
}

std::optional<double> RunRecord::KeptValue(const std::string& name) const {
    for (const auto& [kept, value] : m_values)
        if (kept == name) return value;
    return std::nullopt;
}

void RunRecord::BeginTimeSteps(double dt, std::string timeUnits) {
    if (!m_recording) return;
    m_stepsBegun = true;
    m_dt = dt;
    m_timeUnits = std::move(timeUnits);
}

void RunRecord::KeepSeries(std::vector<Series> series, std::string sampleName) {
    std::uint64_t bytes = 0;
    for (const Series& one : series) bytes += BytesOf(one.values);
    if (!Admit(bytes)) return;
    try {
        m_series = std::move(series);
        m_sampleName = std::move(sampleName);
        ++m_generation;
    } catch (const std::bad_alloc&) {
        Refuse(Refusal(kNoMemory));
    }
}

// Needs no test for a refusal: Drop empties m_series, so every index is then out of range.
void RunRecord::PlaceSeries(std::size_t index, std::optional<GraphScale> place, std::string legend, Color color) {
    if (!m_recording || index >= m_series.size()) return;
    Series& one = m_series[index];
    one.place = place;
    one.legend = std::move(legend);
    one.color = color;
    ++m_generation;
}

void RunRecord::BeginTrail(Trail trail) {
    if (!m_recording || Refused()) return;
    // Points come in through KeepPoint alone, where each is charged to the budget.
    trail.values.clear();
    m_trail = std::move(trail);
    ++m_generation;
}

void RunRecord::PlaceTrail(double x_center, double y_center, double k) {
    if (!m_recording || !m_trail) return;
    m_trail->placed = true;
    m_trail->x_center = x_center;
    m_trail->y_center = y_center;
    m_trail->k = k;
    ++m_generation;
}

void RunRecord::KeepPoint(const std::vector<double>& values) {
    // A point of another width would shift all later ones, since Trail::At finds a value at point
    // * columns + column.
    if (!m_trail || values.size() != m_trail->columns.size()) return;
    // A refusal here resets m_trail, so it must not be touched after a false.
    if (!Admit(BytesOf(values))) return;
    try {
        m_trail->values.insert(m_trail->values.end(), values.begin(), values.end());
        ++m_generation;
    } catch (const std::bad_alloc&) {
        Refuse(Refusal(kNoMemory));
    }
}

std::int32_t RunRecord::LastTimeNode() const {
    std::int32_t last = -1;
    for (const Graph& g : m_graphs)
        if (!g.wholeRun) last = std::max(last, g.Z_Index);
    return last;
}

std::optional<std::string> RunRecord::ValueOf(const std::string& name) const {
    // Searched from the end, so that the last of several entries of one name wins.
    for (auto it = m_parameters.rbegin(); it != m_parameters.rend(); ++it)
        if (it->name == name) return it->value;
    return std::nullopt;
}

std::string RunRecord::UnitsOf(const std::string& name) const {
    for (auto it = m_parameters.rbegin(); it != m_parameters.rend(); ++it)
        if (it->name == name) return it->units;
    return {};
}

}  // namespace vantrel
