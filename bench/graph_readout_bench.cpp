// The readout under the pointer on runs of about 100 000 kept points, one
// query per iteration; and the PDF worksheet of the main area, from the
// surface's picture to the file's bytes.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <random>
#include <string>
#include <vector>

#include "qt/qt_engine_setup.h"
#include "qt/qt_graph_menu.h"
#include "qt/qt_worksheet.h"
#include "graphs/graph_export.h"
#include "graphs/graph_readout.h"
#include "graphs/run_record.h"
#include "run_window.h"

namespace {

using namespace vantrel;
using bench::Fail;
using bench::Library;
using bench::QtWindow;

// 100 001 samples of each of three graphs.
const char* const kBeats =
    "Model ID = BEATS; fist_graph_position = 2100; graph_width = 12800; graph_hight = 2000;"
    "y_min = -2; y_max = 2; graph_distance = 2000; graph_color = 65535; horizontal_nodes = 100000;"
    "WG = 10; WB = 12; beats_number = 2;";

// 100 cells over 200 steps: 799 graphs of 101 nodes, about 80 000 values,
// the cascade of each quantity one pile of overlapping boxes.
const char* const kConductor =
    "Model ID = ONE DIMENTIONAL CONDUCTIVITY; x_max = 100; t_max = 200; length = 0.1, m;"
    "time_length = 50, s; conductivity = 8.85e-13; beginning_conductivity = 8.85e-13;"
    "end_conductivity = 8.85e-14; potential = 100; distributed_charge = 0; first_charge = 0;"
    "G_min = 0; G_max = 2e-12; G_color = 65280; G_title = Conductivity;"
    "J_min = 0; J_max = 2e-8; J_color = 255; J_title = Current;"
    "Q_min = -6e-5; Q_max = 6e-5; Q_color = 65535; Q_title = Charge;"
    "E_min = 0; E_max = 15000; E_color = 16711935; E_title = Field;"
    "P_min = -1; P_max = 125; Potential_color = 16776960; Potential_title = Potential;"
    "view_at_number = 100;";

// The earth around the sun, 100 000 positions.
const char* const kOrbit =
    "Model ID = TWO BODIES IN SPACE; G = 6.674e-11; Earth_Sun_Distance = 1.496e11; MSun = 1.989e30;"
    "MEarth = 5.972e24; tau = 315.576; m = 5.972e24; x = 1.496e11; y = 0; z = 0; Vx = 0; Vy = 29780;"
    "Vz = 0; t_max = 31557599.9; x_center = 6500; y_center = 3200; scale_r = 2500; sun_color = 65535;";

// Queries at random points of the area the run drew on, the same sequence
// every time; counts how many read a value.
void Lookups(benchmark::State& state, const char* block, double width, double height) {
    Library library(block);
    QtWindow w(library);
    w.Run();
    const RunRecord& record = w.window->Record();
    if (!record.HasData()) Fail("the run kept nothing");
    const GraphReadout readout(record, w.window->Replay());
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, width), y(0, height);
    std::vector<std::pair<double, double>> points(4096);
    for (auto& p : points) p = {x(random), y(random)};
    const GraphTarget main{GraphTarget::Kind::Main, 0};
    readout.At(main, 0, 0);  // indexes the body's positions once
    std::size_t i = 0;
    long read = 0;
    for (auto _ : state) {
        const auto& [px, py] = points[i++ % points.size()];
        const auto r = readout.At(main, px, py);
        if (r) ++read;
        benchmark::DoNotOptimize(r);
    }
    state.counters["read"] =
        benchmark::Counter(static_cast<double>(read) / static_cast<double>(state.iterations()));
}

void BM_ReadoutBeats100k(benchmark::State& state) {
    Lookups(state, kBeats, 12800, 9000);
}
void BM_ReadoutOrbit100k(benchmark::State& state) {
    Lookups(state, kOrbit, 13000, 6400);
}
void BM_ReadoutConductivity80k(benchmark::State& state) {
    Lookups(state, kConductor, 12500, 8000);
}

// Export as PDF of the main area after a conductivity run: its picture in
// projector colours and the worksheet page.
void BM_PdfOfTheMainArea(benchmark::State& state) {
    Library library(kConductor);
    QtWindow w(library);
    w.Run();
    const PictureCaption caption = w.window->Export().Caption();
    for (auto _ : state) {
        const QByteArray pdf = qt::WorksheetPdf(qt::PagePicture(w.mainSurface), caption);
        if (pdf.isEmpty()) Fail("no PDF");
        benchmark::DoNotOptimize(pdf.data());
    }
}

BENCHMARK(BM_ReadoutBeats100k)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ReadoutOrbit100k)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ReadoutConductivity80k)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PdfOfTheMainArea)->Unit(benchmark::kMillisecond);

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
