// Whole runs of the conductivity and two-bodies models, started by the Run
// button on the core window with the real Qt canvases and the real event
// pump, each beside its floor: the same drawing replayed on the same
// canvases with the same yields, plus the bare arithmetic of the steps.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "models/conductivity.h"
#include "params/parameter_table.h"
#include "run_window.h"

namespace {

using namespace vantrel;
using bench::Fail;
using bench::Library;
using bench::NoViewer;
using bench::QtWindow;

// The measured runs click through the whole program, while the floors repeat only its drawing,
// yields and arithmetic. For the conductivity model the drawing comes from a log: RecordSecondRun
// drives a core window on recording surfaces that draw nothing, and Replay sends the logged
// operations to real canvases. The orbit's drawing is simple enough to be written out in its
// floor. The constants here scale the reported rates and size the floors, so they must agree with
// the parameter texts below.
constexpr int kCells = 1000;
constexpr int kSteps = 1000;
// 100000 steps of tau = 315.576 make 31557600, just above the t_max of 31557599.9 in kOrbit. A
// change of either value there needs a new count here.
constexpr int kOrbitSteps = 100000;

// x_max and t_max must equal kCells and kSteps. The floor repeats potential, length and
// time_length as plain numbers, so a change here has to be made there too.
const char* const kConductor =
    "Model ID = ONE DIMENTIONAL CONDUCTIVITY; x_max = 1000; t_max = 1000; length = 0.1;"
    "time_length = 50; conductivity = 8.85e-13; beginning_conductivity = 8.85e-13;"
    "end_conductivity = 8.85e-14; potential = 100; distributed_charge = 0; first_charge = 0;"
    "G_min = 0; G_max = 2e-12; G_color = 65280; G_title = Conductivity;"
    "J_min = 0; J_max = 2e-8; J_color = 255; J_title = Current;"
    "Q_min = -6e-5; Q_max = 6e-5; Q_color = 65535; Q_title = Charge;"
    "E_min = 0; E_max = 15000; E_color = 16711935; E_title = Field;"
    "P_min = -1; P_max = 125; Potential_color = 16776960; Potential_title = Potential;"
    "view_at_number = 500;";

// The earth around the sun, 100000 steps of about five minutes for one year.
const char* const kOrbit =
    "Model ID = TWO BODIES IN SPACE; G = 6.674e-11; Earth_Sun_Distance = 1.496e11; MSun = 1.989e30;"
    "MEarth = 5.972e24; tau = 315.576; m = 5.972e24; x = 1.496e11; y = 0; z = 0; Vx = 0; Vy = 29780;"
    "Vz = 0; t_max = 31557599.9; x_center = 6500; y_center = 3200; scale_r = 2500; sun_color = 65535;";

// One recorded operation: on which surface (main, slide, then the enlarged
// boxes in their order), or a yield. Kept small: a run draws millions.
struct Op {
    // A Yield belongs to no surface and leaves the other fields at their defaults. Circle uses a,
    // b for the centre and c for the radius; Line runs from a, b to c, d.
    enum Kind : std::uint8_t { Yield, Cls, Circle, Line, Print, ForeColor, BackColor, FillColor };
    explicit Op(Kind k) : kind(k) {}
    Kind kind;
    bool endLine = false;
    std::uint8_t surface = 0;
    Color color = 0;
    double a = 0, b = 0, c = 0, d = 0;  // Print: a is the index of its text
};

// One list for all surfaces keeps draws and yields in the order they happened. Printed texts are
// kept apart so that an Op holds no string.
struct OpLog {
    std::vector<Op> ops;
    std::vector<std::string> texts;
};

// Appends each call to the shared log under its own id instead of drawing. The log and the family
// are held by reference and must outlive the surface.
class RecordingSurface : public Surface {
public:
    RecordingSurface(OpLog& log, int id, std::vector<RecordingSurface*>& family)
        : m_log(log), m_id(id), m_family(family) {}
    void Cls() override { Add(Op(Op::Cls)); }
    void Circle(double x, double y, double r, Color c) override {
        Op op(Op::Circle);
        op.a = x, op.b = y, op.c = r, op.color = c;
        Add(op);
        // Circle leaves the current position at its centre and Line at its second point, although
        // nothing is drawn.
        SetCurrentPosition(x, y);
    }
    void Line(double x1, double y1, double x2, double y2, Color c) override {
        Op op(Op::Line);
        op.a = x1, op.b = y1, op.c = x2, op.d = y2, op.color = c;
        Add(op);
        SetCurrentPosition(x2, y2);
    }
    void Print(std::string_view text, bool endLine) override {
        Op op(Op::Print);
        op.a = static_cast<double>(m_log.texts.size());
        op.endLine = endLine;
        m_log.texts.emplace_back(text);
        Add(op);
    }
    // The colour is logged for the replay and also stored in the base class, so the surface's own
    // settings stay up to date.
    void SetForeColor(Color c) override { AddColour(Op::ForeColor, c), Surface::SetForeColor(c); }
    void SetBackColor(Color c) override { AddColour(Op::BackColor, c), Surface::SetBackColor(c); }
    void SetFillColor(Color c) override { AddColour(Op::FillColor, c), Surface::SetFillColor(c); }
    std::unique_ptr<Surface> CreateCopy() override {
        // The id is the family's size before the copy joins it: with the three surfaces of
        // RecordSecondRun in place, the first copy gets 3. The family keeps a bare pointer only;
        // the caller owns the copy.
        auto copy = std::make_unique<RecordingSurface>(m_log, static_cast<int>(m_family.size()), m_family);
        m_family.push_back(copy.get());
        CopySettingsTo(*copy);
        return copy;
    }

private:
    void Add(Op op) {
        // The id is stored in one byte, so ids must stay below 256.
        op.surface = static_cast<std::uint8_t>(m_id);
        m_log.ops.push_back(op);
    }
    void AddColour(Op::Kind kind, Color c) {
        Op op(kind);
        op.color = c;
        Add(op);
    }
    OpLog& m_log;
    int m_id;
    std::vector<RecordingSurface*>& m_family;
};

// Logs a yield where a real desktop would pump events. A run is expected to ask the user nothing,
// so message boxes, dialogs and the end of the program stop the bench through Fail. MsgBox has no
// return statement and relies on Fail not coming back.
class RecordingDesktop : public Desktop {
public:
    RecordingDesktop(OpLog& log, std::string folder) : m_log(log), m_folder(std::move(folder)) {}
    int MsgBox(const std::string& prompt, int) override { Fail("message box: " + prompt); }
    void DoEvents() override { m_log.ops.push_back(Op(Op::Yield)); }
    std::string ProgramFolder() override { return m_folder; }
    [[noreturn]] void EndProgram() override { Fail("end"); }
    void ShowOpen(CommonDialog&) override { Fail("dialog"); }
    void ShowSave(CommonDialog&) override { Fail("dialog"); }
    void ShowFolderDialog(FolderDialog&) override { Fail("dialog"); }

private:
    OpLog& m_log;
    std::string m_folder;
};

// What a second run (the first one also prepares the tabs) draws and yields.
OpLog RecordSecondRun(const Library& library) {
    OpLog log;
    std::vector<RecordingSurface*> family;
    RecordingDesktop desktop(log, library.Folder());
    NoViewer viewer;
    RecordingSurface mainSurface(log, 0, family), snapShot(log, 1, family), enlarged0(log, 2, family);
    // Has to happen before the window exists: the places in this list match the ids 0, 1 and 2
    // given above, and CreateCopy counts on from its size.
    family = {&mainSurface, &snapShot, &enlarged0};
    MainWindow window(PlatformParts{desktop, mainSurface, viewer, snapShot, enlarged0});
    window.Controls().frmMain.SetGeometry(0, 0, 18000, 12000);
    window.Form_Load();
    mainSurface.SetGeometry(0, 0, 17000, 11000);
    snapShot.SetGeometry(0, 0, 11295, 6015);
    window.Controls().cmdRun0.Click();
    // Empties the log in place. The surfaces and the desktop refer to this very object, so they go
    // on recording into it, and only the second click is kept. The family stays as it is, so
    // copies made earlier keep their ids.
    log = OpLog();
    window.Controls().cmdRun0.Click();
    return log;
}

// The surfaces must be listed in the order of the recorded ids, with an entry for each id in the
// log; the index is not checked.
void Replay(const OpLog& log, const std::vector<Surface*>& surfaces, Desktop& desktop) {
    for (const Op& op : log.ops) {
        // Yields are handled before the surface is looked up, since their surface number means
        // nothing. The Yield case in the switch only completes the enum.
        if (op.kind == Op::Yield) {
            desktop.DoEvents();
            continue;
        }
        Surface& s = *surfaces[static_cast<std::size_t>(op.surface)];
        switch (op.kind) {
            case Op::Cls:
                s.Cls();
                break;
            case Op::Circle:
                s.Circle(op.a, op.b, op.c, op.color);
                break;
            case Op::Line:
                s.Line(op.a, op.b, op.c, op.d, op.color);
                break;
            case Op::Print:
                s.Print(log.texts[static_cast<std::size_t>(op.a)], op.endLine);
                break;
            case Op::ForeColor:
                s.SetForeColor(op.color);
                break;
            case Op::BackColor:
                s.SetBackColor(op.color);
                break;
            case Op::FillColor:
                s.SetFillColor(op.color);
                break;
            case Op::Yield:
                break;
        }
    }
}

// The step's arithmetic as plain loops.
void FloorConductivityStep(const double* G, double* J, double* Q, double* E, double* P, double* a, double* b,
                           double Vt, double dx, double dt, std::ptrdiff_t n) {
    b[1] = 0;
    for (std::ptrdiff_t i = 2; i <= n; ++i) {
        a[i] = (Q[i - 1] * dx) / 8.85e-12;
        b[i] = b[i - 1] + a[i];
    }
    double s = 0;
    for (std::ptrdiff_t i = 2; i <= n; ++i) s = s + b[i];
    // Chosen so that the potential falls from Vt at node 0 to zero at node n, apart from rounding.
    E[1] = ((Vt / dx) - s) / static_cast<double>(n);
    for (std::ptrdiff_t i = 2; i <= n; ++i) E[i] = b[i] + E[1];
    P[0] = Vt;
    for (std::ptrdiff_t i = 1; i <= n; ++i) P[i] = P[i - 1] - E[i] * dx;
    J[1] = G[1] * E[1];
    for (std::ptrdiff_t i = 2; i <= n; ++i) {
        J[i] = G[i] * E[i];
        Q[i - 1] = ((J[i - 1] - J[i]) * dt) / dx + Q[i - 1];
    }
}

void BM_ConductivityRun(benchmark::State& state) {
    Library library(kConductor);
    QtWindow w(library);
    for (auto _ : state) w.Run();
    // The rate below counts kSteps for each run, so a run that stopped early would falsify it.
    // Only the last run is looked at.
    if (w.window->Conductivity().TimeNode != kSteps) Fail("the run did not finish");
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSteps, benchmark::Counter::kIsRate);
}

