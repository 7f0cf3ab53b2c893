/*
 * Redraws the slide for a chosen time node from the run's kept data. RunStarts hides the slider,
 * RunEnded gives it the run's range and shows it when there is more than node 0 to choose, and a
 * change of it then leads to ShowNode, which clears the slide and draws the node's graphs.
 * m_replayed tells whether the slide still shows what the run drew or a node chosen since.
 */
#include "graphs/slide_replay.h"

#include <string>

#include "app/error_report.h"
#include "params/parameter_table.h"
#include "platform/controls.h"
#include "platform/surface.h"
#include "graphs/graph_layout.h"

namespace vantrel {

SlideReplay::SlideReplay(const RunRecord& record, GraphLayout& layout, Surface& picSnapShot,
                         Frame& fraSnapShot, const ParameterTable& params, Desktop& desktop)
    : m_record(record),
      m_layout(layout),
      m_picSnapShot(picSnapShot),
      m_fraSnapShot(fraSnapShot),
      m_params(params),
      m_desktop(desktop) {
    sldSnapShot.SetVisible(false);
    // Holds this, so the object must stay at its address as long as the slider can call.
    sldSnapShot.onChange = [this] { ShowNode(sldSnapShot.Value()); };
}

void SlideReplay::RunStarts() {
    m_replayed = false;
    m_node = 0;
    sldSnapShot.SetVisible(false);
}

void SlideReplay::RunEnded() {
    const std::int32_t last = m_record.LastTimeNode();
    if (last < 1) return;
    // The slider starts at the node the slide shows; a slide node outside the
    // run shows the graphs of the whole run only, as node 0 does.
    std::int32_t shown = 0;
    for (const RunRecord::Graph& g : m_record.Graphs())
        if (!g.wholeRun) shown = g.Z_Index_of_Snap;
    if (shown < 0 || shown > last) shown = 0;
    // Range and value are set while the slider is still hidden: ShowNode then returns at once if
    // called, and the slide keeps the run's own drawing.
    sldSnapShot.SetRange(0, last);
    sldSnapShot.SetValue(shown);
    sldSnapShot.SetVisible(true);
}

void SlideReplay::ShowNode(std::int32_t k) {
    if (!sldSnapShot.Visible() || m_record.Recording()) return;
    sldSnapShot.SetValue(k);
    // Read back, as the slider may have brought k into its range.
    m_node = sldSnapShot.Value();
    m_replayed = true;
    ShowCaption();
    m_picSnapShot.Cls();
    try {
        for (const RunRecord::Graph* g : GraphsAtNode(m_node))
            m_layout.DrawOnSlide(g->function_number, g->values, g->min, g->max, g->color, g->title);
    } catch (const AppError& e) {
        ShowErrorMessage(m_desktop, e, "in sldSnapShot_Change");
    }
}

void SlideReplay::SlideToggled() {
    if (m_replayed && m_fraSnapShot.Visible()) ShowCaption();
}

void SlideReplay::ShowCaption() {
    m_fraSnapShot.SetCaption("View Slide at time node " + std::to_string(m_node) + ". " +
                               m_params.par_ValueOf("title"));
}

std::vector<const RunRecord::Graph*> SlideReplay::GraphsAtNode(std::int32_t k) const {
    std::vector<const RunRecord::Graph*> out;
    for (const RunRecord::Graph& g : m_record.Graphs())
        if (g.wholeRun || g.Z_Index == k) out.push_back(&g);
    return out;
}

std::vector<const RunRecord::Graph*> SlideReplay::GraphsOnSlide() const {
    if (m_replayed) return GraphsAtNode(m_node);
    std::vector<const RunRecord::Graph*> out;
    // Before a replay the slide holds the graphs whose own node was the slide's node.
    for (const RunRecord::Graph& g : m_record.Graphs())
        if (g.Z_Index_of_Snap == g.Z_Index) out.push_back(&g);
    return out;
}

}  // namespace vantrel
