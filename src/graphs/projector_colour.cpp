/*
 * Darkens a colour that contrasts too little with white, by decoding its channels to linear light,
 * scaling all three by one factor and encoding them again.
 */
#include "graphs/projector_colour.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Clamped first, so that the result stays within 0 to 255.
int Encoded(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<int>(std::floor(c * 255.0));
}

constexpr double kWantedContrast = 4.6;
// The contrast formula solved for luminance: 1.05 / 4.6 - 0.05 is about 0.178. White, with
// luminance 1, is thus scaled by 0.178 and comes out as RGB(117, 117, 117).
constexpr double kMaxLuminance = 1.05 / kWantedContrast - 0.05;

}  // namespace

double RelativeLuminance(Color c) {
    return 0.2126 * Linear(RedOf(c)) + 0.7152 * Linear(GreenOf(c)) + 0.0722 * Linear(BlueOf(c));
}

double ContrastWithWhite(Color c) {
    return 1.05 / (RelativeLuminance(c) + 0.05);
}

Color ProjectorColour(Color c) {
    const double l = RelativeLuminance(c);
    if (l <= kMaxLuminance) return RGB(RedOf(c), GreenOf(c), BlueOf(c));
    // Scaling the linear channels alike keeps the hue and scales the
    // luminance; rounding down keeps it below the bound.
    const double f = kMaxLuminance / l;
    return RGB(Encoded(Linear(RedOf(c)) * f), Encoded(Linear(GreenOf(c)) * f),
               Encoded(Linear(BlueOf(c)) * f));
}

}  // namespace vantrel
