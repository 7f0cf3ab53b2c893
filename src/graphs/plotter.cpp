/*
 * Draws one curve straight onto a Surface in a fixed order: settle the value range, derive
 * baseline and ratio, draw markers and curve sample by sample, then write the numbers or the
 * legend. The range arithmetic with an absolute reference is repeated in GraphScale::Of, which the
 * readout and the SVG export rely on, so a change to one must be made in the other. Errors are
 * raised to the caller, and whatever was drawn before them stays on the surface.
 */
#include "graphs/plotter.h"

#include <cmath>

#include "app/numbers.h"
#include "platform/app_error.h"
#include "platform/surface.h"

namespace vantrel {

namespace {

constexpr Color kMarkerInside = RGB(0, 100, 0);
constexpr Color kMarkerAbove = RGB(0, 170, 100);
constexpr Color kMarkerBelow = RGB(170, 100, 0);
constexpr Color kLegendDot = RGB(255, 255, 255);
constexpr double kMarkerRadius = 10;

// The row offset of printed values is a 16-bit product.
std::int16_t RowOffset(std::int16_t graph_number) {
    // Computed as int so that the product can be tested before it is narrowed: graph number 163
    // gives 32600 and passes, 164 gives 32800 and raises the overflow error.
    int product = 200 * static_cast<int>(graph_number);
    if (product < -32768 || product > 32767) RaiseOverflow();
    return static_cast<std::int16_t>(product);
}

// Integer remainder; a step of 0 is the division-by-zero error.
std::int32_t Remainder(std::int32_t i, std::int32_t step) {
    if (step == 0) RaiseDivisionByZero();
    return i % step;
}

}  // namespace

// Any minmax other than "min", a missing one included, asks for the maximum. The size is tested
// first because a[1] itself is unchecked; the loop still covers element 0.
double find_maximum(const std::vector<double>& a, const std::optional<std::string>& minmax) {
    if (a.size() < 2) throw AppError(err::kSubscriptOutOfRange, "Subscript out of range");
    bool wantMinimum = minmax && *minmax == "min";
    double result = a[1];
    for (double v : a) {
        if (wantMinimum ? v < result : v > result) result = v;
    }
    return result;
}

void draw_function(double x_start0, std::int32_t y_start0, std::int32_t x_length, double y_length,
                   std::int16_t graph_number, Surface& WhereToDraw, bool DrawNumbers,
                   const std::vector<double>& f, bool scale_function, bool absolute_reference,
                   bool DrawAsLine, double f_min, double f_max, Color GraphsColor,
                   const std::optional<std::string>& Legend, Color graphsForeColor) {
    if (scale_function) {
        f_max = find_maximum(f, "max");
        f_min = find_maximum(f, "min");
    }
    if (f_max == 0 && f_min == 0) f_max = 1;
    // A range that is nearly flat or upside down is widened, or the ratio would be huge or
    // negative: 5 to 5 becomes 5 to 55. The branch for f_max 0 is reached only with f_min above 0,
    // so 3 to 0 becomes 3 to 103.
    if (Checked(f_max - f_min) < 1e-6 * std::fabs(f_max)) {
        f_max = f_max == 0 ? Checked(f_min + 100) : Checked(f_min + 10 * std::fabs(f_max));
    }

    // Kept apart from f_max because the printed values are divided by it even without an absolute
    // reference. For -8 to 2 it is 8: a value of 2 prints as the number 0.25, and the closing text
    // gives the factor 8.
    double magnitude = std::fabs(f_max);
    if (std::fabs(f_max) < std::fabs(f_min)) magnitude = std::fabs(f_min);
    if (absolute_reference) f_max = magnitude;

    std::int32_t baseline = y_start0;
    double ratio = Divide(y_length * 0.95, Checked(f_max - f_min));
    if (absolute_reference) {
        if (f_min < 0) {
            baseline = CLng(y_start0 + f_min * ratio);
        } else {
            // This also moves the limit for the range tests below: a requested range of 20 to 50
            // becomes 0 to 50, so a value of 10 is drawn and not marked as below the range.
            f_min = 0;
            ratio = Divide(y_length * 0.95, f_max);
        }
    }

    // The highest index of an empty array is -1, below 1 like that of one element.
    std::int32_t lastIndex = static_cast<std::int32_t>(f.size()) - 1;
    // Returns before anything is drawn, the legend included. With scale_function set, an array
    // this short has already raised the subscript error in find_maximum.
    if (lastIndex < 1) return;
    if (x_length < lastIndex) lastIndex = x_length;

    double xStep = Divide(x_length, lastIndex);
    // Spreads about nine printed values over the curve: lastIndex 40 gives step 5 and labels at 0,
    // 5 and so on to 40. A lastIndex of 3 gives 0.375, which rounds to 0, and Remainder then
    // raises its error if numbers are wanted.
    std::int32_t labelStep = CLng(lastIndex / 8.0);
    auto xAt = [&](std::int32_t i) { return CLng(x_start0 + i * xStep); };

    std::int32_t previousX = 0;
    std::int32_t previousY = 0;
    for (std::int32_t i = 0; i <= lastIndex; ++i) {
        double v = f[static_cast<std::size_t>(i)];
        std::int32_t x = xAt(i);
        Color marker = kMarkerInside;
        if (v > f_max)
            marker = kMarkerAbove;
        else if (v < f_min)
            marker = kMarkerBelow;
        // Drawn for samples outside the range too; for those the marker's colour is the only sign
        // of the sample itself.
        WhereToDraw.Circle(x, baseline, kMarkerRadius, marker);

        if (!(v > f_max) && !(v < f_min)) {
            std::int32_t y =
                absolute_reference ? CLng(baseline - v * ratio) : CLng(y_start0 - (v - f_min) * ratio);
            if (DrawAsLine) {
                if (i > 0) WhereToDraw.Line(x, y, previousX, previousY, GraphsColor);
            } else {
                WhereToDraw.Circle(x, y, kMarkerRadius, GraphsColor);
                WhereToDraw.Line(x, y, x, baseline, GraphsColor);
            }
            previousY = y;
        } else {
            // A line coming back into the range starts at the box edge the
            // curve left through.
            previousY = v > f_max ? CLng(y_start0 - y_length) : y_start0;
        }
        // Updated for samples outside the range as well, so that a returning line starts above or
        // below the last outside sample and not at the last one drawn.
        previousX = x;
    }

    if (DrawNumbers) {
        for (std::int32_t i = 0; i <= lastIndex; ++i) {
            if (Remainder(i, labelStep) == 0) {
                std::int32_t rowY = CLng(static_cast<double>(y_start0) + RowOffset(graph_number) + 100);
                // Print takes no coordinates; this circle is the only call here that names the
                // label's place, so it has to stay ahead of the Print.
                WhereToDraw.Circle(xAt(i), rowY, kMarkerRadius, GraphsColor);
                WhereToDraw.SetForeColor(GraphsColor);
                WhereToDraw.Print(FormatNumber00Hash(Divide(f[static_cast<std::size_t>(i)], magnitude)),
                                  false);
            }
            // Tested apart from the label step, since the last sample need not carry a label: with
            // lastIndex 42 and step 5 the last label is at 40, and the closing text still follows
            // at 42.
            if (i == lastIndex) {
                // The closing text joins the legend, which the caller must give
                // with printed values.
                if (!Legend) throw AppError(err::kTypeMismatch, "Type mismatch");
                WhereToDraw.Print("     * " + GeneralNumber(magnitude) + "   = " + *Legend, true);
            }
        }
    } else if (Legend) {
        WhereToDraw.SetForeColor(graphsForeColor);
        // Measured from the baseline, not from y_start0, so the legend moves up with the zero line
        // when the range reaches below 0.
        WhereToDraw.Circle(x_start0, CLng(static_cast<double>(baseline) + 200), 1, kLegendDot);
        WhereToDraw.Print(*Legend, true);
    }
}

}  // namespace vantrel
