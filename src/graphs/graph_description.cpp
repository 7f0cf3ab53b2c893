/*
 * Words the kept data of the last run as sentences and titles. The record's graphs are first
 * folded into one entry per graph number; each public function does this scan afresh, so nothing
 * is cached between calls. Entries, series and the trail are then worded by their own helpers and
 * joined in that order. The text for one tab comes from the same helper as the full description,
 * so the two agree.
 */
#include "graphs/graph_description.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "app/numbers.h"
#include "graphs/graph_readout.h"
#include "graphs/run_record.h"

namespace vantrel {

namespace {

// One graph number of the layout, over all the time nodes it was drawn at.
struct GraphQuantity {
    std::int16_t number = 0;
    std::string title;
    // A set, so that a node drawn twice counts once and its two ends are the first and last node.
    std::set<std::int32_t> nodes;
    std::int32_t gridNodes = 0;
};

// The linear search keeps the quantities in the order first drawn; a map keyed by number would
// sort them.
std::vector<GraphQuantity> GraphQuantities(const RunRecord& record) {
    std::vector<GraphQuantity> out;
    for (const RunRecord::Graph& g : record.Graphs()) {
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const GraphQuantity& q) { return q.number == g.function_number; });
        if (it == out.end()) {
            out.push_back({g.function_number, {}, {}, 0});
            // The push may have moved the elements, so the iterator is taken anew.
            it = out.end() - 1;
        }
        // The title of the graph drawn last, as its tab shows it.
        if (!g.title.empty()) it->title = g.title;
        // Graphs of 20 and then 15 grid nodes leave 20 here.
        it->gridNodes = std::max(it->gridNodes, g.X_Index_Max);
        // A whole-run graph adds no node, and an empty set is what GraphSentence words as "drawn
        // once".
        if (!g.wholeRun) it->nodes.insert(g.Z_Index);
    }
    return out;
}

bool Named(const RunRecord& record, std::int16_t number) {
    const std::vector<std::int16_t>& order = record.QuantityOrder();
    return std::find(order.begin(), order.end(), number) != order.end();
}

