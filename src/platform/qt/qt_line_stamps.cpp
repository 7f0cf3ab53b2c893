#include "platform/qt/qt_line_stamps.h"

#include <algorithm>

#include <QPainter>

namespace vantrel::qt {

namespace {
// The first pixel of the scratch image's line: room for the longest stamped
// line and its square ends either way.
constexpr int kOrigin = LineStamps::kMaxExtent / 15 + 3;
constexpr int kScratchSize = 2 * kOrigin + 1;
}  // namespace

const LineStamps::Stamp& LineStamps::Find(std::uint32_t key) {
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        // A run's curves use some thousands of shapes; a runaway set is dropped.
        if (m_cache.size() > 16384) {
            m_cache.clear();
            m_recent.fill(Recent{});
        }
        const int fx = static_cast<int>(key & 0xF), fy = static_cast<int>((key >> 4) & 0xF);
        const int dx = static_cast<int>((key >> 8) & 0xFF) - 128, dy = static_cast<int>((key >> 16) & 0xFF) - 128;
        it = m_cache.emplace(key, Render(fx, fy, dx, dy)).first;
    }
    return it->second;
}

LineStamps::Stamp LineStamps::Render(int fx, int fy, int dx, int dy) {
    if (m_scratch.isNull()) m_scratch = QImage(kScratchSize, kScratchSize, QImage::Format_ARGB32_Premultiplied);
    m_scratch.fill(Qt::transparent);
    {
        // The same pen and coordinates in pixels as the surface's painter,
        // moved by whole pixels.
        QPainter p(&m_scratch);
        p.setRenderHint(QPainter::Antialiasing, false);
        QPen pen{QColor(Qt::white)};
        pen.setWidthF(1.0);
        p.setPen(pen);
        p.drawLine(QPointF(kOrigin + fx / 15.0, kOrigin + fy / 15.0),
                   QPointF(kOrigin + (fx + dx) / 15.0, kOrigin + (fy + dy) / 15.0));
    }
    Stamp stamp;
    stamp.left = stamp.top = kScratchSize;
    stamp.right = stamp.bottom = -kScratchSize;
    for (int y = 0; y < kScratchSize; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(m_scratch.constScanLine(y));
        int x = 0;
        while (x < kScratchSize) {
            if (qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < kScratchSize && qAlpha(row[x]) != 0) ++x;
            stamp.spans.push_back({y - kOrigin, start - kOrigin, x - start});
            stamp.left = std::min(stamp.left, start - kOrigin);
            stamp.right = std::max(stamp.right, x - 1 - kOrigin);
            stamp.top = std::min(stamp.top, y - kOrigin);
            stamp.bottom = std::max(stamp.bottom, y - kOrigin);
        }
    }
    if (stamp.spans.empty()) stamp.left = stamp.top = stamp.right = stamp.bottom = 0;
    return stamp;
}

}  // namespace vantrel::qt
