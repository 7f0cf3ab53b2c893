#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <QImage>

#include "platform/qt/qt_dot_stamps.h"

namespace vantrel::qt {

// Short lines pre-rendered by the painter and then stamped as rows of pixels,
// as small circles are. A line between whole twips starts at one of 15 x 15
// places inside its first pixel; what the painter draws from there for a given
// extent is the same wherever that pixel lies, so one rendering serves every
// such line that lies whole inside the image. For a device pixel ratio of 1.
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

    // The stamp of the line from (x1, y1) to (x1 + dx, y1 + dy), in twips,
    // drawn with a pen one pixel wide. |dx| and |dy| are at most kMaxExtent.
    const Stamp& Get(int x1, int y1, int dx, int dy) {
        const std::uint32_t key = Key(x1 - 15 * FirstPixel(x1), y1 - 15 * FirstPixel(y1), dx, dy);
        // A small table of recent shapes in front of the map: a curve
        // repeats its few shapes point after point.
        Recent& r = m_recent[(key ^ (key >> 13)) & (kRecent - 1)];
        if (r.stamp && r.key == key) return *r.stamp;
        r.key = key;
        r.stamp = &Find(key);
        return *r.stamp;
    }

    // The pixel a line from x1 (twips) starts in.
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
    static std::uint32_t Key(int fx, int fy, int dx, int dy) {
        return static_cast<std::uint32_t>(fx) | (static_cast<std::uint32_t>(fy) << 4) |
               (static_cast<std::uint32_t>(dx + 128) << 8) | (static_cast<std::uint32_t>(dy + 128) << 16);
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
};

}  // namespace vantrel::qt
