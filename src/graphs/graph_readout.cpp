/*
 * Turns a point on a graph surface, or a step away from an earlier reading, into one kept sample
 * with its position and a line of text. At looks the point up, trying the trail before the curves,
 * while Moved, End and OtherGraph find the curve of an earlier reading again and fall back to
 * First when it is gone. Read and ReadPoint then build the result. The lookup grids are caches
 * filled inside const methods and renewed when the record's Generation() changes, so any change to
 * the kept graphs or trail has to change that number too. Curves point into the record and must
 * not be held across such a change.
 */
#include "graphs/graph_readout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "platform/app_error.h"
#include "graphs/run_record.h"
#include "graphs/run_tables.h"
#include "graphs/slide_replay.h"

namespace vantrel {

namespace {

// A cell is twice the reach wide, so a trail point within reach lies in the pointer's own cell or
// one next to it. At searches just that block of nine; a smaller cell could make it miss points.
constexpr double kCell = 2 * GraphReadout::kPointReach;

std::string WithUnits(const std::string& text, const std::string& units) {
    return units.empty() ? text : text + " (" + units + ")";
}

std::string Spaced(const std::string& number, const std::string& units) {
    return units.empty() ? number : number + " " + units;
}

// Runs of blanks as one, none at the ends.
std::string Tidy(const std::string& text) {
    std::string out;
    for (char c : text) {
        // A blank is dropped at the start or after another blank, so "  Heat   flux " becomes
        // "Heat flux" once the last one is popped below.
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

constexpr double kCurveCell = 500;

std::int64_t CellOf(std::int64_t cu, std::int64_t cv) {
    // Multiplying by 2^32 instead of shifting keeps negative columns well defined: column -1, row
    // 2 gives -4294967294. Keys are distinct as long as the row fits in 32 signed bits.
    return cu * 4294967296LL + cv;
}

std::int64_t CurveCellKey(double x, double y) {
    // Rounding down, not towards zero, keeps cells equally wide across the origin: 1250 falls in
    // cell 2, and -20 in cell -1 instead of sharing cell 0 with 20.
    return CellOf(static_cast<std::int64_t>(std::floor(x / kCurveCell)),
                  static_cast<std::int64_t>(std::floor(y / kCurveCell)));
}

std::int64_t CellKey(double u, double v) {
    const auto cu = static_cast<std::int64_t>(std::floor(u / kCell));
    const auto cv = static_cast<std::int64_t>(std::floor(v / kCell));
    return cu * 4294967296LL + cv;
}

}  // namespace

GraphReadout::GraphReadout(const RunRecord& record, const SlideReplay& replay)
    : m_record(record), m_replay(replay) {}

std::string GraphReadout::Number(double v) {
    // Zero of either sign reads "0", and infinity or NaN reads "?". Other values get four
    // significant digits, whatever the locale: 1234567 becomes "1.235E+06".
    if (v == 0 || !std::isfinite(v)) return v == 0 ? "0" : "?";
    char buffer[64];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), v, std::chars_format::general, 4);
    std::string s(buffer, result.ptr);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

// The order of the list matters: At lets the later of two equally near curves win, and OtherGraph
// steps along it. A curve without a place on the surface is left out, which keeps the pointers to
// its scale valid to take.
std::vector<GraphReadout::Curve> GraphReadout::CurvesOn(const GraphTarget& target) const {
    std::vector<Curve> curves;
    const std::vector<RunRecord::Graph>& graphs = m_record.Graphs();
    switch (target.kind) {
        case GraphTarget::Kind::Main:
            for (std::size_t i = 0; i < graphs.size(); ++i)
                if (graphs[i].onMain)
                    curves.push_back({GraphReading::Source::Graph, i, &*graphs[i].onMain, &graphs[i].values});
            for (std::size_t g = 0; g < m_record.SeriesKept().size(); ++g) {
                const RunRecord::Series& one = m_record.SeriesKept()[g];
                if (one.place) curves.push_back({GraphReading::Source::Series, g, &*one.place, &one.values});
            }
            break;
        case GraphTarget::Kind::Slide:
            // The index comes from subtracting pointers, which holds only while GraphsOnSlide
            // returns pointers into the record's own Graphs() vector.
            for (const RunRecord::Graph* g : m_replay.GraphsOnSlide())
                if (g->onSlide)
                    curves.push_back({GraphReading::Source::Graph,
                                      static_cast<std::size_t>(g - graphs.data()), &*g->onSlide, &g->values});
            break;
        case GraphTarget::Kind::Enlarged:
            // All time steps of the tab's quantity are listed, not just the last, since they share
            // one box.
            for (std::size_t i = 0; i < graphs.size(); ++i)
                if (graphs[i].function_number == target.index && graphs[i].onEnlarged)
                    curves.push_back(
                        {GraphReading::Source::Graph, i, &*graphs[i].onEnlarged, &graphs[i].values});
            break;
    }
    return curves;
}

bool GraphReadout::TrailOn(const GraphTarget& target) const {
    return target.kind == GraphTarget::Kind::Main && m_record.TrailOnMain();
}

std::optional<GraphReading> GraphReadout::Read(const GraphTarget& target, const Curve& curve,
                                               std::int32_t sample) const {
    // Both limits are tested because the scale's last index and the number of kept values come
    // from separate objects.
    if (sample < 0 || sample > curve.scale->lastIndex ||
        static_cast<std::size_t>(sample) >= curve.values->size())
        return std::nullopt;
    const double value = (*curve.values)[static_cast<std::size_t>(sample)];
    GraphReading r;
    r.target = target;
    r.source = curve.source;
    r.graph = curve.graph;
    r.sample = sample;
    try {
        r.x = curve.scale->XAt(sample);
        r.y = curve.scale->YAt(value);
    } catch (const AppError&) {
        return std::nullopt;
    }
    if (curve.source == GraphReading::Source::Series) {
        const RunRecord::Series& one = m_record.SeriesKept()[curve.graph];
        r.text = WithUnits(Tidy(one.legend), one.units) + " at " + m_record.SampleName() + " " +
                 std::to_string(sample) + ": " + Number(value);
        return r;
    }
    const RunRecord::Graph& g = m_record.Graphs()[curve.graph];
    const RunRecord::Quantity q = m_record.QuantityOf(g.function_number);
    const std::string title = Tidy(g.title);
    // A title equal to the symbol is not repeated: "Temperature" with symbol T and units K gives
    // "Temperature T (K)", while the title "T" gives "T (K)".
    std::string name = title.empty() || title == q.symbol ? q.symbol : title + " " + q.symbol;
    name = WithUnits(name, q.units);
    // Sample 12 with a spacing of 0.5 m reads "x = 6 m"; with a spacing of zero there is no
    // position to tell, so it reads "node 12".
    std::string where = m_record.Dx() != 0 ? "x = " + Spaced(Number(sample * m_record.Dx()), m_record.GridUnits())
                                           : "node " + std::to_string(sample);
    if (!g.wholeRun) where += ", time node " + std::to_string(g.Z_Index);
    r.text = name + " at " + where + ": " + Number(value);
    return r;
}

std::optional<GraphReading> GraphReadout::ReadPoint(std::size_t point) const {
    const std::optional<RunRecord::Trail>& trail = m_record.TrailKept();
    if (!trail || !trail->placed || point >= trail->Points()) return std::nullopt;
    GraphReading r;
    r.target = GraphTarget{GraphTarget::Kind::Main, 0};
    r.source = GraphReading::Source::Trail;
    r.sample = static_cast<std::int32_t>(point);
    r.x = trail->U(point);
    r.y = trail->V(point);
    // "<title> at t = 5 s: x = 1 m, y = 2 m": the first value, then the
    // others the readout tells.
    auto value = [&](std::size_t c) {
        return trail->columns[c] + " = " +
               Spaced(Number(trail->At(point, c)), c < trail->units.size() ? trail->units[c] : std::string());
    };
    r.text = trail->title + " at " + value(0) + ":";
    // Column 0 already stands before the colon and counts among the shown ones, so three shown
    // columns add columns 1 and 2 here.
    for (std::size_t c = 1; c < std::min(trail->shownColumns, trail->columns.size()); ++c)
        r.text += (c == 1 ? " " : ", ") + value(c);
    return r;
}

void GraphReadout::IndexTrail() const {
    if (m_indexedGeneration == m_record.Generation()) return;
    m_pointCells.clear();
    const std::optional<RunRecord::Trail>& trail = m_record.TrailKept();
    if (trail && trail->placed) {
        for (std::size_t i = 0; i < trail->Points(); ++i) {
            const double u = trail->U(i);
            const double v = trail->V(i);
            // A coordinate that is not finite has no cell. Points left out here cannot be found by
            // pointing, but Moved and End still reach them by number.
            if (std::isfinite(u) && std::isfinite(v) && std::fabs(u) < 1e15 && std::fabs(v) < 1e15)
                m_pointCells[CellKey(u, v)].push_back(static_cast<std::uint32_t>(i));
        }
    }
    // The mark is set last, so a rebuild cut short by an exception is done again at the next call.
    m_indexedGeneration = m_record.Generation();
}

std::optional<GraphReading> GraphReadout::At(const GraphTarget& target, double x, double y) const {
    if (TrailOn(target)) {
        IndexTrail();
        const RunRecord::Trail& trail = *m_record.TrailKept();
        // Distances are compared squared, which saves the root. A point exactly at the reach is
        // not taken, because the tie rule below applies only once a nearest point exists.
        double best = kPointReach * kPointReach;
        std::optional<std::size_t> nearest;
        for (int du = -1; du <= 1; ++du)
            for (int dv = -1; dv <= 1; ++dv) {
                const auto it = m_pointCells.find(CellKey(x + du * kCell, y + dv * kCell));
                if (it == m_pointCells.end()) continue;
                for (std::uint32_t i : it->second) {
                    const double ex = trail.U(i) - x;
                    const double ey = trail.V(i) - y;
                    const double d = ex * ex + ey * ey;
                    // The later of two at the same distance: it is drawn over.
                    if (d < best || (d == best && nearest && i > *nearest)) {
                        best = d;
                        nearest = i;
                    }
                }
            }
        if (nearest) return ReadPoint(*nearest);
    }

    // This call has to come before m_gridUsable and m_curveCells are read, as it may rebuild both.
    // For the slide it leaves them describing another surface, hence the test of the kind below.
    const std::vector<Curve>& curves = CachedCurvesOn(target);
    // The curves whose box may hold the point: those of its cell, or all.
    const std::vector<std::uint32_t>* inCell = nullptr;
    if (target.kind != GraphTarget::Kind::Slide && m_gridUsable) {
        const auto it = m_curveCells.find(CurveCellKey(x, y));
        // Boxes enter the grid with the same margin that Contains allows, so an empty cell means
        // that no curve can match.
        if (it == m_curveCells.end()) return std::nullopt;
        inCell = &it->second;
    }
    const std::size_t count = inCell ? inCell->size() : curves.size();
    const Curve* best = nullptr;
    std::int32_t bestSample = 0;
    double bestDistance = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const Curve& c = curves[inCell ? (*inCell)[k] : k];
        const GraphScale& s = *c.scale;
        if (!s.Contains(x, y, kBoxMargin)) continue;
        const std::int32_t i = s.SampleAt(x);
        if (static_cast<std::size_t>(i) >= c.values->size()) continue;
        // Where the curve is drawn at that sample, unrounded: enough to
        // tell the nearest curve.
        const double v = (*c.values)[static_cast<std::size_t>(i)];
        // Values beyond the limits lie on the edge of the box. Otherwise larger values lie higher,
        // at a smaller y: with a baseline of 6000 and a ratio of 45, the value 20 is at 5100.
        const double at = v > s.f_max ? s.Top() : v < s.f_min ? s.Bottom() : s.baseline - v * s.ratio;
        const double d = std::fabs(at - y);
        // The later graph wins a tie: it is drawn over the earlier one.
        if (!best || d <= bestDistance) {
            best = &c;
            bestSample = i;
            bestDistance = d;
        }
    }
    if (!best) return std::nullopt;
    return Read(target, *best, bestSample);
}

// One surface is cached at a time, so alternating between two rebuilds the list at each change.
// The returned reference holds only until the next call.
const std::vector<GraphReadout::Curve>& GraphReadout::CachedCurvesOn(const GraphTarget& target) const {
    // The slide's graphs follow its slider, which the kept data do not count.
    if (target.kind == GraphTarget::Kind::Slide) {
        m_slideCurves = CurvesOn(target);
        return m_slideCurves;
    }
    if (m_cachedGeneration != m_record.Generation() || m_cachedKind != target.kind ||
        m_cachedIndex != target.index) {
        m_cachedCurves = CurvesOn(target);
        IndexCurves();
        m_cachedGeneration = m_record.Generation();
        m_cachedKind = target.kind;
        m_cachedIndex = target.index;
    }
    return m_cachedCurves;
}

void GraphReadout::IndexCurves() const {
    m_curveCells.clear();
    m_gridUsable = true;
    // A box is put in every cell it touches; boxes of an unusual size leave
    // the lookup to go through every curve.
    constexpr double kMostCells = 4096;
    for (std::size_t k = 0; k < m_cachedCurves.size(); ++k) {
        const GraphScale& s = *m_cachedCurves[k].scale;
        // Edges, margin included, become whole cell numbers: 1240 and 4050 give cells 2 and 8,
        // which makes seven columns.
        const double left = std::floor((s.Left() - kBoxMargin) / kCurveCell);
        const double right = std::floor((s.Right() + kBoxMargin) / kCurveCell);
        const double top = std::floor((s.Top() - kBoxMargin) / kCurveCell);
        const double bottom = std::floor((s.Bottom() + kBoxMargin) / kCurveCell);
        // One infinite or NaN edge makes the sum not finite, so a single test covers all four. A
        // single unsuitable box gives up the whole grid, because leaving out just that curve would
        // hide it from At. The limit equals 64 by 64 cells, or 32000 on a side.
        if (!std::isfinite(left + right + top + bottom) ||
            (right - left + 1) * (bottom - top + 1) > kMostCells) {
            m_curveCells.clear();
            m_gridUsable = false;
            return;
        }
        // Curves are entered in rising order, so each cell's list keeps the drawing order on which
        // the tie rule in At depends.
        for (double cx = left; cx <= right; ++cx)
            for (double cy = top; cy <= bottom; ++cy)
                m_curveCells[CellOf(static_cast<std::int64_t>(cx), static_cast<std::int64_t>(cy))].push_back(
                    static_cast<std::uint32_t>(k));
    }
}

std::optional<GraphReading> GraphReadout::First(const GraphTarget& target) const {
    if (TrailOn(target)) return ReadPoint(0);
    const std::vector<Curve> curves = CurvesOn(target);
    if (curves.empty()) return std::nullopt;
    return Read(target, curves.front(), 0);
}

// A reading holds only the source and the index of its curve, so the curve is searched for anew.
// Nothing is found when it is no longer on the surface, as after the slide has moved to another
// time step.
std::optional<GraphReadout::Curve> GraphReadout::CurveOf(const GraphReading& reading) const {
    for (const Curve& c : CurvesOn(reading.target))
        if (c.source == reading.source && c.graph == reading.graph) return c;
    return std::nullopt;
}

std::optional<GraphReading> GraphReadout::Moved(const GraphReading& from, std::int32_t steps) const {
    if (from.source == GraphReading::Source::Trail) {
        const auto count =
            static_cast<std::int64_t>(m_record.TrailKept() ? m_record.TrailKept()->Points() : 0);
        if (count == 0) return std::nullopt;
        std::int64_t at = static_cast<std::int64_t>(from.sample) + steps;
        if (at < 0) at = 0;
        if (at >= count) at = count - 1;
        return ReadPoint(static_cast<std::size_t>(at));
    }
    const std::optional<Curve> c = CurveOf(from);
    if (!c) return First(from.target);
    // The sum is made in 64 bits so that a large step cannot overflow, then held within the curve:
    // sample 98 moved by 5 with a last index of 100 gives 100.
    std::int64_t at = static_cast<std::int64_t>(from.sample) + steps;
    if (at < 0) at = 0;
    if (at > c->scale->lastIndex) at = c->scale->lastIndex;
    return Read(from.target, *c, static_cast<std::int32_t>(at));
}

std::optional<GraphReading> GraphReadout::End(const GraphReading& from, bool last) const {
    if (from.source == GraphReading::Source::Trail) {
        const std::size_t count = m_record.TrailKept() ? m_record.TrailKept()->Points() : 0;
        // An empty trail has to be caught first, since count - 1 would wrap round to a huge
        // unsigned number.
        if (count == 0) return std::nullopt;
        return ReadPoint(last ? count - 1 : 0);
    }
    const std::optional<Curve> c = CurveOf(from);
    if (!c) return First(from.target);
    return Read(from.target, *c, last ? c->scale->lastIndex : 0);
}

std::optional<GraphReading> GraphReadout::OtherGraph(const GraphReading& from, int direction) const {
    if (from.source == GraphReading::Source::Trail) return from;
    const std::vector<Curve> curves = CurvesOn(from.target);
    for (std::size_t k = 0; k < curves.size(); ++k) {
        if (curves[k].source != from.source || curves[k].graph != from.graph) continue;
        const std::int64_t to = static_cast<std::int64_t>(k) + (direction < 0 ? -1 : 1);
        // At either end of the list the reading stays as it was; there is no wrapping round.
        if (to < 0 || to >= static_cast<std::int64_t>(curves.size())) return from;
        const Curve& c = curves[static_cast<std::size_t>(to)];
        // A shorter curve is read at its last sample: from sample 80 to a curve ending at 50 gives
        // 50.
        return Read(from.target, c, std::min(from.sample, c.scale->lastIndex));
    }
    return First(from.target);
}

}  // namespace vantrel
