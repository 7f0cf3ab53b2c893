/*
 * Turns control positions in twips and packed colours into Qt's pixels and colour types.
 */
#pragma once

#include <cmath>

#include <QColor>
#include <QRect>

#include "platform/color.h"
#include "platform/controls.h"

namespace vantrel::qt {

// 15 twips to one device-independent pixel.
inline constexpr double kTwipsPerPixel = 15.0;

// Rounds to the nearest pixel: 22 twips give 1, 23 give 2, which PixelsToTwips turns into 30.
inline int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline int PixelsToTwips(int pixels) { return pixels * static_cast<int>(kTwipsPerPixel); }

inline QRect PixelRect(const Control& c) {
    // Position and size round separately: Left 7 and Width 7 both give 0, though their sum, 14,
    // would give 1.
    return QRect(TwipsToPixels(c.Left()), TwipsToPixels(c.Top()), TwipsToPixels(c.Width()),
                 TwipsToPixels(c.Height()));
}

// &H00BBGGRR
inline QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline QRgb ToQRgb(Color c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

}  // namespace vantrel::qt
