/*
 * Copies what a run hands over into a record that can be read after the run. BeginRun empties the
 * record and opens it, and graphs, beats arrays and bodies then pass through Admit, which charges
 * their size to the memory budget before they are copied. A refused size or a failed allocation
 * ends in Refuse, which drops those three kinds of data together and blocks more of them until the
 * next BeginRun. The Place methods add drawing positions to what was kept, and the generation
 * counter lets readers notice that it changed.
 */
#include "run/run_record.h"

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
    m_refusal.clear();
    m_stepsBegun = false;
    m_dt = 0;
    m_dx = 0;
    m_trail.reset();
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

// Leaves the time step, grid step, trail, named values and parameters alone: after a refusal in
// mid-run they stay, and BeginRun resets them itself.
void RunRecord::Drop() {
    // Swapped out, so that the memory goes back at once.
    std::vector<Graph>().swap(m_graphs);
    m_beats = Beats{};
    m_hasBeats = false;
    std::deque<Body>().swap(m_bodies);
    m_bytes = 0;
    // The counter goes on from run to run and is not reset, so a result worked out from an earlier
    // run's data does not pass for current.
    ++m_generation;
}

// Recording stays on here; it is the non-empty message that makes Admit turn down whatever
// follows.
void RunRecord::Refuse(std::string message) {
    Drop();
    m_refusal = std::move(message);
}

bool RunRecord::Admit(std::uint64_t bytes) {
    if (!m_recording || Refused()) return false;
    const std::uint64_t limit = m_budget.LeftForKeptData();
    // The first test keeps the unsigned subtraction in the second from wrapping. With a limit of
    // 100 and 70 already held, 40 more are refused because 70 > 60, while 30 more just fit.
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
    // Charged before the copy is made, so a graph over the limit allocates nothing. A graph of
    // 1000 values with a 5-letter title counts 8000 + sizeof(Graph) + 5 bytes.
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
        // Depends on call order: graphs kept before BeginTimeSteps belong to the whole run, later
        // ones to their own Z_Index.
        g.wholeRun = !m_stepsBegun;
        m_graphs.push_back(std::move(g));
        return true;
    } catch (const std::bad_alloc&) {
        Refuse(Refusal(kNoMemory));
    }
    return false;
}

void RunRecord::PlaceLastGraph(std::optional<GraphScale> onMain, std::optional<GraphScale> onEnlarged,
                               std::optional<GraphScale> onSlide) {
    // KeepGraph returns false only when not recording or refused, and both are turned away here,
    // so the places of an unkept graph cannot land on the one before it.
    if (!m_recording || Refused() || m_graphs.empty()) return;
    Graph& g = m_graphs.back();
    g.onMain = onMain;
    g.onEnlarged = onEnlarged;
    g.onSlide = onSlide;
    ++m_generation;
}

void RunRecord::PlaceBeats(const std::array<std::optional<GraphScale>, 3>& places,
                           const std::array<std::string, 3>& legends, Color color) {
    if (!m_recording || !m_hasBeats) return;
    m_beats.places = places;
    m_beats.legends = legends;
    m_beats.color = color;
    ++m_generation;
}

void RunRecord::PlaceTrail(const Trail& trail) {
    if (!m_recording) return;
    m_trail = trail;
    ++m_generation;
}

void RunRecord::SetGridStep(double dx) {
    if (m_recording) m_dx = dx;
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

void RunRecord::BeginTimeSteps(double dt) {
    if (!m_recording) return;
    m_stepsBegun = true;
    m_dt = dt;
}

void RunRecord::KeepBeats(const std::vector<double>& harmonic1, const std::vector<double>& harmonic2,
                          const std::vector<double>& sum, double WG, double WB) {
    // The three arrays are admitted as one sum, so they are kept together or not at all.
    if (!Admit(BytesOf(harmonic1) + BytesOf(harmonic2) + BytesOf(sum))) return;
    try {
        m_beats.harmonic1 = harmonic1;
        m_beats.harmonic2 = harmonic2;
        m_beats.sum = sum;
        m_beats.WG = WG;
        m_beats.WB = WB;
        m_hasBeats = true;
        ++m_generation;
    } catch (const std::bad_alloc&) {
        Refuse(Refusal(kNoMemory));
    }
}

void RunRecord::KeepBody(const Body& body) {
    if (!Admit(sizeof(Body))) return;
    try {
        m_bodies.push_back(body);
        ++m_generation;
    } catch (const std::bad_alloc&) {
        Refuse(Refusal(kNoMemory));
    }
}

// Whole-run graphs are skipped: with one of those at 9 and step graphs at 3 and 7, the result is
// 7.
std::int32_t RunRecord::LastTimeNode() const {
    std::int32_t last = -1;
    for (const Graph& g : m_graphs)
        if (!g.wholeRun) last = std::max(last, g.Z_Index);
    return last;
}

std::optional<std::string> RunRecord::ValueOf(const std::string& name) const {
    // Searched from the end, so that of two entries with the same name the later one wins.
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
