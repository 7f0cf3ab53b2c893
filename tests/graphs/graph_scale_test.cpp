/*
 * Draws curves with draw_function onto a recording surface and holds GraphScale to the recorded
 * coordinates, so that the two cannot drift apart in rounding, range or number of samples. The
 * first test reads marker and line positions back from the log. The other two need no drawing and
 * check when Of gives no scale and how SampleAt turns an x into a sample index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphs/graph_scale.h"
#include "graphs/plotter.h"
#include "support/recording_surface.h"

namespace vantrel {
namespace {

using test::RecordingSurface;
using test::SurfaceOp;

// The scale must put every sample where the plotter draws it: the curve's
// segments end at (XAt(i), YAt(f[i])), and the range markers sit on the
// baseline at XAt(i), for boxes of every kind the program draws.
TEST(GraphScale, PutsEverySampleWhereThePlotterDrawsIt) {
    struct Case {
        const char* what;
        double x_start0;
        std::int32_t y_start0, x_length;
        double y_length;
        std::vector<double> f;
        double f_min, f_max;
    };
    const std::vector<Case> cases = {
        {"range from 0 up", 400, 2300, 4000, 2000, {0.002, 0.002, 0.001, 0.0005, 0.003}, 0, 0.004},
        {"range around 0", 50.5, 4700, 4000, 2000, {-0.05, 0.1, 0.02, -0.1, 0.0}, -0.1, 0.1},
        {"values beyond the range", 0, 6000, 8000, 4500, {3, -3, 1.5, 0.2, -1, 5, 0.1}, -2, 2},
        {"more samples than twips", 0, 2000, 5, 2000, {0, 1, -1, 0.5, 0.25, 1, 0, -0.5, 0.3}, -1, 1},
        {"empty range", 100, 3000, 300, 1000, {0, 0, 0}, 0, 0},
        {"narrow range", 100, 3000, 300, 1000, {5, 5, 5}, 5, 5},
        {"negative range only", 1050, 7900, 4000, 2000, {-3, -1, -2}, -4, -0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSurface s;
        // absolute_reference is true here, and Of takes no such flag, so the scale is compared in
        // that mode only.
        draw_function(c.x_start0, c.y_start0, c.x_length, c.y_length, 0, s, false, c.f, false, true, true,
                      c.f_min, c.f_max, 0xFF, std::string(), 0xFFFFFF);
        const auto scale =
            GraphScale::Of(c.x_start0, c.y_start0, c.x_length, c.y_length, c.f, c.f_min, c.f_max);
        ASSERT_TRUE(scale.has_value());
        std::vector<SurfaceOp> markers, lines;
        for (const SurfaceOp& op : s.Ops()) {
            // Radius 10 marks a sample. The empty legend still draws a dot of radius 1, which
            // would otherwise count as one marker too many.
            if (op.kind == SurfaceOp::Circle && op.c == 10) markers.push_back(op);
            if (op.kind == SurfaceOp::Line) lines.push_back(op);
        }
        ASSERT_EQ(markers.size(), static_cast<std::size_t>(scale->lastIndex) + 1);
        for (std::int32_t i = 0; i <= scale->lastIndex; ++i) {
            EXPECT_EQ(markers[static_cast<std::size_t>(i)].a, scale->XAt(i)) << i;
            EXPECT_EQ(markers[static_cast<std::size_t>(i)].b, scale->baseline) << i;
            EXPECT_EQ(scale->SampleAt(scale->XAt(i)), i);
        }
        // Each segment ends at a sample inside the range.
        for (const SurfaceOp& line : lines) {
            // a and b hold the end at the newer sample. The other end can lie on the box edge
            // after a value outside the range, so it is not compared.
            const std::int32_t i = scale->SampleAt(line.a);
            EXPECT_EQ(line.a, scale->XAt(i));
            EXPECT_EQ(line.b, scale->YAt(c.f[static_cast<std::size_t>(i)])) << "sample " << i;
        }
    }
}

TEST(GraphScale, PlacesNothingWhereThePlotterDrawsNoCurve) {
    EXPECT_FALSE(GraphScale::Of(0, 100, 100, 100, {}, 0, 1));
    EXPECT_FALSE(GraphScale::Of(0, 100, 100, 100, {1}, 0, 1));
    EXPECT_FALSE(GraphScale::Of(0, 100, 0, 100, {1, 2, 3}, 0, 1));
}

TEST(GraphScale, SampleAtKeepsToTheDrawnSamples) {
    // Five samples over 400 twips lie 100 apart from x = 1000, so the halfway point is 1050: 1049
    // still gives sample 0 and 1051 gives sample 1.
    const auto s = GraphScale::Of(1000, 3000, 400, 1000, {0, 1, 2, 3, 4}, 0, 4);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->SampleAt(-5000), 0);
    EXPECT_EQ(s->SampleAt(1049), 0);
    EXPECT_EQ(s->SampleAt(1051), 1);
    EXPECT_EQ(s->SampleAt(1400), 4);
    EXPECT_EQ(s->SampleAt(9000), 4);
}

}  // namespace
}  // namespace vantrel
