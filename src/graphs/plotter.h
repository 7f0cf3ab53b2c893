#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/color.h"

namespace vantrel {

class Surface;

// The largest element of `a`, or the smallest when minmax is "min". Starts
// from element 1, so an array of one element raises the subscript error.
double find_maximum(const std::vector<double>& a, const std::optional<std::string>& minmax);

// Draws `f` as a graph: range markers on the baseline, the values as a joined
// line or as stems with dots, then either printed values with the scale and
// the legend, or the bare legend. Keeps no state and never clears the surface.
// `graphsForeColor` is the window's GraphsForeColor, used for the bare legend.
void draw_function(double x_start0, std::int32_t y_start0, std::int32_t x_length, double y_length,
                   std::int16_t graph_number, Surface& WhereToDraw, bool DrawNumbers,
                   const std::vector<double>& f, bool scale_function, bool absolute_reference,
                   bool DrawAsLine, double f_min, double f_max, Color GraphsColor,
                   const std::optional<std::string>& Legend, Color graphsForeColor);

}  // namespace vantrel
