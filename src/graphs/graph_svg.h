#pragma once

#include <string>

#include "platform/color.h"
#include "graphs/graph_export.h"

namespace vantrel {

class RunRecord;
class SlideReplay;

// The graphs of the last run on one surface as an SVG picture in twips, from
// the kept data and the placement the layout recorded: a back of the
// surface's size, one path per curve through every drawn sample (a value
// beyond the range at the box edge it left through), the points of a trail
// on a path, and each graph's title at its legend's
// place, over the back colour `back`. With `projector`, on white in the
// colours' projector colours.
std::string GraphSvg(const RunRecord& record, const SlideReplay& replay, const GraphTarget& target,
                     double widthTwips, double heightTwips, Color back, bool projector = false);

}  // namespace vantrel
