/*
 * Pins down draw_function and find_maximum by exact results: drawing calls go to a
 * RecordingSurface, and the recorded operations are compared in order. Plot bundles the arguments
 * with defaults that give a box 100 twips wide with its bottom edge at y = 5000 and a range of
 * 0..1, so a case names only what it changes. Draw serves calls that succeed; ErrorOf turns an
 * AppError into its number and leaves the surface with the caller, so that what was drawn before
 * the error can still be compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/app_error.h"
#include "graphs/plotter.h"
#include "support/recording_surface.h"

namespace vantrel {
namespace {

using test::RecordingSurface;
using test::SurfaceOp;
using Log = std::vector<std::string>;

constexpr Color kCurve = 0x0000FF;
// Differs from the legend dot's 0xFFFFFF, so a log shows which of the two colours was used.
constexpr Color kForeColor = 0xEFFFFF;

// One call of the plotter, with the arguments most tests leave alone.
struct Plot {
    // The cases use designated initialisers, which must follow the order of declaration, so
    // swapping two members breaks every case that names both.
    double x_start0 = 0;
    std::int32_t y_start0 = 5000;
    std::int32_t x_length = 100;
    double y_length = 1000;
    std::int16_t graph_number = 0;
    bool DrawNumbers = false;
    std::vector<double> f;
    bool scale_function = false;
    bool absolute_reference = false;
    bool DrawAsLine = true;
    double f_min = 0;
    double f_max = 1;
    std::optional<std::string> Legend = std::nullopt;

    void On(RecordingSurface& s) const {
        draw_function(x_start0, y_start0, x_length, y_length, graph_number, s, DrawNumbers, f, scale_function,
                      absolute_reference, DrawAsLine, f_min, f_max, kCurve, Legend, kForeColor);
    }
    // The log from DrawLog leaves out colour changes: the expected lists compared with it have no
    // ForeColor entry even where a legend is printed. Tests that care about them read Ops instead.
    Log Draw() const {
        RecordingSurface s;
        On(s);
        return s.DrawLog();
    }
};

// Returns 0 when no AppError was thrown. Any other exception passes through and fails the test.
int ErrorOf(const Plot& plot, RecordingSurface& s) {
    try {
        plot.On(s);
    } catch (const AppError& e) {
        return e.Number();
    }
    return 0;
}

TEST(FindMaximum, ReturnsTheLargestOrWithMinTheSmallestElement) {
    struct Case {
        std::vector<double> a;
        std::optional<std::string> minmax;
        double expected;
    };
    // Only the exact text "min" asks for the smallest; "MIN" and an absent argument give the
    // largest. The cases with 9 and -9 in front make sure that the first element takes part in the
    // comparison.
    for (const Case& c : {Case{{3, 1, 7, 2}, "max", 7}, Case{{3, 1, 7, 2}, "min", 1},
                          Case{{3, 1, 7, 2}, std::nullopt, 7}, Case{{3, 1, 7, 2}, "MIN", 7},
                          Case{{9, 1, 2}, "max", 9}, Case{{-9, 1, 2}, "min", -9}, Case{{4, 4}, "min", 4}}) {
        EXPECT_EQ(find_maximum(c.a, c.minmax), c.expected) << c.minmax.value_or("(absent)");
    }
}

TEST(FindMaximum, AnArrayOfOneElementIsASubscriptError) {
    for (const std::vector<double>& a : {std::vector<double>{5}, std::vector<double>{}}) {
        try {
            find_maximum(a, "max");
            ADD_FAILURE() << "no error for " << a.size() << " elements";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), err::kSubscriptOutOfRange);
        }
    }
}

// Three points 100 twips apart: the two ends of the range after the guards,
// then a value a little above it. Without absolute_reference the range fills
// 950 of the 1000 twips above the bottom edge y = 5000.
TEST(DrawFunction, RangeGuardsWidenAnEmptyNarrowOrInvertedRange) {
    struct Case {
        double f_min, f_max;
        double low, high;  // the range the guards make
    };
    // Several of the widened ranges end at low + 10 * |f_max|: 5 + 50 = 55, -4 + 40 = 36 and 1 +
    // 10.000001 = 11.000001. An empty range at zero becomes 0..1, and the inverted 3..0 becomes
    // 3..103.
    for (const Case& c : {Case{0, 0, 0, 1}, Case{5, 5, 5, 55}, Case{3, 0, 3, 103}, Case{-4, -4, -4, 36},
                          Case{1, 1.0000001, 1, 11.000001}}) {
        // The third value pins the upper bound: high must still be inside, at 5000 - 950 = 4050,
        // while high + 0.001 must get the marker for a value above the range and no line.
        Plot plot{.x_length = 200, .f = {c.low, c.high, c.high + 0.001}, .f_min = c.f_min, .f_max = c.f_max};
        EXPECT_EQ(plot.Draw(), (Log{"Circle(0,5000,10,&H6400)", "Circle(100,5000,10,&H6400)",
                                    "Line(100,4050,0,5000,&HFF)", "Circle(200,5000,10,&H64AA00)"}))
            << c.f_min << ".." << c.f_max;
    }
}

// Single calls and every point, line and text they draw (markers in dark
// green at the bottom edge or the baseline, the curve in its colour).
TEST(DrawFunction, DrawsEachPointWhereItsValueAndTheRangeSay) {
    // Marker colours tell where a value lies: &H6400 inside the range, &H64AA00 above it, &H64AA
    // below it. A joined line runs from the new point back to the one before, so the first point
    // has none, and a point outside the range has only its marker.
    struct Case {
        const char* what;
        Plot plot;
        Log drawn;
    };
    // An example of the sums: 0.2 in the range 0..3 lies at 5000 - 0.2 * 950 / 3 = 4936.7, drawn
    // at 4937. The legend's dot sits 200 twips below the baseline, as in 4525 + 200 = 4725. With
    // DrawAsLine false each inside point gets a dot and its own line to the baseline instead of a
    // line to its neighbour.
    const Case cases[] = {
        {"all zero values in an empty range lie on the bottom edge",
         Plot{.f = {0, 0}, .f_min = 0, .f_max = 0},
         {"Circle(0,5000,10,&H6400)", "Circle(100,5000,10,&H6400)", "Line(100,5000,0,5000,&HFF)"}},
        {"... and, with absolute_reference, on the baseline there",
         Plot{.f = {0, 0}, .absolute_reference = true, .f_min = 0, .f_max = 0},
         {"Circle(0,5000,10,&H6400)", "Circle(100,5000,10,&H6400)", "Line(100,5000,0,5000,&HFF)"}},
        // -2..1: magnitude 2, range -2..2, ratio 950/4, baseline 5000 - 475.
        {"absolute_reference with a negative minimum puts zero on a raised baseline",
         Plot{.x_length = 300,
              .f = {-2, 0, 2, 3},
              .absolute_reference = true,
              .f_min = -2,
              .f_max = 1,
              .Legend = "L"},
         {"Circle(0,4525,10,&H6400)", "Circle(100,4525,10,&H6400)", "Line(100,4525,0,5000,&HFF)",
          "Circle(200,4525,10,&H6400)", "Line(200,4050,100,4525,&HFF)", "Circle(300,4525,10,&H64AA00)",
          "Circle(0,4725,1,&HFFFFFF)", "PrintLn(L)"}},
        // 0.5..3 becomes 0..3 on the bottom edge; 0.2 is inside and drawn.
        {"absolute_reference with a positive minimum starts the range at zero",
         Plot{.f = {0.2, 3}, .absolute_reference = true, .f_min = 0.5, .f_max = 3},
         {"Circle(0,5000,10,&H6400)", "Circle(100,5000,10,&H6400)", "Line(100,4050,0,4937,&HFF)"}},
        {"scale_function takes the range of the values, not the one given",
         Plot{.f = {2, 4}, .scale_function = true, .f_min = 100, .f_max = 200},
         {"Circle(0,5000,10,&H6400)", "Circle(100,5000,10,&H6400)", "Line(100,4050,0,5000,&HFF)"}},
        {"a narrow box draws only as many points as it has twips",
         Plot{.x_start0 = 1000, .x_length = 3, .f = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, .DrawAsLine = false},
         {"Circle(1000,5000,10,&H6400)", "Circle(1000,5000,10,&HFF)", "Line(1000,5000,1000,5000,&HFF)",
          "Circle(1001,5000,10,&H6400)", "Circle(1001,4050,10,&HFF)", "Line(1001,4050,1001,5000,&HFF)",
          "Circle(1002,5000,10,&H6400)", "Circle(1002,5000,10,&HFF)", "Line(1002,5000,1002,5000,&HFF)",
          "Circle(1003,5000,10,&H6400)", "Circle(1003,4050,10,&HFF)", "Line(1003,4050,1003,5000,&HFF)"}},
        // x = 0.5 + i * 1: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2; the bare legend keeps 0.5.
        {"a fractional start is rounded for each point half to even",
         Plot{.x_start0 = 0.5, .x_length = 2, .f = {0, 0, 0}, .Legend = ""},
         {"Circle(0,5000,10,&H6400)", "Circle(2,5000,10,&H6400)", "Line(2,5000,0,5000,&HFF)",
          "Circle(2,5000,10,&H6400)", "Line(2,5000,2,5000,&HFF)", "Circle(0.5,5200,1,&HFFFFFF)",
          "PrintLn()"}},
        // -2000..1000 against zero: magnitude 2000, ratio 4275/4000. The
        // baseline 2101 - 2137.5 = -36.5 and the point -36 + 2137.5 = 2101.5
        // are exact halves only when each product is rounded before the sum;
        // a fused multiply-add would draw them at -37 and 2101.
        {"coordinates at exact halves round to even on every processor",
         Plot{.x_start0 = 810,
              .y_start0 = 2101,
              .x_length = 3,
              .y_length = 4500,
              .f = {0, 1000, -2000, 0},
              .absolute_reference = true,
              .DrawAsLine = false,
              .f_min = -2000,
              .f_max = 1000},
         {"Circle(810,-36,10,&H6400)", "Circle(810,-36,10,&HFF)", "Line(810,-36,810,-36,&HFF)",
          "Circle(811,-36,10,&H6400)", "Circle(811,-1105,10,&HFF)", "Line(811,-1105,811,-36,&HFF)",
          "Circle(812,-36,10,&H6400)", "Circle(812,2102,10,&HFF)", "Line(812,2102,812,-36,&HFF)",
          "Circle(813,-36,10,&H6400)", "Circle(813,-36,10,&HFF)", "Line(813,-36,813,-36,&HFF)"}},
        // -1..1 over 950 twips: ratio 475.
        {"the bounds count as inside, values outside are marked above or below",
         Plot{.x_length = 300, .f = {1, -1, 2, -2}, .DrawAsLine = false, .f_min = -1, .f_max = 1},
         {"Circle(0,5000,10,&H6400)", "Circle(0,4050,10,&HFF)", "Line(0,4050,0,5000,&HFF)",
          "Circle(100,5000,10,&H6400)", "Circle(100,5000,10,&HFF)", "Line(100,5000,100,5000,&HFF)",
          "Circle(200,5000,10,&H64AA00)", "Circle(300,5000,10,&H64AA)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.plot.Draw(), c.drawn) << c.what;
}

TEST(DrawFunction, AJoinedLineComingBackIntoTheRangeStartsAtTheBoxEdge) {
    struct Case {
        double outside;
        const char* marker;
        const char* backLine;  // from point 2 to point 1 at the edge it left through
    };
    for (const Case& c : {Case{2, "&H64AA00", "Line(200,4525,100,4000,&HFF)"},
                          Case{-1, "&H64AA", "Line(200,4525,100,5000,&HFF)"}}) {
        // The middle value is outside 0..1, so no line leads to it. After a value above, the line
        // back ends at the full box height, 5000 - 1000 = 4000, not at 4050 where the range ends;
        // after one below, it ends at the bottom edge. The value 0.5 itself lies at 5000 - 475 =
        // 4525.
        Plot plot{.x_length = 200, .f = {0.5, c.outside, 0.5}};
        EXPECT_EQ(plot.Draw(),
                  (Log{"Circle(0,5000,10,&H6400)", std::string("Circle(100,5000,10,") + c.marker + ")",
                       "Circle(200,5000,10,&H6400)", c.backLine}))
            << c.outside;
    }
}

TEST(DrawFunction, LabelStepIsAnEighthOfTheLastIndexRoundedHalfToEven) {
    struct Case {
        int lastIndex;
        int step;
    };
    // 12 / 8 = 1.5 gives 2, 20 / 8 = 2.5 also gives 2, and 28 / 8 = 3.5 gives 4. The smallest case
    // is 5, because last index 4 gives 0.5, which rounds to a step of 0.
    for (Case c : {Case{5, 1}, Case{8, 1}, Case{12, 2}, Case{20, 2}, Case{28, 4}}) {
        RecordingSurface s;
        // The legend is needed: printed values without one end in a type mismatch.
        Plot{.x_length = c.lastIndex * 100,
             .DrawNumbers = true,
             .f = std::vector<double>(static_cast<std::size_t>(c.lastIndex) + 1, 0.0),
             .Legend = "T"}
            .On(s);
        // Values are printed without ending the line, the closing text with it, so endLine
        // separates the two.
        std::vector<double> printedAt, expected;
        for (const SurfaceOp& op : s.Ops())
            if (op.kind == SurfaceOp::Print && !op.endLine) printedAt.push_back(op.atX);
        for (int i = 0; i <= c.lastIndex; i += c.step) expected.push_back(i * 100);
        EXPECT_EQ(printedAt, expected) << "last index " << c.lastIndex;
    }
}

TEST(DrawFunction, PrintedValuesFollowTheCurveAndEndWithTheScaleAndTheLegend) {
    // Values -0.75 .. 1.5 in steps of 0.25: magnitude 1.5, label step 1.
    std::vector<double> f;
    for (int i = 0; i <= 9; ++i) f.push_back((i - 3) / 4.0);
    RecordingSurface s;
    Plot{.x_start0 = 100,
         .x_length = 900,
         .graph_number = 2,
         .DrawNumbers = true,
         .f = f,
         .f_min = -0.75,
         .f_max = 1.5,
         .Legend = "Charge"}
        .On(s);

    Log tail;
    bool inNumbers = false;
    for (const SurfaceOp& op : s.Ops()) {
        // Collecting starts at the first colour change. The curve makes none, but the dot of the
        // first value is drawn just before it, so the expected list has dots only from the second
        // value on.
        if (op.kind == SurfaceOp::ForeColor) inNumbers = true;
        if (inNumbers) tail.push_back(op.ToString());
    }
    // Printed values are fractions of the magnitude 1.5, which the closing text gives as the
    // factor: -0.75 / 1.5 = -0.50 and -0.5 / 1.5 = -0.333, up to 1.5 / 1.5 = 1.00.
    const char* texts[] = {"-0.50", "-0.333", "-0.167", "0.00",  "0.167",
                           "0.333", "0.50",   "0.667",  "0.833", "1.00"};
    Log expected;
    for (int i = 0; i <= 9; ++i) {
        if (i > 0) expected.push_back("Circle(" + std::to_string(100 + i * 100) + ",5500,10,&HFF)");
        expected.push_back("ForeColor(&HFF)");
        expected.push_back(std::string("Print(") + texts[i] + ")");
    }
    expected.push_back("PrintLn(     * 1.5   = Charge)");
    EXPECT_EQ(tail, expected);

    // Each value starts at its dot; the closing text follows the last value.
    const SurfaceOp& first = *std::find_if(s.Ops().begin(), s.Ops().end(),
                                           [](const SurfaceOp& op) { return op.kind == SurfaceOp::Print; });
    EXPECT_EQ(first.atX, 100);
    // 5000 + 2 * 200 + 100: the row starts 100 twips below the box and moves down by 200 for each
    // step of graph_number.
    EXPECT_EQ(first.atY, 5500);
    const SurfaceOp& last = s.Ops()[s.Ops().size() - 2];
    const SurfaceOp& closing = s.Ops().back();
    EXPECT_EQ(last.atX, 1000);
    // The closing text carries on where the last value stopped, four characters further on, the
    // width of "1.00".
    EXPECT_EQ(closing.atX, 1000 + RecordingSurface::kCharWidth * 4);
    EXPECT_EQ(closing.atY, 5500);
    EXPECT_EQ(closing.color, kCurve);
    EXPECT_EQ(s.ForeColor(), kCurve);
}

TEST(DrawFunction, TheRowOfPrintedValuesMustFitSixteenBits) {
    struct Case {
        std::int16_t graph_number;
        int error;
        double rowY;
    };
    // graph_number * 200 must fit 16 bits: 163 * 200 = 32600 does, 164 * 200 = 32800 exceeds 32767
    // and -32800 lies below -32768. Only this product is limited, as the row at 5000 + 32600 + 100
    // = 37700 is accepted.
    for (Case c : {Case{163, 0, 5000 + 32600 + 100}, Case{-163, 0, 5000 - 32600 + 100},
                   Case{164, err::kOverflow, 0}, Case{-164, err::kOverflow, 0}}) {
        RecordingSurface s;
        Plot plot{.x_length = 500,
                  .graph_number = c.graph_number,
                  .DrawNumbers = true,
                  .f = {0, 0, 0, 0, 0, 0},
                  .Legend = "T"};
        EXPECT_EQ(ErrorOf(plot, s), c.error) << c.graph_number;
        std::vector<double> rows;
        for (const SurfaceOp& op : s.Ops())
            if (op.kind == SurfaceOp::Print) rows.push_back(op.atY);
        // Seven entries are the six values and the closing text, all on one row. After the
        // overflow nothing may be printed; whether the curve was drawn is not checked here.
        if (c.error == 0)
            EXPECT_EQ(rows, std::vector<double>(7, c.rowY)) << c.graph_number;
        else
            EXPECT_TRUE(rows.empty()) << c.graph_number;
    }
}

TEST(DrawFunction, AnEmptyLegendIsStillPrintedAndAnAbsentOneIsNot) {
    struct Case {
        std::optional<std::string> legend;
        Log after;
    };
    for (const Case& c : {Case{"", {"ForeColor(&HEFFFFF)", "Circle(0,5200,1,&HFFFFFF)", "PrintLn()"}},
                          Case{"Sum", {"ForeColor(&HEFFFFF)", "Circle(0,5200,1,&HFFFFFF)", "PrintLn(Sum)"}},
                          Case{std::nullopt, {}}}) {
        RecordingSurface s;
        Plot{.f = {0, 0}, .Legend = c.legend}.On(s);
        Log after;
        // The first three operations are the two markers and the line of the curve.
        for (std::size_t i = 3; i < s.Ops().size(); ++i) after.push_back(s.Ops()[i].ToString());
        EXPECT_EQ(after, c.after) << c.legend.value_or("(absent)");
        if (!c.after.empty()) {
            // ToString gives no position for printed text, so the place is checked here: the text
            // starts at the legend's dot. It takes the fore colour, unlike the closing text after
            // printed values, which keeps the curve's.
            EXPECT_EQ(s.Ops().back().atX, 0);
            EXPECT_EQ(s.Ops().back().atY, 5200);
            EXPECT_EQ(s.Ops().back().color, kForeColor);
        }
    }
}

// Calls that draw nothing, or stop with an error: what was drawn before it,
// and nothing after. `drawn` is every operation on the surface.
TEST(DrawFunction, FaultsStopTheDrawingWithTheirErrorAndNothingAfterIt) {
    // The cases also fix the order of the steps. scale_function takes the range first, so one
    // element fails as in find_maximum; without it a single element returns early, before a label
    // step of 0 could matter. The curve is drawn before the values, and the values before the
    // legend is needed.
    struct Case {
        const char* what;
        Plot plot;
        int error;  // 0: none
        Log drawn;
    };
    // Coordinates at exact halves go to even: 0.25 lies at 4762.5, drawn at 4762, and 0.75 at
    // 4287.5, drawn at 4288. The range -1e308..1e308 has a width of 2e308, above the largest
    // double, about 1.8e308.
    const Case cases[] = {
        {"an array of one element draws nothing, not even the legend",
         Plot{.f = {0.5}, .Legend = "L"}, 0, {}},
        {"... nor with printed values", Plot{.DrawNumbers = true, .f = {0.5}, .Legend = "L"}, 0, {}},
        {"an empty array draws nothing", Plot{.f = {}, .Legend = "L"}, 0, {}},
        {"... nor with printed values", Plot{.DrawNumbers = true, .f = {}, .Legend = "L"}, 0, {}},
        {"scale_function over one element is a subscript error before anything is drawn",
         Plot{.f = {0.5}, .scale_function = true, .Legend = "L"}, err::kSubscriptOutOfRange, {}},
        {"a range beyond the double range is an overflow, not an infinite scale",
         Plot{.f = {0, 1}, .f_min = -1e308, .f_max = 1e308}, err::kOverflow, {}},
        {"fewer than six points with printed values are a division by zero after the curve",
         Plot{.x_length = 400, .DrawNumbers = true, .f = {0, 0.25, 0.5, 0.75, 1}, .Legend = "T"},
         err::kDivisionByZero,
         {"Circle(0,5000,10,&H6400)", "Circle(100,5000,10,&H6400)", "Line(100,4762,0,5000,&HFF)",
          "Circle(200,5000,10,&H6400)", "Line(200,4525,100,4762,&HFF)", "Circle(300,5000,10,&H6400)",
          "Line(300,4288,200,4525,&HFF)", "Circle(400,5000,10,&H6400)", "Line(400,4050,300,4288,&HFF)"}},
        // The curve, then each value at its dot 100 twips below the box,
        // and no closing text.
        {"printed values without a legend are a type mismatch at the closing text",
         Plot{.x_length = 500, .DrawNumbers = true, .f = {0, 0, 0, 0, 0, 1}}, err::kTypeMismatch,
         {"Circle(0,5000,10,&H6400)", "Circle(100,5000,10,&H6400)", "Line(100,5000,0,5000,&HFF)",
          "Circle(200,5000,10,&H6400)", "Line(200,5000,100,5000,&HFF)", "Circle(300,5000,10,&H6400)",
          "Line(300,5000,200,5000,&HFF)", "Circle(400,5000,10,&H6400)", "Line(400,5000,300,5000,&HFF)",
          "Circle(500,5000,10,&H6400)", "Line(500,4050,400,5000,&HFF)", "Circle(0,5100,10,&HFF)",
          "ForeColor(&HFF)", "Print(0.00)", "Circle(100,5100,10,&HFF)", "ForeColor(&HFF)", "Print(0.00)",
          "Circle(200,5100,10,&HFF)", "ForeColor(&HFF)", "Print(0.00)", "Circle(300,5100,10,&HFF)",
          "ForeColor(&HFF)", "Print(0.00)", "Circle(400,5100,10,&HFF)", "ForeColor(&HFF)", "Print(0.00)",
          "Circle(500,5100,10,&HFF)", "ForeColor(&HFF)", "Print(1.00)"}},
    };
    for (const Case& c : cases) {
        RecordingSurface s;
        EXPECT_EQ(ErrorOf(c.plot, s), c.error) << c.what;
        Log drawn;
        for (const SurfaceOp& op : s.Ops()) drawn.push_back(op.ToString());
        EXPECT_EQ(drawn, c.drawn) << c.what;
    }
}

}  // namespace
}  // namespace vantrel
