#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QImage>

#include "qt/qt_dot_stamps.h"

namespace vantrel::qt {

// Short lines pre-rendered by the painter and then stamped as rows of pixels,
// as small circles are. A line between whole twips starts at some place
// inside its first device pixel; what the painter draws from there for a
// given extent is the same wherever that pixel lies, so one rendering serves
// every such line that lies whole inside the image.
//
// At one device pixel per 15 twips a start is one of 15 x 15 exact places
// and the stamps are the painter's own pixels. At any other scale the start
// is kept to a sixtieth of a pixel, its exact place where 15 twips make a
// whole number of quarter pixels; the painter rounds the ends of a line on
// its own, so a few pixels in a thousand lie one pixel from its.
class LineStamps {
public:
    struct Span {
        int dy;  // row, relative to the first pixel
        int dx;  // first column, relative to the first pixel
        int length;
    };
    struct Stamp {
        std::vector<Span> spans;
        // What the spans cover, relative to the first pixel.
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    // Lines reaching no further than this many twips either way are stamped.
    static constexpr int kMaxExtent = 120;
    // Scales up to this many device pixels per 15 twips are stamped; beyond
    // it a short line is long enough for the painter.
    static constexpr double kMaxScale = 4.0;

    // Device pixels per 15 twips, and the pen's width in device pixels.
    // A change drops the stamps made for the old ones.
    void SetScale(double scale, double penWidth);

    // Where a line from (x1, y1) twips starts: its first device pixel, and
    // the key of its place inside that pixel.
    struct Start {
        int px, py;
        std::uint32_t place;
    };
    Start StartOf(int x1, int y1) const {
        if (m_exact) {
            const int px = FirstPixel(x1), py = FirstPixel(y1);
            return {px, py, Place(x1 - 15 * px, y1 - 15 * py)};
        }
        const auto [px, fx] = Split(x1 * m_perTwip);
        const auto [py, fy] = Split(y1 * m_perTwip);
        return {px, py, Place(fx, fy)};
    }

    // The stamp of the line from `start` by (dx, dy) twips, drawn with the
    // pen. |dx| and |dy| are at most kMaxExtent.
    const Stamp& Get(const Start& start, int dx, int dy) {
        const std::uint32_t key = start.place | (static_cast<std::uint32_t>(dx + 128) << 12) |
                                  (static_cast<std::uint32_t>(dy + 128) << 20);
        // A small table of recent shapes in front of the map: a curve
        // repeats its few shapes point after point.
        Recent& r = m_recent[(key ^ (key >> 13)) & (kRecent - 1)];
        if (r.stamp && r.key == key) return *r.stamp;
        r.key = key;
        r.stamp = &Find(key);
        return *r.stamp;
    }

    // The pixel a line from x1 (twips) starts in, at 15 twips a pixel.
    static int FirstPixel(int twips) { return twips >= 0 ? twips / 15 : -((-twips + 14) / 15); }

    // Writes the stamp from its first pixel (x0, y0); the caller has checked
    // that it lies inside the image.
    static void Put(const DotStamps::Pixels& image, const Stamp& stamp, int x0, int y0, QRgb color) {
        color |= 0xFF000000u;
        for (const Span& s : stamp.spans) {
            QRgb* row = reinterpret_cast<QRgb*>(image.bits + (y0 + s.dy) * image.stride) + x0 + s.dx;
            for (int i = 0; i < s.length; ++i) row[i] = color;
        }
    }

    std::size_t CachedCount() const { return m_cache.size(); }

private:
    static constexpr int kSteps = 60;  // places inside a pixel, either way
    static std::uint32_t Place(int fx, int fy) {
        return static_cast<std::uint32_t>(fx) | (static_cast<std::uint32_t>(fy) << 6);
    }
    // A device coordinate as its pixel and the sixtieth inside it.
    static std::pair<int, int> Split(double device) {
        const double pixel = std::floor(device);
        int step = static_cast<int>((device - pixel) * kSteps + 0.5);
        int p = static_cast<int>(pixel);
        if (step == kSteps) {
            ++p;
            step = 0;
        }
        return {p, step};
    }
    const Stamp& Find(std::uint32_t key);
    Stamp Render(int fx, int fy, int dx, int dy);

    struct Recent {
        std::uint32_t key = 0;
        const Stamp* stamp = nullptr;
    };
    static constexpr std::size_t kRecent = 1024;
    std::unordered_map<std::uint32_t, Stamp> m_cache;
    std::array<Recent, kRecent> m_recent{};
    QImage m_scratch;
    double m_scale = 1.0;
    double m_perTwip = 1.0 / 15;  // device pixels
    double m_penWidth = 1.0;
    bool m_exact = true;
    int m_origin = 0;  // the scratch image's first pixel
};

}  // namespace vantrel::qt
