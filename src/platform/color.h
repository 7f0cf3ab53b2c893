/*
 * Packs three colour channels into one integer and takes them apart again.
 */
#pragma once

#include <cstdint>

namespace vantrel {

// A 24-bit colour &H00BBGGRR.
using Color = std::uint32_t;

// The masks keep a channel out of its neighbours: 256 becomes 0, -1 becomes 255.
constexpr Color RGB(int r, int g, int b) {
    return static_cast<Color>(r & 0xFF) | (static_cast<Color>(g & 0xFF) << 8) |
           (static_cast<Color>(b & 0xFF) << 16);
}
constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

}  // namespace vantrel
