#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <QImage>

namespace vantrel::qt {

// Small circles pre-rendered once per colour and radius and then stamped as
// rows of pixels: a plotted point costs a few stores instead of a painter
// call. The stamps are rendered by QPainter exactly as a larger circle is
// drawn, so small and large circles look alike.
class DotStamps {
public:
    struct Span {
        int dy;   // row, relative to the centre pixel
        int dx;   // first column, relative to the centre pixel
        int length;
        QRgb color;
    };
    struct Stamp {
        std::vector<Span> spans;
    };

    // Radii up to this many device pixels are stamped.
    static constexpr double kMaxRadius = 8.0;

    // radius and penWidth in device pixels; fill only when filled.
    const Stamp& Get(double radius, double penWidth, QRgb line, bool filled, QRgb fill);

    // Writes the stamp centred on pixel (cx, cy) of an opaque 32-bit image,
    // clipped to the image.
    static void Put(QImage& image, const Stamp& stamp, int cx, int cy);

    std::size_t CachedCount() const { return m_cache.size(); }

private:
    static Stamp Render(double radius, double penWidth, QRgb line, bool filled, QRgb fill);

    std::unordered_map<std::uint64_t, Stamp> m_cache;
    std::uint64_t m_lastKey = ~std::uint64_t{0};
    const Stamp* m_last = nullptr;
};

}  // namespace vantrel::qt
