/*
 * Draws each short line shape once into a scratch image and keeps the pixels it covered as runs
 * per row, so that later lines of the same shape need no painter. On a miss in the recent table,
 * Get calls Find, which calls Render if the map has no stamp either. All stamps hold for one scale
 * and pen, set by SetScale.
 */
#include "qt/qt_line_stamps.h"

#include <algorithm>

#include <QPainter>

namespace vantrel::qt {

void LineStamps::SetScale(double scale, double penWidth) {
    if (scale == m_scale && penWidth == m_penWidth) return;
    m_scale = scale;
    m_perTwip = scale / 15;
    m_penWidth = penWidth;
    m_exact = scale == 1.0 && penWidth == 1.0;
    m_cache.clear();
    // These entries point into m_cache, so they must go whenever the map is cleared.
    m_recent.fill(Recent{});
    // A null image makes Render work out m_origin and the size again for the new scale and pen.
    m_scratch = QImage();
}

const LineStamps::Stamp& LineStamps::Find(std::uint32_t key) {
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        // A run's curves use some thousands of shapes; a runaway set is dropped.
        if (m_cache.size() > 16384) {
            m_cache.clear();
            m_recent.fill(Recent{});
        }
        // Undoes the packing of Place and Get: a stored 98 in the dx byte means 98 - 128 = -30
        // twips.
        const int fx = static_cast<int>(key & 0x3F), fy = static_cast<int>((key >> 6) & 0x3F);
        const int dx = static_cast<int>((key >> 12) & 0xFF) - 128,
                  dy = static_cast<int>((key >> 20) & 0xFF) - 128;
        it = m_cache.emplace(key, Render(fx, fy, dx, dy)).first;
    }
    return it->second;
}

LineStamps::Stamp LineStamps::Render(int fx, int fy, int dx, int dy) {
    if (m_scratch.isNull()) {
        // Room for the longest stamped line, its pen and its square ends
        // either way from the first pixel.
        m_origin = static_cast<int>(std::ceil(kMaxExtent * m_perTwip + m_penWidth)) + 3;
        // At scale 1 with a pen of 1, the origin is 8 + 1 + 3 = 12 and the image 25 pixels square.
        m_scratch = QImage(2 * m_origin + 1, 2 * m_origin + 1, QImage::Format_ARGB32_Premultiplied);
    }
    const int size = m_scratch.width();
    m_scratch.fill(Qt::transparent);
    {
        // The same pen as the surface's painter, in device pixels, moved by
        // whole pixels.
        QPainter p(&m_scratch);
        // Without antialiasing a pixel is either covered or not, so spans need no alpha.
        p.setRenderHint(QPainter::Antialiasing, false);
        QPen pen{QColor(Qt::white)};
        pen.setWidthF(m_penWidth);
        p.setPen(pen);
        if (m_exact) {
            // Here fx and fy are twips from 0 to 14; in the other branch they are sixtieths of a
            // pixel.
            p.drawLine(QPointF(m_origin + fx / 15.0, m_origin + fy / 15.0),
                       QPointF(m_origin + (fx + dx) / 15.0, m_origin + (fy + dy) / 15.0));
        } else {
            const QPointF from(m_origin + static_cast<double>(fx) / kSteps,
                               m_origin + static_cast<double>(fy) / kSteps);
            p.drawLine(from, from + QPointF(dx * m_perTwip, dy * m_perTwip));
        }
    }
    Stamp stamp;
    stamp.left = stamp.top = size;
    stamp.right = stamp.bottom = -size;
    for (int y = 0; y < size; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(m_scratch.constScanLine(y));
        int x = 0;
        while (x < size) {
            if (qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < size && qAlpha(row[x]) != 0) ++x;
            stamp.spans.push_back({y - m_origin, start - m_origin, x - start});
            stamp.left = std::min(stamp.left, start - m_origin);
            // x is already one past the run, and the bounds are inclusive.
            stamp.right = std::max(stamp.right, x - 1 - m_origin);
            stamp.top = std::min(stamp.top, y - m_origin);
            stamp.bottom = std::max(stamp.bottom, y - m_origin);
        }
    }
    if (stamp.spans.empty()) stamp.left = stamp.top = stamp.right = stamp.bottom = 0;
    return stamp;
}

}  // namespace vantrel::qt
