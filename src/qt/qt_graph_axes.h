#pragma once

#include <functional>

#include <QPainter>
#include <QPointF>

#include "graphs/graph_export.h"

namespace vantrel {
class RunRecord;
class SlideReplay;
}  // namespace vantrel

namespace vantrel::qt {

// The values beside the graphs of the last run on one surface, from the
// kept data and the layout's placement: each graph's value range (its least
// and greatest value of the fitted scale, with units) at its left edge and
// its first and last position at its foot; each quantity's title at the
// graph of the run's first step; and a mark at the trail's last drawn point. Text is outlined so that it reads over the curves, and
// never smaller than 9 pixels.
struct AxesStyle {
    // Twips of the surface to the painter's pixels.
    std::function<QPointF(double, double)> at;
    double viewScale = 1;
    // Projector colours: dark text outlined in white.
    bool projector = false;
};

void PaintAxes(QPainter& p, const RunRecord& record, const SlideReplay& replay, const GraphTarget& target,
               const AxesStyle& style);

}  // namespace vantrel::qt
