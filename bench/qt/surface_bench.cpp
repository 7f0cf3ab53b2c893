// What a run costs on a surface: a plotted point is a tiny circle and a short
// line, and a run draws millions of them.
#include <algorithm>
#include <memory>

#include <benchmark/benchmark.h>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/qt/qt_dot_stamps.h"
#include "platform/qt/qt_surface.h"

namespace {

using vantrel::qt::DotStamps;
using vantrel::qt::QtSurface;

constexpr int kWidth = 1200, kHeight = 800;  // pixels

struct Canvas {
    Canvas() : host(std::make_unique<QWidget>()), surface(std::make_unique<QtSurface>(host.get())) {
        surface->SetGeometry(0, 0, kWidth * 15, kHeight * 15);
        surface->SetBackColor(0);
        surface->Cls();
    }
    std::unique_ptr<QWidget> host;
    std::unique_ptr<QtSurface> surface;
};

// Walks the points of a plot across the surface, in twips.
struct Walk {
    double x = 0, y = 0;
    void Next() {
        x += 45;
        if (x > kWidth * 15) {
            x = 0;
            y = y > kHeight * 15 ? 0 : y + 45;
        }
    }
};

void BM_StampedDot(benchmark::State& state) {
    Canvas c;
    Walk w;
    for (auto _ : state) {
        c.surface->Circle(w.x, w.y, 15, 0x00FFFF);
        w.Next();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StampedDot);

// The floor of a stamped dot: its pixels written straight into the image,
// with no lookup and no conversion.
void BM_StampedDot_floor(benchmark::State& state) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    DotStamps stamps;
    const DotStamps::Stamp stamp = stamps.Get(1.0, 1.0, qRgb(255, 255, 0), false, 0);
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    int x = 2, y = 2;
    for (auto _ : state) {
        for (const DotStamps::Span& s : stamp.spans) {
            QRgb* row = reinterpret_cast<QRgb*>(bits + (y + s.dy) * stride);
            std::fill(row + x + s.dx, row + x + s.dx + s.length, s.color);
        }
        x += 3;
        if (x > kWidth - 3) {
            x = 2;
            y = y > kHeight - 6 ? 2 : y + 3;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StampedDot_floor);

// For comparison: the same dot drawn by the painter.
void BM_PainterDot(benchmark::State& state) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setPen(QColor(255, 255, 0));
    Walk w;
    for (auto _ : state) {
        p.drawEllipse(QPointF(w.x / 15, w.y / 15), 1.0, 1.0);
        w.Next();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PainterDot);

void BM_ShortLine(benchmark::State& state) {
    Canvas c;
    Walk w;
    for (auto _ : state) {
        c.surface->Line(w.x, w.y, w.x + 45, w.y + 30, 0x00FF00);
        w.Next();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShortLine);

void BM_PlottedPoint(benchmark::State& state) {
    Canvas c;
    Walk w;
    for (auto _ : state) {
        c.surface->Circle(w.x, w.y, 15, 0x00FFFF);
        c.surface->Line(w.x, w.y, w.x + 45, w.y + 30, 0x00FF00);
        w.Next();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlottedPoint);

}  // namespace