// A legend spaced out for the picture ("Harmonic 1.    440 Hz.") is read
// with single spaces.
std::string Spoken(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool space = c == ' ' || c == '\t';
        // Drops leading blanks and all but the first of a row of them; a tab counts as a space.
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string WithUnits(const std::string& text, const std::string& units) {
    return units.empty() ? text : text + " " + units;
}

// "(Q, charge, in C/m3)": what the model named the quantity; empty when it
// named nothing of it.
std::string Aside(const std::vector<std::string>& names, const std::string& units) {
    std::string text;
    // Empty names leave no stray comma: {"", "charge"} with "V" gives " (charge, in V)". The
    // leading space is part of the result, so callers append it directly.
    for (const std::string& n : names)
        if (!n.empty()) text += (text.empty() ? "" : ", ") + n;
    if (!units.empty()) text += (text.empty() ? "in " : ", in ") + units;
    return text.empty() ? text : " (" + text + ")";
}

std::string TitleOf(const RunRecord& record, const GraphQuantity& q) {
    return q.title.empty() ? record.QuantityOf(q.number).symbol : q.title;
}

std::string GraphSentence(const RunRecord& record, const GraphQuantity& q) {
    std::string text = TitleOf(record, q);
    if (Named(record, q.number)) {
        const RunRecord::Quantity named = record.QuantityOf(q.number);
        text += Aside({named.symbol, named.word}, named.units);
    }
    text += ": ";
    if (q.nodes.empty()) {
        text += "drawn once for the whole run";
    } else {
        const std::size_t count = q.nodes.size();
        // A node's time is its number times Dt: with 0.5, nodes 0 to 4 read "from 0 to 2". The
        // units follow the last time only.
        text += std::to_string(count) + (count == 1 ? " time node" : " time nodes") + ", from " +
                GeneralNumber(*q.nodes.begin() * record.Dt()) + " to " +
                WithUnits(GeneralNumber(*q.nodes.rbegin() * record.Dt()), record.TimeUnits());
    }
    if (q.gridNodes > 0)
        text += ", over " + std::to_string(q.gridNodes) + (q.gridNodes == 1 ? " grid node" : " grid nodes");
    return text;
}

std::string SeriesTitle(const RunRecord::Series& s) {
    const std::string legend = Spoken(s.legend);
    return legend.empty() ? s.heading : legend;
}

std::string SeriesSentence(const RunRecord::Series& s) {
    std::string text = SeriesTitle(s);
    // The heading goes into the aside only when the legend serves as the title; otherwise it is
    // the title already and would be told twice.
    text += Aside({Spoken(s.legend).empty() ? std::string() : s.heading}, s.units) + ": ";
    const std::size_t count = s.values.size();
    text += std::to_string(count) + (count == 1 ? " sample" : " samples");
    // Infinities and NaNs count as samples but stay out of the range, since a NaN would break the
    // ordering that minmax_element relies on.
    std::vector<double> finite;
    for (double v : s.values)
        if (std::isfinite(v)) finite.push_back(v);
    if (!finite.empty()) {
        const auto [low, high] = std::minmax_element(finite.begin(), finite.end());
        text += ", from " + GraphReadout::Number(*low) + " to " + GraphReadout::Number(*high);
    }
    return text;
}

std::string TrailSentence(const RunRecord::Trail& t) {
    const std::size_t points = t.Points();
    std::string text = (t.title.empty() ? std::string("trail") : t.title) + ": a trail of " +
                       std::to_string(points) + (points == 1 ? " point" : " points");
    // A shownColumns of 0 means all columns, and one too large is capped: of 4 columns, 0 gives 4,
    // 3 gives 3 and 9 gives 4.
    const std::size_t shown = std::min(t.shownColumns ? t.shownColumns : t.columns.size(), t.columns.size());
    // The ranges below start from point 0, so a trail without points must end here.
    if (points == 0) return text;
    for (std::size_t c = 0; c < shown; ++c) {
        double low = t.At(0, c), high = low;
        for (std::size_t p = 1; p < points; ++p) {
            low = std::min(low, t.At(p, c));
            high = std::max(high, t.At(p, c));
        }
        // The units may be fewer than the columns; a column beyond them is told without any.
        const std::string units = c < t.units.size() ? t.units[c] : std::string();
        text += ", " + t.columns[c] + " from " + GraphReadout::Number(low) + " to " +
                WithUnits(GraphReadout::Number(high), units);
    }
    return text;
}

// An empty part adds no separator either, so a trail without a title leaves no dangling ", " in
// GraphTitles.
void Join(std::string& text, const std::string& part, const char* separator) {
    if (part.empty()) return;
    if (!text.empty()) text += separator;
    text += part;
}

}  // namespace

std::string GraphsDescription(const RunRecord& record) {
    std::string text;
    for (const GraphQuantity& q : GraphQuantities(record)) Join(text, GraphSentence(record, q), "; ");
    for (const RunRecord::Series& s : record.SeriesKept()) Join(text, SeriesSentence(s), "; ");
    if (record.TrailKept()) Join(text, TrailSentence(*record.TrailKept()), "; ");
    return text;
}

std::string GraphTitles(const RunRecord& record) {
    std::string text;
    for (const GraphQuantity& q : GraphQuantities(record)) Join(text, TitleOf(record, q), ", ");
    for (const RunRecord::Series& s : record.SeriesKept()) Join(text, SeriesTitle(s), ", ");
    if (record.TrailKept()) Join(text, record.TrailKept()->title, ", ");
    return text;
}

// A matching graph's sentence comes back without the caption; only the two fallback texts begin
// with it.
std::string EnlargedTabName(const RunRecord& record, int tab, const std::string& caption) {
    for (const GraphQuantity& q : GraphQuantities(record))
        if (q.number == tab) return GraphSentence(record, q);
    if (!record.HasData()) return caption + ": no graph drawn here yet";
    return caption + ": the last run drew no graph here; it drew " + GraphTitles(record);
}

}  // namespace vantrel
