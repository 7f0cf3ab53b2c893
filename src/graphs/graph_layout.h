#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphs/graph_scale.h"

namespace vantrel {

struct AppState;
class Button;
class EnlargedBoxes;
class Frame;
class RunRecord;
class Surface;
class TabStrip;

// The controls the layout drives: the tab strip of the enlarged graphs, the
// two buttons that become usable once tabs are prepared, and the slide's frame.
struct GraphControls {
    TabStrip& SSTab1;
    Button& cmdSnapTab0;
    Button& cmdCleanUp0;
    Frame& fraSnapShot;
};

// Puts each quantity of each time step on the main window (a staggered
// cascade), on the slide at its chosen time step, and on its enlarged tab;
// prepares the tabs and cleans the graph surfaces.
class GraphLayout {
public:
    GraphLayout(const AppState& state, GraphControls controls, Surface& frmMain, Surface& picSnapShot,
                EnlargedBoxes& enlarged);

    void OrganizeAndDraw(std::int16_t function_number, const std::vector<double>& FunctionToDraw,
                         double Function_Min, double Function_Max, std::int32_t BasicXStart,
                         std::int32_t BasixYStart, std::int32_t ThisFunctionColor, std::int32_t Z_Index,
                         std::int32_t Z_Index_of_Snap, std::int32_t Z_Index_max, std::int32_t X_Index_Max,
                         const std::string& FunctionTitle);
    // The slide's graph of one quantity, as OrganizeAndDraw draws it at the
    // slide's time step.
    void DrawOnSlide(std::int16_t function_number, const std::vector<double>& FunctionToDraw,
                     double Function_Min, double Function_Max, std::int32_t ThisFunctionColor,
                     const std::string& FunctionTitle);
    void OrganizeTabs(TabStrip& ThisTab, std::int16_t Tabs);
    void CleanGraphs();
    // Click of the tab strip, with the tab that was current before.
    void SSTab1_Click(int previousTab);

    // Where DrawOnSlide puts a quantity on the slide.
    static std::optional<GraphScale> SlideScale(const std::vector<double>& FunctionToDraw,
                                                double Function_Min, double Function_Max);

    // Where every quantity handed over is kept while a run goes.
    void SetRecord(RunRecord* record) { m_record = record; }

private:
    // Records where the graph just kept lies on each surface.
    void PlaceKept(const std::vector<double>& f, double f_min, double f_max, double mainX, std::int32_t mainY,
                   std::int16_t function_number, double xShift, double yShift);

    const AppState& m_state;
    GraphControls m_c;
    Surface& m_frmMain;
    Surface& m_picSnapShot;
    EnlargedBoxes& m_enlarged;
    RunRecord* m_record = nullptr;
};

}  // namespace vantrel
