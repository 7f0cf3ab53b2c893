#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/color.h"
#include "platform/memory.h"
#include "graphs/graph_scale.h"

namespace vantrel {

class ParameterTable;

// The data of the last run, kept beside its drawing so that its graphs can be
// saved as tables, read under the pointer and the slide shown at any time
// node afterwards. One form for every model: graphs over a space, one a
// quantity and time node, as the graph layout drew them; series against
// their samples; and a trail of points in the plane. Each carries its names,
// units, colour and place on the surfaces, given by the model, so that what
// reads them knows no model. The kept data of one run never take more than
// the run's memory budget leaves beside the model's arrays; beyond it they
// are let go and the run goes on without them.
class RunRecord {
public:
    // One graph of the layout, as it was handed over.
    struct Graph {
        std::int16_t function_number = 0;
        std::vector<double> values;
        double min = 0, max = 0;
        std::int32_t color = 0;
        std::int32_t Z_Index = 0, Z_Index_of_Snap = 0, Z_Index_max = 0, X_Index_Max = 0;
        std::string title;
        // Drawn before the time steps: it belongs to every time node.
        bool wholeRun = false;
        // Where the layout placed it on the main window, on its enlarged tab
        // and, were it the slide's, on the slide.
        std::optional<GraphScale> onMain, onEnlarged, onSlide;
    };
    // What a graph number of the layout stands for: the symbol of the
    // quantity, its units, and the word that names its table.
    struct Quantity {
        std::string symbol, units, word;
    };
    // A quantity drawn against its samples on the main window.
    struct Series {
        std::string heading;  // the head of its column in the tables, without units
        std::string units;    // of its values
        std::vector<double> values;
        // Where it lies on the main window, its legend there and its colour.
        std::optional<GraphScale> place;
        std::string legend;
        Color color = 0;
    };
    // A path of points in the plane of the main window: each point holds one
    // value a column, the first the time, then x and y, then any others.
    struct Trail {
        std::string title;                   // "Body"
        std::vector<std::string> columns;    // their names
        std::vector<std::string> units;      // their units, one a column
        std::size_t shownColumns = 0;        // how many the readout tells
        Color color = 0;                     // of the path in pictures
        // How a point's x and y map to the main window's twips, when it is
        // drawn there: u = x * k + x_center, v = y * k + y_center.
        bool placed = false;
        double x_center = 0, y_center = 0, k = 0;
        std::deque<double> values;           // the points' values, a point after another

        std::size_t Points() const { return columns.empty() ? 0 : values.size() / columns.size(); }
        double At(std::size_t point, std::size_t column) const { return values[point * columns.size() + column]; }
        double U(std::size_t point) const { return At(point, 1) * k + x_center; }
        double V(std::size_t point) const { return At(point, 2) * k + y_center; }
    };
    struct Parameter {
        std::string name, units, value;
    };

    // Within a budget of its own, measured on this machine.
    RunRecord() : m_ownBudget(std::make_unique<MemoryBudget>()), m_budget(*m_ownBudget) {}
    // Within the budget it shares with the models' arrays.
    explicit RunRecord(MemoryBudget& budget) : m_budget(budget) {}

    // A run starts: the budget is measured anew (counting the last run's data
    // as the program's own), the data of the last one are let go, and the
    // parameters (with their units) and the problem's folder name are copied
    // for the tables' headers and names.
    void BeginRun(const ParameterTable& parameters, std::string problemFolderName);
    void EndRun() { m_recording = false; }
    // The parameters (names, units, values) copied again, as the model is
    // about to read them: a handler may have changed them since BeginRun.
    void TakeParameters(const ParameterTable& parameters);
    bool Recording() const { return m_recording; }

    // What the models and the layout hand over while a run goes; ignored
    // outside a run and after a refusal.
    // KeepGraph tells whether the graph was kept.
    bool KeepGraph(std::int16_t function_number, const std::vector<double>& values, double min, double max,
                   std::int32_t color, std::int32_t Z_Index, std::int32_t Z_Index_of_Snap,
                   std::int32_t Z_Index_max, std::int32_t X_Index_Max, const std::string& title);
    // The graphs kept so far were drawn once for the whole run; from here on
    // each belongs to its own time node, dt apart (in `timeUnits`).
    void BeginTimeSteps(double dt, std::string timeUnits = {});
    // What the layout's graph number stands for; the tables of the graphs
    // come in the order the quantities were named.
    void NameQuantity(std::int16_t function_number, Quantity quantity);
    // Where the layout placed the graph kept last.
    void PlaceLastGraph(std::optional<GraphScale> onMain, std::optional<GraphScale> onEnlarged,
                        std::optional<GraphScale> onSlide);
    // The distance between the grid nodes the graphs are drawn over, and its
    // units.
    void SetGridStep(double dx, std::string units = {});

