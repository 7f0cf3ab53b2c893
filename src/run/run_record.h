#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/memory.h"
#include "run/graph_scale.h"

namespace vantrel {

class ParameterTable;

// The data of the last run, kept beside its drawing so that its graphs can be
// saved as tables and the slide shown at any time node afterwards: every
// graph the layout drew (with the arguments it was drawn with), the arrays of
// the Beats model, and the body's state at every step of the two-bodies
// model. The kept data of one run never take more than the run's memory
// budget leaves beside the model's arrays; beyond it they are let go and the
// run goes on without them.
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
    struct Beats {
        std::vector<double> harmonic1, harmonic2, sum;
        double WG = 0, WB = 0;
        // Where the three graphs lie on the main window, and their legends.
        std::array<std::optional<GraphScale>, 3> places;
        std::array<std::string, 3> legends;
        Color color = 0;
    };
    // How the body's position maps to the main window's twips:
    // u = x * k + x_center, v = y * k + y_center.
    struct Trail {
        double x_center = 0, y_center = 0, k = 0;
    };
    // The body as it was drawn at one step.
    struct Body {
        double t = 0, x = 0, y = 0, z = 0, Vx = 0, Vy = 0, Vz = 0;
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
    // each belongs to its own time node, dt apart.
    void BeginTimeSteps(double dt);
    void KeepBeats(const std::vector<double>& harmonic1, const std::vector<double>& harmonic2,
                   const std::vector<double>& sum, double WG, double WB);
    void KeepBody(const Body& body);
    // Where the layout placed the graph kept last.
    void PlaceLastGraph(std::optional<GraphScale> onMain, std::optional<GraphScale> onEnlarged,
                        std::optional<GraphScale> onSlide);
    void PlaceBeats(const std::array<std::optional<GraphScale>, 3>& places,
                    const std::array<std::string, 3>& legends, Color color);
    void PlaceTrail(const Trail& trail);
    // The distance between grid nodes of the conductivity model.
    void SetGridStep(double dx);
    // A number the model worked out for its report, under a name of its
    // own; a few of them, never refused.
    void KeepValue(const std::string& name, double value);
    std::optional<double> KeptValue(const std::string& name) const;

    const std::vector<Graph>& Graphs() const { return m_graphs; }
    double Dt() const { return m_dt; }
    bool HasBeats() const { return m_hasBeats; }
    const Beats& BeatsArrays() const { return m_beats; }
    const std::deque<Body>& Bodies() const { return m_bodies; }
    const std::optional<Trail>& BodyTrail() const { return m_trail; }
    double Dx() const { return m_dx; }
    // The parameters of the run's article, in its order, with their values
    // as the article gave them.
    const std::vector<Parameter>& Parameters() const { return m_parameters; }
    // Counts every change of the kept data, so that what is worked out from
    // them knows when to work it out again.
    std::uint64_t Generation() const { return m_generation; }
    bool HasData() const { return !m_graphs.empty() || m_hasBeats || !m_bodies.empty(); }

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
    std::optional<Trail> m_trail;
    std::uint64_t m_generation = 0;
    std::string m_problem;
    std::vector<Parameter> m_parameters;
    std::vector<std::pair<std::string, double>> m_values;
    std::vector<Graph> m_graphs;
    Beats m_beats;
    bool m_hasBeats = false;
    std::deque<Body> m_bodies;
    std::string m_refusal;
};

}  // namespace vantrel
