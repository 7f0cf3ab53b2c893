#include <gtest/gtest.h>

#include <cmath>

#include "graphs/projector_colour.h"

namespace vantrel {
namespace {

// The colours the shipped articles and the plotter use, and the extremes.
TEST(ProjectorColour, EveryColourReadsOnWhiteInItsOwnHueAndDarkOnesStay) {
    const Color colours[] = {0xFFFFFF, 0xEFFFFF,         0x00FFFF,        0x8080FF, 0x80FF80,
                             0xEF80FF, 0xC0C0C0,         0x00FF00,        0xFFFF00, 0x0000FF,
                             0xFF0000, RGB(0, 170, 100), RGB(170, 100, 0)};
    for (Color c : colours) {
        SCOPED_TRACE(c);
        const Color dark = ProjectorColour(c);
        EXPECT_GE(ContrastWithWhite(dark), 4.5);
        EXPECT_LE(RelativeLuminance(dark), RelativeLuminance(c));
        // The same hue: the channels keep their order and a zero stays zero.
        EXPECT_EQ(RedOf(c) == 0, RedOf(dark) == 0);
        EXPECT_EQ(GreenOf(c) == 0, GreenOf(dark) == 0);
        EXPECT_EQ(BlueOf(c) == 0, BlueOf(dark) == 0);
        EXPECT_EQ(RedOf(c) >= GreenOf(c), RedOf(dark) >= GreenOf(dark));
        EXPECT_EQ(GreenOf(c) >= BlueOf(c), GreenOf(dark) >= BlueOf(dark));
    }
    // Dark enough already: unchanged.
    for (Color c : {RGB(0, 100, 0), RGB(0, 0, 0), RGB(120, 0, 0), RGB(0, 0, 200)})
        EXPECT_EQ(ProjectorColour(c), c);
    EXPECT_NEAR(ContrastWithWhite(0xFFFFFF), 1.0, 1e-9);
    EXPECT_NEAR(ContrastWithWhite(0), 21.0, 1e-9);
}

}  // namespace
}  // namespace vantrel
