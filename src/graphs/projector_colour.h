#pragma once

#include "platform/color.h"

namespace vantrel {

// The relative luminance of a colour, 0 for black to 1 for white, and its
// contrast ratio with white, 1 to 21.
double RelativeLuminance(Color c);
double ContrastWithWhite(Color c);

// The colour of the same hue, darkened as far as it takes to have a contrast
// of at least 4.6 with white (room for rounding above the 4.5 a text needs);
// a colour dark enough already stays.
Color ProjectorColour(Color c);

}  // namespace vantrel
