#pragma once

#include <cstdint>
#include <vector>

#include "platform/slider.h"
#include "graphs/run_record.h"

namespace vantrel {

class Desktop;
class Frame;
class GraphLayout;
class ParameterTable;
class Surface;

// The slide at any time node of the last run drawn through the graph layout, drawn again from
// its kept data: once the run has ended, the slider sldSnapShot in the slide's
// frame offers the time nodes 0 to the last one drawn, and moving it clears
// picSnapShot and draws that node as the run would have drawn it with
// "view_at_number" at that node. During a run the slider is hidden.
class SlideReplay {
public:
    SlideReplay(const RunRecord& record, GraphLayout& layout, Surface& picSnapShot, Frame& fraSnapShot,
                const ParameterTable& params, Desktop& desktop);

    Slider sldSnapShot;

    void RunStarts();
    void RunEnded();

    // Clears the slide and draws node k (kept within the slider's range);
    // the frame's caption names the node.
    void ShowNode(std::int32_t k);
    // After the slide toggle: a slide shown again keeps naming the node it shows.
    void SlideToggled();

    // The graphs of node k: those drawn for the whole run, then those of the node.
    std::vector<const RunRecord::Graph*> GraphsAtNode(std::int32_t k) const;
    // What the slide shows now: the node last shown, or what the run drew on it.
    std::vector<const RunRecord::Graph*> GraphsOnSlide() const;
    bool Replayed() const { return m_replayed; }

private:
    void ShowCaption();

    const RunRecord& m_record;
    GraphLayout& m_layout;
    Surface& m_picSnapShot;
    Frame& m_fraSnapShot;
    const ParameterTable& m_params;
    Desktop& m_desktop;
    bool m_replayed = false;
    std::int32_t m_node = 0;
};

}  // namespace vantrel
