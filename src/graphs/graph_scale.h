#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel {

// Where the plotter puts one graph drawn with an absolute reference, worked
// out from the same arguments and by the same arithmetic: the box in twips,
// the baseline, the twips per unit of value and the x of every drawn sample.
// The readout under the pointer, the axes and the vector exports map between
// twips and the graph's data through it, never through pixels.
struct GraphScale {
    double x_start0 = 0;
    std::int32_t y_start0 = 0;
    std::int32_t x_length = 0;
    double y_length = 0;
    // The range the plotter settled on (f_max is the magnitude, f_min 0 when
    // no value range below 0 was asked for).
    double f_min = 0, f_max = 0;
    std::int32_t baseline = 0;
    double ratio = 0;
    // Samples 0 to lastIndex are drawn, xStep twips apart.
    std::int32_t lastIndex = 0;
    double xStep = 0;

    // The plotter's placement of `f` in that box; none when it draws no
    // curve (fewer than two samples) or its arithmetic would fail.
    static std::optional<GraphScale> Of(double x_start0, std::int32_t y_start0, std::int32_t x_length,
                                        double y_length, const std::vector<double>& f, double f_min,
                                        double f_max);

    // The x of sample i, as the plotter rounds it.
    double XAt(std::int32_t i) const;
    // The y of a value inside the range, as the plotter rounds it; a value
    // outside it lies at the box edge it left through.
    double YAt(double v) const;
    // The drawn sample nearest to x, kept within 0 to lastIndex.
    std::int32_t SampleAt(double x) const;
    // The box the graph takes: its width, and from the top of the range to
    // its foot.
    double Left() const { return x_start0; }
    double Right() const { return x_start0 + x_length; }
    double Top() const { return static_cast<double>(y_start0) - y_length; }
    double Bottom() const { return y_start0; }
    bool Contains(double x, double y, double margin) const {
        return x >= Left() - margin && x <= Right() + margin && y >= Top() - margin && y <= Bottom() + margin;
    }
};

}  // namespace vantrel
