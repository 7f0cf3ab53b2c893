#pragma once

#include <algorithm>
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
        int dy;  // row, relative to the centre pixel
        int dx;  // first column, relative to the centre pixel
        int length;
        QRgb color;
    };
    struct Stamp {
        std::vector<Span> spans;
        int extent = 0;  // no span reaches further from the centre pixel
    };

    // Radii up to this many device pixels are stamped.
    static constexpr double kMaxRadius = 8.0;

    // radius and penWidth in device pixels; fill only when filled.
    const Stamp& Get(double radius, double penWidth, QRgb line, bool filled, QRgb fill) {
        // A run plots point after point with the same dot.
        if (m_last && radius == m_lastRadius && penWidth == m_lastPenWidth && line == m_lastLine &&
            filled == m_lastFilled && fill == m_lastFill)
            return *m_last;
        return Find(radius, penWidth, line, filled, fill);
    }

    // The pixels of a 32-bit image, taken once: a stamp is written straight
    // into them.
    struct Pixels {
        uchar* bits = nullptr;
        qsizetype stride = 0;
        int width = 0;
        int height = 0;
    };

    // Writes the stamp centred on pixel (cx, cy), clipped to the image.
    static void Put(const Pixels& image, const Stamp& stamp, int cx, int cy) {
        const int e = stamp.extent;
        if (cx - e >= 0 && cy - e >= 0 && cx + e < image.width && cy + e < image.height) {
            // Wholly inside, as nearly every dot of a run is: no clipping.
            uchar* centre = image.bits + cy * image.stride;
            for (const Span& s : stamp.spans) {
                QRgb* at = reinterpret_cast<QRgb*>(centre + s.dy * image.stride) + cx + s.dx;
                for (int k = 0; k < s.length; ++k) at[k] = s.color;
            }
            return;
        }
        for (const Span& s : stamp.spans) {
            const int y = cy + s.dy;
            if (y < 0 || y >= image.height) continue;
            const int x0 = std::max(cx + s.dx, 0);
            const int x1 = std::min(cx + s.dx + s.length, image.width);
            if (x0 >= x1) continue;
            QRgb* row = reinterpret_cast<QRgb*>(image.bits + y * image.stride);
            std::fill(row + x0, row + x1, s.color);
        }
    }

    std::size_t CachedCount() const { return m_cache.size(); }

private:
    const Stamp& Find(double radius, double penWidth, QRgb line, bool filled, QRgb fill);
    static Stamp Render(double radius, double penWidth, QRgb line, bool filled, QRgb fill);

    std::unordered_map<std::uint64_t, Stamp> m_cache;
    const Stamp* m_last = nullptr;
    double m_lastRadius = 0;
    double m_lastPenWidth = 0;
    QRgb m_lastLine = 0;
    bool m_lastFilled = false;
    QRgb m_lastFill = 0;
};

}  // namespace vantrel::qt
