/*
 * Draws one quantity at one time step on up to three surfaces: shifted into a cascade on the main
 * window, unshifted on the slide when the step is the chosen one, and in the box behind its tab.
 * OrganizeAndDraw runs that path, first handing the values to the record, if one is set, and
 * through PlaceKept the scales they are drawn with. Those scales repeat the coordinates given to
 * draw_function, so the two have to be changed together. OrganizeTabs has to provide the tabs
 * before drawing starts.
 */
#include "graphs/graph_layout.h"

#include "app/app_state.h"
#include "app/numbers.h"
#include "platform/app_error.h"
#include "platform/controls.h"
#include "graphs/enlarged_boxes.h"
#include "graphs/plotter.h"
#include "graphs/run_record.h"

namespace vantrel {

namespace {

// Z_Index × 2000 and Z_Index × 500 are 32-bit products.
std::int32_t Product32(std::int32_t a, std::int32_t b) {
    // The product is formed in 64 bits so that the range test itself cannot overflow. With a
    // factor of 2000 the largest index that passes is 1073741, giving 2147482000.
    std::int64_t p = static_cast<std::int64_t>(a) * b;
    if (p < INT32_MIN || p > INT32_MAX) RaiseOverflow();
    return static_cast<std::int32_t>(p);
}

}  // namespace

GraphLayout::GraphLayout(const AppState& state, GraphControls controls, Surface& frmMain,
                         Surface& picSnapShot, EnlargedBoxes& enlarged)
    : m_state(state), m_c(controls), m_frmMain(frmMain), m_picSnapShot(picSnapShot), m_enlarged(enlarged) {}

void GraphLayout::OrganizeAndDraw(std::int16_t function_number, const std::vector<double>& FunctionToDraw,
                                  double Function_Min, double Function_Max, std::int32_t BasicXStart,
                                  std::int32_t BasixYStart, std::int32_t ThisFunctionColor,
                                  std::int32_t Z_Index, std::int32_t Z_Index_of_Snap,
                                  std::int32_t Z_Index_max, std::int32_t X_Index_Max,
                                  const std::string& FunctionTitle) {
    // Without a record, or when KeepGraph returns false, nothing is placed but the drawing goes
    // on. The record receives the colour unmasked.
    const bool kept =
        m_record &&
        m_record->KeepGraph(function_number, FunctionToDraw, Function_Min, Function_Max, ThisFunctionColor,
                            Z_Index, Z_Index_of_Snap, Z_Index_max, X_Index_Max, FunctionTitle);
    const Color colour = static_cast<Color>(ThisFunctionColor) & 0xEFFFFFu;
    const bool lastStep = Z_Index == Z_Index_max;
    const std::string legend = lastStep ? FunctionTitle : std::string();
    const bool tabNumbers = lastStep;
    const Color foreColor = m_state.GraphsForeColor;

    const double xShift = Divide(Product32(Z_Index, 2000), X_Index_Max);
    // The shift reaches 500 at the last step: step 5 of 10 gives 2500 / 10 = 250.
    const double yShift = Divide(Product32(Z_Index, 500), Z_Index_max);

    if (kept)
        PlaceKept(FunctionToDraw, Function_Min, Function_Max, BasicXStart + xShift,
                  CLng(BasixYStart + yShift), function_number, xShift, yShift);

    draw_function(BasicXStart + xShift, CLng(BasixYStart + yShift), 4000, 2000, function_number, m_frmMain,
                  false, FunctionToDraw, false, true, true, Function_Min, Function_Max, colour, legend,
                  foreColor);

    if (Z_Index_of_Snap == Z_Index)
        DrawOnSlide(function_number, FunctionToDraw, Function_Min, Function_Max, ThisFunctionColor,
                    FunctionTitle);

    // The main window and the slide are already drawn when this raises. It has to stay ahead of
    // the caption and the box, which use the number as an index.
    if (function_number < 0 || function_number >= m_c.SSTab1.Tabs())
        throw AppError(err::kSubscriptOutOfRange, "Subscript out of range");
    m_c.SSTab1.SetTabCaption(function_number, FunctionTitle);

    Surface& box = m_enlarged[function_number];
    const double H = box.Height();
    const double W = box.Width();
    // In a box 6000 high and 12000 wide the curve is 8000 wide and 4000 high, on a baseline at
    // 4000 + yShift.
    draw_function(50 + xShift, CLng(H - 2000 + yShift), CLng(W - 4000), H - 2000, 1, box, tabNumbers,
                  FunctionToDraw, false, true, true, Function_Min, Function_Max, colour, legend, foreColor);
}

std::optional<GraphScale> GraphLayout::SlideScale(const std::vector<double>& FunctionToDraw,
                                                  double Function_Min, double Function_Max) {
    return GraphScale::Of(50, 6000, 8000, 4500, FunctionToDraw, Function_Min, Function_Max);
}

void GraphLayout::PlaceKept(const std::vector<double>& f, double f_min, double f_max, double mainX,
                            std::int32_t mainY, std::int16_t function_number, double xShift, double yShift) {
    std::optional<GraphScale> onEnlarged;
    // This runs before OrganizeAndDraw tests the number against the tabs, so it makes its own
    // check; a number without a box leaves the enlarged place empty.
    if (function_number >= 0 && function_number < m_enlarged.Count()) {
        const Surface& box = m_enlarged[function_number];
        const double H = box.Height();
        const double W = box.Width();
        try {
            onEnlarged = GraphScale::Of(50 + xShift, CLng(H - 2000 + yShift), CLng(W - 4000), H - 2000, f,
                                        f_min, f_max);
        } catch (const AppError&) {
            // The drawing below raises it again; there is nothing to place.
        }
    }
    m_record->PlaceLastGraph(GraphScale::Of(mainX, mainY, 4000, 2000, f, f_min, f_max), onEnlarged,
                             SlideScale(f, f_min, f_max));
}

void GraphLayout::DrawOnSlide(std::int16_t function_number, const std::vector<double>& FunctionToDraw,
                              double Function_Min, double Function_Max, std::int32_t ThisFunctionColor,
                              const std::string& FunctionTitle) {
    const Color colour = static_cast<Color>(ThisFunctionColor) & 0xEFFFFFu;
    draw_function(50, 6000, 8000, 4500, function_number, m_picSnapShot, true, FunctionToDraw, false, true,
                  true, Function_Min, Function_Max, colour, FunctionTitle, m_state.GraphsForeColor);
}

void GraphLayout::OrganizeTabs(TabStrip& ThisTab, std::int16_t Tabs) {
    m_c.cmdSnapTab0.SetEnabled(true);

    std::int16_t perRow = CInt(ThisTab.Width() / 2000.0);
    if (perRow < 1) perRow = 1;
    ThisTab.SetTabsPerRow(perRow);

    // For one tab, or the count already there, the boxes keep their drawings, because the clean-up
    // button is not clicked.
    if (Tabs == 1 || Tabs == ThisTab.Tabs()) return;

    // Boxes are made before the tabs, since CleanGraphs and SSTab1_Click look up a box by tab
    // index. Box 0 is not made here.
    for (int i = 1; i <= Tabs - 1; ++i) m_enlarged.Create(i);
    ThisTab.SetTabs(Tabs);
    m_c.cmdCleanUp0.Click();
}

// Cleans the surfaces alone: m_record is not touched, so graphs kept from a run outlast the
// clean-up.
void GraphLayout::CleanGraphs() {
    for (int i = 0; i <= m_c.SSTab1.Tabs() - 1; ++i) {
        Surface& box = m_enlarged[i];
        box.SetForeColor(m_state.GraphsForeColor);
        box.SetBackColor(m_state.GraphsBackColor);
        box.Cls();
        // An empty tab keeps no name of the graphs it held.
        m_c.SSTab1.SetTabCaption(i, "Tab " + std::to_string(i));
    }
    m_frmMain.Cls();
    m_picSnapShot.SetBackColor(m_state.GraphsBackColor);
    m_c.fraSnapShot.SetForeColor(m_state.GraphsForeColor);
    m_c.fraSnapShot.SetBackColor(m_state.GraphsBackColor);
    m_picSnapShot.Cls();
}

// Hiding comes before showing, so a click on the tab that is already current still ends with its
// box visible.
void GraphLayout::SSTab1_Click(int previousTab) {
    m_enlarged[previousTab].SetVisible(false);
    Surface& box = m_enlarged[m_c.SSTab1.Tab()];
    box.SetVisible(true);
    box.BringToFront();
}

}  // namespace vantrel