void BM_ConductivityRun_floor(benchmark::State& state) {
    Library library(kConductor);
    const OpLog log = RecordSecondRun(library);
    QtWindow w(library);
    w.Run();  // prepares the tabs, as before the recorded run
    // Asked for after the run, so that surfaces the run created can be in the list that Replay
    // indexes.
    const std::vector<Surface*> surfaces = w.Surfaces();
    // With equal conductivities and no charge the arrays settle at once: dx = 0.0001, E = 100 /
    // 0.0001 / 1000 = 1000 in every cell, all currents are equal and Q stays 0. The loops do the
    // same number of operations whatever the values.
    std::vector<double> G(kCells + 1, 8.85e-13), J(kCells + 1), Q(kCells + 1), E(kCells + 1), P(kCells + 1),
        a(kCells + 1), b(kCells + 1);
    for (auto _ : state) {
        // All steps are computed first and the whole log is drawn afterwards; only the sum of the
        // two times matters.
        for (int t = 1; t <= kSteps; ++t)
            FloorConductivityStep(G.data(), J.data(), Q.data(), E.data(), P.data(), a.data(), b.data(), 100,
                                  0.1 / kCells, 50.0 / kSteps, kCells);
        benchmark::DoNotOptimize(Q.data());
        Replay(log, surfaces, w.desktop);
    }
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSteps, benchmark::Counter::kIsRate);
}

