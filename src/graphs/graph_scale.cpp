/*
 * Works out how a curve's samples and values map to twips, so that callers can convert without
 * drawing. Of settles the range first, then the ratio, the baseline and the step, since each
 * builds on the ones before, and an AppError on the way becomes an empty result. XAt, YAt and
 * SampleAt then only read the finished fields.
 */
#include "graphs/graph_scale.h"

#include <algorithm>
#include <cmath>

#include "app/numbers.h"
#include "platform/app_error.h"

namespace vantrel {

std::optional<GraphScale> GraphScale::Of(double x_start0, std::int32_t y_start0, std::int32_t x_length,
                                         double y_length, const std::vector<double>& f, double f_min,
                                         double f_max) {
    GraphScale s;
    s.x_start0 = x_start0;
    s.y_start0 = y_start0;
    s.x_length = x_length;
    s.y_length = y_length;
    try {
        if (f_max == 0 && f_min == 0) f_max = 1;
        if (Checked(f_max - f_min) < 1e-6 * std::fabs(f_max))
            f_max = f_max == 0 ? Checked(f_min + 100) : Checked(f_min + 10 * std::fabs(f_max));
        const double magnitude = std::max(std::fabs(f_max), std::fabs(f_min));
        f_max = magnitude;
        s.baseline = y_start0;
        s.ratio = Divide(y_length * 0.95, Checked(f_max - f_min));
        // With a range of -2 to 6 and y_length 4000, ratio is 3800 / 8 = 475 and the baseline lies
        // 950 twips above y_start0. The value 6 then lands 3800 above y_start0, which leaves 5 %
        // of the box free at the top.
        if (f_min < 0) {
            s.baseline = CLng(y_start0 + f_min * s.ratio);
        } else {
            f_min = 0;
            s.ratio = Divide(y_length * 0.95, f_max);
        }
        s.f_min = f_min;
        s.f_max = f_max;
        std::int32_t lastIndex = static_cast<std::int32_t>(f.size()) - 1;
        if (lastIndex < 1) return std::nullopt;
        // At most one step per twip of width: of 5000 samples in 1000 twips only samples 0 to 1000
        // are drawn. A width below 1 gives no scale.
        if (x_length < lastIndex) lastIndex = x_length;
        if (lastIndex < 1) return std::nullopt;
        s.lastIndex = lastIndex;
        s.xStep = Divide(x_length, lastIndex);
    } catch (const AppError&) {
        return std::nullopt;
    }
    return s;
}

double GraphScale::XAt(std::int32_t i) const {
    return CLng(x_start0 + i * xStep);
}

double GraphScale::YAt(double v) const {
    if (v > f_max) return CLng(static_cast<double>(y_start0) - y_length);
    if (v < f_min) return y_start0;
    return CLng(baseline - v * ratio);
}

std::int32_t GraphScale::SampleAt(double x) const {
    if (!(xStep > 0)) return 0;
    // The limits are applied while i is still a double, because an x far outside could exceed 32
    // bits in the cast. The negated test below also sends NaN to sample 0.
    const double i = std::nearbyint((x - x_start0) / xStep);
    if (!(i > 0)) return 0;
    if (i >= lastIndex) return lastIndex;
    return static_cast<std::int32_t>(i);
}

}  // namespace vantrel
