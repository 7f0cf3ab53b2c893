// Graphs on the real Qt canvas and a whole Beats run in the real window, each
// beside its floor: the same pixels drawn the cheapest way this machine
// offers (range markers written straight into an image's pixels, each
// unbroken stretch of the curve one polyline) with the same yields.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qt/qt_dot_stamps.h"
#include "qt/qt_engine_setup.h"
#include "qt/qt_main_window.h"
#include "qt/qt_surface.h"
#include "qt/qt_viewer.h"
#include "graphs/plotter.h"
#include "run/run_control.h"
#include "run_window.h"
#include "ui/main_window.h"

namespace {

using namespace vantrel;
using bench::Fail;
using bench::Library;
using qt::DotStamps;

constexpr double kTwips = 15.0;  // per pixel
constexpr Color kMarkerInside = RGB(0, 100, 0);
constexpr Color kMarkerAbove = RGB(0, 170, 100);
constexpr Color kMarkerBelow = RGB(170, 100, 0);
constexpr Color kCurve = 0x00FFFF;
constexpr Color kForeColor = 0xEFFFFF;

QRgb Rgb(Color c) {
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

// A widget that shows an image and repaints only what it is told.
class FloorCanvas : public QWidget {
public:
    explicit FloorCanvas(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void Fit(QSize size) {
        resize(size);
        image = QImage(size, QImage::Format_RGB32);
        image.fill(Qt::black);
    }
    QImage image;

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.drawImage(e->rect().topLeft(), image, e->rect());
    }
};

// One graph as the plotter draws it with absolute_reference and DrawAsLine,
// the cheapest way: the same marker stamps written into the pixels, and one
// polyline for each stretch of the curve that stays inside the range (one
// starting at the box edge where the curve comes back into it). Returns the
// pixels touched. `scale` is the surface's: pixels per 15 twips, the pen
// one pixel wide whatever it is.
class FloorGraph {
public:
    explicit FloorGraph(double scale = 1.0) : m_scale(scale) {}
    QRect Draw(QImage& image, const std::vector<double>& f, double xStart, int yStart, int xLength,
               double yLength, double fMin, double fMax, Color curve) {
        const double magnitude = std::max(std::fabs(fMax), std::fabs(fMin));
        fMax = magnitude;
        double ratio = yLength * 0.95 / (fMax - fMin);
        double baseline = yStart;
        if (fMin < 0) {
            baseline = std::nearbyint(yStart + fMin * ratio);
        } else {
            fMin = 0;
            ratio = yLength * 0.95 / fMax;
        }
        const int last = std::min(static_cast<int>(f.size()) - 1, xLength);
        const double xStep = static_cast<double>(xLength) / last;
        const double top = std::nearbyint(yStart - yLength);

        const DotStamps::Pixels pixels{image.bits(), image.bytesPerLine(), image.width(), image.height()};
        const double k = m_scale;
        const DotStamps::Stamp& inside = m_stamps.Get(10 / kTwips * k, 1, Rgb(kMarkerInside), false, 0);
        const DotStamps::Stamp& above = m_stamps.Get(10 / kTwips * k, 1, Rgb(kMarkerAbove), false, 0);
        const DotStamps::Stamp& below = m_stamps.Get(10 / kTwips * k, 1, Rgb(kMarkerBelow), false, 0);
        const int markerRow = static_cast<int>(baseline / kTwips * k);

        QPainter p(&image);
        p.setPen(QPen(QColor(Rgb(curve)), 1.0));
        m_line.clear();
        double previousX = 0, previousY = 0, minY = baseline, maxY = baseline;
        for (int i = 0; i <= last; ++i) {
            const double v = f[static_cast<std::size_t>(i)];
            const double x = std::nearbyint(xStart + i * xStep);
            const bool over = v > fMax, under = v < fMin;
            DotStamps::Put(pixels,
                           over    ? above
                           : under ? below
                                   : inside,
                           static_cast<int>(x / kTwips * k), markerRow);
            if (over || under) {
                Flush(p);
                previousY = over ? top : yStart;
            } else {
                const double y = std::nearbyint(baseline - v * ratio);
                if (i > 0 && m_line.isEmpty())
                    m_line.append(QPointF(previousX / kTwips * k, previousY / kTwips * k));
                m_line.append(QPointF(x / kTwips * k, y / kTwips * k));
                previousY = y;
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
            previousX = x;
        }
        Flush(p);
        return QRect(
            QPoint(static_cast<int>(xStart / kTwips * k) - 2, static_cast<int>(minY / kTwips * k) - 2),
            QPoint(static_cast<int>(previousX / kTwips * k) + 2, static_cast<int>(maxY / kTwips * k) + 2));
    }

private:
    void Flush(QPainter& p) {
        if (m_line.size() > 1) p.drawPolyline(m_line);
        m_line.clear();
    }
    double m_scale;
    DotStamps m_stamps;
    QPolygonF m_line;
};

int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) ++n;
    return n;
}

// One graph of 1,000 points: a sine reaching a quarter beyond the range on
// both sides, so that markers of all three colours are drawn.
constexpr int kPoints = 1000;
constexpr int kCanvasWidth = 1200, kCanvasHeight = 800;  // pixels
constexpr double kXStart = 1500;
constexpr int kYStart = 10500, kXLength = 15000;
constexpr double kYLength = 6000;

std::vector<double> Sine() {
    std::vector<double> f(kPoints);
    for (int i = 0; i < kPoints; ++i) f[static_cast<std::size_t>(i)] = 1.25 * std::sin(i * 2 * M_PI / 200);
    return f;
}

// At a scale of 2 the canvas is twice as large and the surface fits its
// twips to it, as the program's boxes fit their pages.
struct Canvas {
    explicit Canvas(int scale = 1) : surface(&host) {
        host.resize(kCanvasWidth * scale, kCanvasHeight * scale);
        surface.SetGeometry(0, 0, kCanvasWidth * kTwips, kCanvasHeight * kTwips);
        if (scale != 1) surface.SetFitToParent(true);
        if (surface.ViewScale() != scale) Fail("the canvas is not at its scale");
        surface.SetBackColor(0);
        surface.Cls();
        host.show();
        desktop.DoEvents();
    }
    void Draw(const std::vector<double>& f) {
        draw_function(kXStart, kYStart, kXLength, kYLength, -1, surface, false, f, false, true, true, -1.0, 1.0,
                      kCurve, std::nullopt, kForeColor);
    }
    QWidget host;
    qt::QtSurface surface;
    qt::QtDesktop desktop;
};

void DrawFunction1000(benchmark::State& state, int scale) {
    const std::vector<double> f = Sine();
    Canvas c(scale);
    for (auto _ : state) {
        c.Draw(f);
        c.desktop.DoEvents();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void DrawFunction1000Floor(benchmark::State& state, int scale) {
    const std::vector<double> f = Sine();
    QWidget host;
    host.resize(kCanvasWidth * scale, kCanvasHeight * scale);
    FloorCanvas canvas(&host);
    canvas.Fit(host.size());
    host.show();
    qt::QtDesktop desktop;
    desktop.DoEvents();
    FloorGraph graph(scale);
    for (auto _ : state) {
        canvas.update(graph.Draw(canvas.image, f, kXStart, kYStart, kXLength, kYLength, -1.0, 1.0, kCurve));
        desktop.DoEvents();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);

    // The floor draws what the plotter draws.
    Canvas model(scale);
    model.Draw(f);
    state.counters["differing_pixels"] = DifferingPixels(model.surface.Grab(), canvas.image);
}

void BM_DrawFunction1000(benchmark::State& state) {
    DrawFunction1000(state, 1);
}
void BM_DrawFunction1000_floor(benchmark::State& state) {
    DrawFunction1000Floor(state, 1);
}
// The same graph on a surface magnified twice, as fitting the graphs to a
// window twice the design size does.
void BM_DrawFunction1000_Scale2(benchmark::State& state) {
    DrawFunction1000(state, 2);
}
void BM_DrawFunction1000_Scale2_floor(benchmark::State& state) {
    DrawFunction1000Floor(state, 2);
}

// A Beats run of 100,000 samples with the model's own article values.
constexpr int kSamples = 100000;
const char* const kBeats =
    "Model ID = BEATS; fist_graph_position = 2100; graph_width = 12800; graph_hight = 2000;"
    "y_min = -2; y_max = 2; graph_distance = 2000; graph_color = 65535; horizontal_nodes = 100000;"
    "WG = 10; WB = 12; beats_number = 2;";

// The program's window, offscreen, loaded on a library of the Beats article,
// after one run (which also prepares the tabs and hides the panes). At a
// scale of 2 the control panel is hidden and the window sized so that the
// fitted main area is magnified exactly twice.
struct BeatsWindow {
    explicit BeatsWindow(const Library& library, int scale = 1)
        : window(qt::QtMainWindow::Options{library.Folder()}) {
        window.show();
        QCoreApplication::processEvents();
        window.Load();
        QElapsedTimer waited;
        waited.start();
        while ((window.Viewer().Loading() || window.Viewer().LoadsFinished() == 0) && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (scale == 1) {
            // At 15 twips a pixel, as the window draws unfitted.
            window.SetFitGraphs(false);
        } else {
            window.findChild<QAction*>(QStringLiteral("mnuHideControlPanel"))->trigger();
            FitAreaToScale(scale);
        }
        if (window.MainSurface().ViewScale() != scale) Fail("the window is not at its scale");
        // A message box of a run would wait for a click.
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (QApplication::activeModalWidget()) Fail("a message box opened during the run");
        });
        watchdog.start(200);
        Run();
    }
    void Run() {
        window.Core().Controls().cmdRun0.Click();
        if (window.Core().Run().Running()) Fail("the run did not end");
    }
    // The main area's size at a scale of 1 is read off the area itself: with
    // the window far wider than tall its height alone sets the fitted scale,
    // and the other way round. The window is then grown by whatever lies
    // around the area (menus, status line, a frame), whatever their sizes on
    // this machine, so that the area is exactly `scale` times its design.
    void FitAreaToScale(int scale) {
        QWidget* area = window.MainSurface().Widget();
        auto settle = [&](int w, int h) {
            window.resize(w, h);
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        };
        settle(6000, 700);
        const int height = qRound(area->height() / window.MainSurface().ViewScale());
        settle(700, 6000);
        const int width = qRound(area->width() / window.MainSurface().ViewScale());
        const QSize around = window.size() - area->size();
        settle(scale * width + around.width(), scale * height + around.height());
    }
    qt::QtMainWindow window;
    QTimer watchdog;
};

void BeatsRun100k(benchmark::State& state, int scale) {
    Library library(kBeats);
    BeatsWindow w(library, scale);
    for (auto _ : state) w.Run();
    state.SetItemsProcessed(state.iterations() * kSamples);
}

// The yields of one run, counted on the core window with the same article.
long YieldsOfARun(const Library& library) {
    bench::QtWindow counter(library);
    counter.Run();
    counter.desktop.yields = 0;
    counter.Run();
    return counter.desktop.yields;
}

void BeatsRun100kFloor(benchmark::State& state, int scale) {
    Library library(kBeats);
    const long yields = YieldsOfARun(library);
    BeatsWindow w(library, scale);
    // Over the main area where the run draws, under the control panel.
    QWidget* area = w.window.MainSurface().Widget();
    FloorCanvas canvas(area);
    canvas.Fit(area->size());
    canvas.lower();
    canvas.show();
    qt::QtDesktop& desktop = w.window.Desktop();
    desktop.DoEvents();

    FloorGraph graph(scale);
    std::vector<double> h1(kSamples + 1), h2(kSamples + 1), sum(kSamples + 1);
    const double k = 2.0 / 1.0 / kSamples * 2 * 3.1415926;
    for (auto _ : state) {
        for (long i = 0; i < yields; ++i) {
            desktop.DoEvents();
            if (i >= 1 && i <= kSamples) {
                const auto at = static_cast<std::size_t>(i);
                h1[at] = std::sin(10 * k * static_cast<double>(i));
                h2[at] = std::sin(12 * k * static_cast<double>(i));
                sum[at] = h1[at] + h2[at];
            }
        }
        QRect dirty;
        int y = 2100;
        for (const std::vector<double>* g : {&h1, &h2, &sum}) {
            dirty |= graph.Draw(canvas.image, *g, 0, y, 12800, 2000, -2, 2, kCurve);
            y += 2000;
        }
        canvas.update(dirty);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
    state.counters["yields"] = static_cast<double>(yields);
}

void BM_BeatsRun100k(benchmark::State& state) {
    BeatsRun100k(state, 1);
}
void BM_BeatsRun100k_floor(benchmark::State& state) {
    BeatsRun100kFloor(state, 1);
}
void BM_BeatsRun100k_Scale2(benchmark::State& state) {
    BeatsRun100k(state, 2);
}
void BM_BeatsRun100k_Scale2_floor(benchmark::State& state) {
    BeatsRun100kFloor(state, 2);
}

// What a yield costs when nothing is pending, in the program's window after
// a run.
void BM_IdleYield(benchmark::State& state) {
    Library library(kBeats);
    BeatsWindow w(library);
    qt::QtDesktop& desktop = w.window.Desktop();
    for (auto _ : state) desktop.DoEvents();
}

BENCHMARK(BM_DrawFunction1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFunction1000_floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFunction1000_Scale2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFunction1000_Scale2_floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BeatsRun100k)->Unit(benchmark::kMillisecond)->MinTime(vantrel::bench::MinTime(3));
BENCHMARK(BM_BeatsRun100k_floor)->Unit(benchmark::kMillisecond)->MinTime(vantrel::bench::MinTime(3));
BENCHMARK(BM_BeatsRun100k_Scale2)->Unit(benchmark::kMillisecond)->MinTime(vantrel::bench::MinTime(3));
BENCHMARK(BM_BeatsRun100k_Scale2_floor)->Unit(benchmark::kMillisecond)->MinTime(vantrel::bench::MinTime(3));
BENCHMARK(BM_IdleYield);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qt::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