    // The series of the run, all at once, with the head of their tables'
    // first column ("sample").
    void KeepSeries(std::vector<Series> series, std::string sampleName);
    // Where the series `index` was drawn on the main window.
    void PlaceSeries(std::size_t index, std::optional<GraphScale> place, std::string legend, Color color);

    // The trail's names (its points come with KeepPoint).
    void BeginTrail(Trail trail);
    // Where the trail's points are drawn on the main window.
    void PlaceTrail(double x_center, double y_center, double k);
    // A point of the trail: one value a column.
    void KeepPoint(const std::vector<double>& values);

    // A number the model worked out for its report, under a name of its
    // own; a few of them, never refused.
    void KeepValue(const std::string& name, double value);
    std::optional<double> KeptValue(const std::string& name) const;

    const std::vector<Graph>& Graphs() const { return m_graphs; }
    double Dt() const { return m_dt; }
    const std::string& TimeUnits() const { return m_timeUnits; }
    double Dx() const { return m_dx; }
    const std::string& GridUnits() const { return m_gridUnits; }
    // The quantity of a graph number; "graph 7" for one the model did not name.
    Quantity QuantityOf(std::int16_t function_number) const;
    // The graph numbers named, in their order.
    const std::vector<std::int16_t>& QuantityOrder() const { return m_quantityOrder; }
    const std::vector<Series>& SeriesKept() const { return m_series; }
    const std::string& SampleName() const { return m_sampleName; }
    // The trail, when the run kept one (with no points yet, perhaps).
    const std::optional<Trail>& TrailKept() const { return m_trail; }
    // The trail drawn on the main window with at least one point.
    bool TrailOnMain() const { return m_trail && m_trail->placed && m_trail->Points() > 0; }
    // The parameters of the run's article, in its order, with their values
    // as the article gave them.
    const std::vector<Parameter>& Parameters() const { return m_parameters; }
    // Counts every change of the kept data, so that what is worked out from
    // them knows when to work it out again.
    std::uint64_t Generation() const { return m_generation; }
    bool HasData() const {
        return !m_graphs.empty() || !m_series.empty() || (m_trail && m_trail->Points() > 0);
    }

    // The last time node of a graph drawn at a time step, or -1 when none was.
    std::int32_t LastTimeNode() const;

    const std::string& ProblemFolderName() const { return m_problem; }
    // The units the run's article gave the parameter (the last entry of that
    // name); the empty text when it gave none.
    std::string UnitsOf(const std::string& name) const;
    // The value text the table held for the parameter when the run started
    // (the last entry of that name), unread; nothing when it had none.
    std::optional<std::string> ValueOf(const std::string& name) const;

    // The data were let go during the run; the message says why.
    bool Refused() const { return !m_refusal.empty(); }
    const std::string& RefusalMessage() const { return m_refusal; }

private:
    bool Admit(std::uint64_t bytes);
    void Refuse(std::string message);
    void Drop();

    std::unique_ptr<MemoryBudget> m_ownBudget;
    MemoryBudget& m_budget;
    std::uint64_t m_bytes = 0;
    bool m_recording = false;
    bool m_stepsBegun = false;
    double m_dt = 0;
    double m_dx = 0;
    std::string m_timeUnits, m_gridUnits;
    std::vector<std::pair<std::int16_t, Quantity>> m_quantities;
    std::vector<std::int16_t> m_quantityOrder;
    std::uint64_t m_generation = 0;
    std::string m_problem;
    std::vector<Parameter> m_parameters;
    std::vector<std::pair<std::string, double>> m_values;
    std::vector<Graph> m_graphs;
    std::vector<Series> m_series;
    std::string m_sampleName;
    std::optional<Trail> m_trail;
    std::string m_refusal;
};

}  // namespace vantrel
