#pragma once

#include <string>

#include "platform/color.h"

namespace vantrel::test {

class ProgramFolder;

// The colours of the small conductor's graphs (&H00BBGGRR).
inline constexpr Color kCurrentColour = 0x0000FF;       // red
inline constexpr Color kConductivityColour = 0x00FF00;  // green
// The potential is drawn in 16776960 with the bit of 16 in its blue byte cleared.
inline constexpr Color kPotentialColour = 0xEFFF00;

// A library of one conductivity model and its problem "small_conductor":
// twenty cells, ten steps, the slide at step 5. Returns the problem's
// address ending, for waiting on the viewer.
std::string WriteSmallConductor(ProgramFolder& folder);

}  // namespace vantrel::test
