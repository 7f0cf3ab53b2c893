/*
 * Renders a small circle once with QPainter and cuts the picture into rows of equal colour, so
 * that plotting a point needs no painter. Find looks the dot up by a packed key, has Render make
 * it on a miss, and then records it with its exact arguments for the shortcut in Get.
 */
#include "qt/qt_dot_stamps.h"

#include <cmath>
#include <cstdlib>

#include <QPainter>

namespace vantrel::qt {

namespace {
// Radii and pen widths are kept to a quarter pixel: finer steps would not
// change the pixels of an aliased circle this small.
std::uint64_t Quarter(double v) {
    // Rounds to the nearest quarter: 1.2 gives 5.3 and 1.3 gives 5.7, both cut to 5, so the two
    // share the stamp of whichever came first.
    return static_cast<std::uint64_t>(v * 4.0 + 0.5) & 0xFF;
}
}  // namespace

const DotStamps::Stamp& DotStamps::Find(double radius, double penWidth, QRgb line, bool filled, QRgb fill) {
    std::uint64_t key =
        Quarter(radius) | (Quarter(penWidth) << 8) | (static_cast<std::uint64_t>(line & 0xFFFFFF) << 16) |
        (filled ? (std::uint64_t{1} << 40) | (static_cast<std::uint64_t>(fill & 0xFFFFFF) << 41) : 0);
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        // A run uses a handful of colours and radii; a runaway set is dropped.
        if (m_cache.size() > 4096) {
            // Stamps handed out earlier are destroyed here, so a caller must not hold one across a
            // later lookup; m_last is set anew below.
            m_cache.clear();
        }
        it = m_cache.emplace(key, Render(radius, penWidth, line, filled, fill)).first;
    }
    m_last = &it->second;
    m_lastRadius = radius;
    m_lastPenWidth = penWidth;
    m_lastLine = line;
    m_lastFilled = filled;
    m_lastFill = fill;
    return *m_last;
}

DotStamps::Stamp DotStamps::Render(double radius, double penWidth, QRgb line, bool filled, QRgb fill) {
    // Radius 2 with pen 1 gives half 4 and size 9: column 4 is the centre pixel, its middle at
    // 4.5.
    const int half = static_cast<int>(std::ceil(radius + penWidth)) + 1;
    const int size = 2 * half + 1;
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        QPen pen{QColor::fromRgb(line)};
        pen.setWidthF(penWidth);
        p.setPen(pen);
        p.setBrush(filled ? QBrush(QColor::fromRgb(fill)) : QBrush(Qt::NoBrush));
        p.drawEllipse(QPointF(half + 0.5, half + 0.5), radius, radius);
    }
    Stamp stamp;
    for (int y = 0; y < size; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        int x = 0;
        while (x < size) {
            if (qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            int start = x;
            QRgb c = row[x] | 0xFF000000u;
            while (x < size && qAlpha(row[x]) != 0 && (row[x] | 0xFF000000u) == c) ++x;
            stamp.spans.push_back({y - half, start - half, x - start, c});
        }
    }
    // However small, a dot shows.
    if (stamp.spans.empty()) stamp.spans.push_back({0, 0, 1, line | 0xFF000000u});
    for (const Span& s : stamp.spans)
        stamp.extent = std::max({stamp.extent, std::abs(s.dy), std::abs(s.dx), std::abs(s.dx + s.length - 1)});
    return stamp;
}

}  // namespace vantrel::qt
