#pragma once

#include <QColor>
#include <QImage>

namespace vantrel::qt {

// The relative luminance of a colour (0 for black, 1 for white), and the
// contrast ratio of two colours, 1 to 21.
double RelativeLuminance(QRgb c);
double ContrastRatio(QRgb a, QRgb b);

// The colour of the same hue, darkened as far as it takes to have a contrast
// of at least 4.6 with white; a colour dark enough already stays.
QRgb ProjectorColour(QRgb c);

// A picture drawn on `back` as it reads on a projector: the back colour
// white, every other colour its projector colour; with `widen`, lines one
// pixel wider.
QImage ProjectorPicture(const QImage& picture, QRgb back, bool widen);

}  // namespace vantrel::qt
