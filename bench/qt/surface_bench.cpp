// What a run costs on a surface: a plotted point is a tiny circle and a short
// line, and a run draws millions of them.
#include <algorithm>
#include <memory>

#include <benchmark/benchmark.h>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "qt/qt_dot_stamps.h"
#include "qt/qt_surface.h"

namespace {

using vantrel::qt::DotStamps;
using vantrel::qt::QtSurface;

constexpr int kWidth = 1200, kHeight = 800;  // pixels

// At a scale of 2 the surface is magnified twice (fitting the graphs to a
// window twice the design size): the same twips, four times the pixels.
struct Canvas {
    explicit Canvas(double scale = 1.0)
        : host(std::make_unique<QWidget>()), surface(std::make_unique<QtSurface>(host.get())) {
        surface->SetGeometry(0, 0, static_cast<int>(kWidth * 15 * scale),
                             static_cast<int>(kHeight * 15 * scale));
        surface->SetViewScale(scale);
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

void StampedDot(benchmark::State& state, double scale) {
    Canvas c(scale);
    Walk w;
    for (auto _ : state) {
        c.surface->Circle(w.x, w.y, 15, 0x00FFFF);
        w.Next();
    }
    state.SetItemsProcessed(state.iterations());
}

// The floor of a stamped dot: its pixels written straight into the image,
// with no lookup and no conversion.
void StampedDotFloor(benchmark::State& state, int scale) {
    QImage image(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
    image.fill(Qt::black);
    DotStamps stamps;
    const DotStamps::Stamp stamp = stamps.Get(1.0 * scale, 1.0, qRgb(255, 255, 0), false, 0);
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int step = 3 * scale, margin = 2 * scale;
    int x = margin, y = margin;
    for (auto _ : state) {
        for (const DotStamps::Span& s : stamp.spans) {
            QRgb* row = reinterpret_cast<QRgb*>(bits + (y + s.dy) * stride);
            std::fill(row + x + s.dx, row + x + s.dx + s.length, s.color);
        }
        x += step;
        if (x > image.width() - step) {
            x = margin;
            y = y > image.height() - 2 * step ? margin : y + step;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_StampedDot(benchmark::State& state) {
    StampedDot(state, 1.0);
}
void BM_StampedDot_floor(benchmark::State& state) {
    StampedDotFloor(state, 1);
}
void BM_StampedDot_Scale2(benchmark::State& state) {
    StampedDot(state, 2.0);
}
void BM_StampedDot_Scale2_floor(benchmark::State& state) {
    StampedDotFloor(state, 2);
}
BENCHMARK(BM_StampedDot);
BENCHMARK(BM_StampedDot_floor);
BENCHMARK(BM_StampedDot_Scale2);
BENCHMARK(BM_StampedDot_Scale2_floor);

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

void ShortLine(benchmark::State& state, double scale) {
    Canvas c(scale);
    Walk w;
    for (auto _ : state) {
        c.surface->Line(w.x, w.y, w.x + 45, w.y + 30, 0x00FF00);
        w.Next();
    }
    state.SetItemsProcessed(state.iterations());
}

void PlottedPoint(benchmark::State& state, double scale) {
    Canvas c(scale);
    Walk w;
    for (auto _ : state) {
        c.surface->Circle(w.x, w.y, 15, 0x00FFFF);
        c.surface->Line(w.x, w.y, w.x + 45, w.y + 30, 0x00FF00);
        w.Next();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ShortLine(benchmark::State& state) {
    ShortLine(state, 1.0);
}
void BM_ShortLine_Scale2(benchmark::State& state) {
    ShortLine(state, 2.0);
}
void BM_PlottedPoint(benchmark::State& state) {
    PlottedPoint(state, 1.0);
}
void BM_PlottedPoint_Scale2(benchmark::State& state) {
    PlottedPoint(state, 2.0);
}
// A scale with no short period: stamps kept to a sixtieth of a pixel.
void BM_PlottedPoint_Scale1_7(benchmark::State& state) {
    PlottedPoint(state, 1.7);
}
BENCHMARK(BM_ShortLine);
BENCHMARK(BM_ShortLine_Scale2);
BENCHMARK(BM_PlottedPoint);
BENCHMARK(BM_PlottedPoint_Scale2);
BENCHMARK(BM_PlottedPoint_Scale1_7);

}  // namespace
