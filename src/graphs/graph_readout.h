#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphs/graph_export.h"
#include "graphs/graph_scale.h"

namespace vantrel {

class RunRecord;
class SlideReplay;

// One value read off a graph of the last run: which graph of which surface,
// which of its samples, where that sample lies in twips, and the words that
// say it: "Charge Q (C/m^3) at x = 0.031 m, time node 57: 2.4E-05".
struct GraphReading {
    enum class Source { Graph, Series, Trail };
    GraphTarget target;
    Source source = Source::Graph;
    // The kept graph's index, or the series'.
    std::size_t graph = 0;
    // The grid node, the sample of the series or the point of the trail.
    std::int32_t sample = 0;
    // Where the value is drawn, in twips of the surface.
    double x = 0, y = 0;
    std::string text;
};

// Reads the last run's values under a point of a graph surface from the kept
// data, through the placement the layout recorded (never from the pixels),
// and moves along a graph for the keyboard's cross-hair.
class GraphReadout {
public:
    GraphReadout(const RunRecord& record, const SlideReplay& replay);

    // The value under (x, y) twips of the surface: of the graph whose curve
    // passes nearest where the point lies within a graph's box, or of the
    // trail's point nearest within kPointReach; none elsewhere.
    std::optional<GraphReading> At(const GraphTarget& target, double x, double y) const;
    // The first sample of the first graph on the surface.
    std::optional<GraphReading> First(const GraphTarget& target) const;
    // `steps` samples further along the same graph, kept within its ends.
    std::optional<GraphReading> Moved(const GraphReading& from, std::int32_t steps) const;
    // The first or the last sample of the same graph.
    std::optional<GraphReading> End(const GraphReading& from, bool last) const;
    // The same sample of the graph drawn before or after it on the surface.
    std::optional<GraphReading> OtherGraph(const GraphReading& from, int direction) const;

    // How far from a drawn point of the trail a point still reads it.
    static constexpr double kPointReach = 60;
    // How far outside a graph's box a point still reads it.
    static constexpr double kBoxMargin = 30;

    // A number as the readout writes it: four significant digits.
    static std::string Number(double v);

private:
    struct Curve {
        GraphReading::Source source;
        std::size_t graph;
        const GraphScale* scale;
        const std::vector<double>* values;
    };
    std::vector<Curve> CurvesOn(const GraphTarget& target) const;
    // The same, kept while the kept data do not change.
    const std::vector<Curve>& CachedCurvesOn(const GraphTarget& target) const;
    // The cached curves by cells of the surface.
    void IndexCurves() const;
    std::optional<GraphReading> Read(const GraphTarget& target, const Curve& curve,
                                     std::int32_t sample) const;
    std::optional<GraphReading> ReadPoint(std::size_t point) const;
    std::optional<Curve> CurveOf(const GraphReading& reading) const;
    bool TrailOn(const GraphTarget& target) const;
    void IndexTrail() const;

    const RunRecord& m_record;
    const SlideReplay& m_replay;
    // The trail's drawn points by cells of the surface, made again when
    // the kept data change.
    mutable std::uint64_t m_indexedGeneration = ~std::uint64_t{0};
    mutable std::unordered_map<std::int64_t, std::vector<std::uint32_t>> m_pointCells;
    mutable std::uint64_t m_cachedGeneration = ~std::uint64_t{0};
    mutable GraphTarget::Kind m_cachedKind = GraphTarget::Kind::Main;
    mutable int m_cachedIndex = -1;
    mutable std::vector<Curve> m_cachedCurves, m_slideCurves;
    mutable std::unordered_map<std::int64_t, std::vector<std::uint32_t>> m_curveCells;
    mutable bool m_gridUsable = false;
};

}  // namespace vantrel