void BM_TwoBodiesRun(benchmark::State& state) {
    Library library(kOrbit);
    QtWindow w(library);
    for (auto _ : state) w.Run();
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kOrbitSteps,
                                                       benchmark::Counter::kIsRate);
}

// The same circles on the same canvas with the same two yields a step, and
// the step's arithmetic without its checks.
void BM_TwoBodiesRun_floor(benchmark::State& state) {
    Library library(kOrbit);
    QtWindow w(library);
    w.Run();
    Surface& canvas = w.mainSurface;
    for (auto _ : state) {
        // k turns metres into canvas units: the start distance of 1.496e11 becomes 2500, so the
        // first circle lies at 6500 + 2500 = 9000, 3200.
        const double G = 6.674e-11, MSun = 1.989e30, m = 5.972e24, tau = 315.576, k = 2500 / 1.496e11;
        // Set anew in each iteration, so that each one follows the same orbit from its start.
        double x = 1.496e11, y = 0, z = 0, Vx = 0, Vy = 29780, Vz = 0;
        canvas.SetFillColor(65535);
        canvas.Circle(6500, 3200, 50, 65535);
        for (int step = 0; step < kOrbitSteps; ++step) {
            w.desktop.DoEvents();
            canvas.Circle(std::nearbyint(x * k + 6500), std::nearbyint(y * k + 3200), 15, 0xFF0000);
            const double r2 = x * x + y * y + z * z;
            const double r = std::sqrt(r2);
            w.desktop.DoEvents();
            const double F = G * m * MSun / r2;
            // The velocity changes first and the position then moves with the new velocity. In the
            // first step F / m is about 0.00593, so Vx becomes about -1.87.
            Vx += F * (-x / r) / m * tau;
            Vy += F * (-y / r) / m * tau;
            Vz += F * (-z / r) / m * tau;
            x += Vx * tau;
            y += Vy * tau;
            z += Vz * tau;
        }
    }
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kOrbitSteps,
                                                       benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ConductivityRun)->Unit(benchmark::kMillisecond)->MinTime(vantrel::bench::MinTime(5));
BENCHMARK(BM_ConductivityRun_floor)->Unit(benchmark::kMillisecond)->MinTime(vantrel::bench::MinTime(5));
BENCHMARK(BM_TwoBodiesRun)->Unit(benchmark::kMillisecond)->MinTime(vantrel::bench::MinTime(5));
BENCHMARK(BM_TwoBodiesRun_floor)->Unit(benchmark::kMillisecond)->MinTime(vantrel::bench::MinTime(5));

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin when it is constructed. A
    // platform set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication has already taken Qt's own options out of argv and this call takes the
    // benchmark's, so whatever is left is unknown and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
