#include "models/two_bodies_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <optional>

#include "graphs/run_record.h"
#include "run/run_report.h"

namespace vantrel {

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec Cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Without squaring the parts, so that a length near the end of the double
// range is not taken for one beyond it.
double Norm(const Vec& a) { return std::hypot(a.x, a.y, a.z); }
// The body at one step, as the model keeps it in its trail: t, x, y, z,
// Vx, Vy, Vz.
struct Body {
    double t = 0, x = 0, y = 0, z = 0, Vx = 0, Vy = 0, Vz = 0;
};
Vec Position(const Body& b) { return {b.x, b.y, b.z}; }
Vec Velocity(const Body& b) { return {b.Vx, b.Vy, b.Vz}; }

std::vector<Body> BodiesOf(const RunRecord& record) {
    std::vector<Body> bodies;
    const std::optional<RunRecord::Trail>& trail = record.TrailKept();
    if (!trail || trail->columns.size() != 7) return bodies;
    bodies.reserve(trail->Points());
    for (std::size_t i = 0; i < trail->Points(); ++i)
        bodies.push_back({trail->At(i, 0), trail->At(i, 1), trail->At(i, 2), trail->At(i, 3), trail->At(i, 4),
                          trail->At(i, 5), trail->At(i, 6)});
    return bodies;
}

double RelativeChange(double from, double to) {
    return from != 0 ? std::fabs(to - from) / std::fabs(from) : std::fabs(to - from);
}

}  // namespace

void TwoBodiesReport(const RunRecord& record, const RunOutcome&, RunReport& report) {
    ReportNumbers n(record);
    const double mu = n("G") * n("MSun");
    if (n.ReportMissing(report)) return;
    const std::vector<Body> bodies = BodiesOf(record);
    if (bodies.empty()) {
        report.sentences.push_back("The run kept no positions of the body, so there is nothing to report.");
        return;
    }
    const std::string lengthUnits = n.Units("x");
    const std::string speedUnits = n.Units("Vx");
    const std::string timeUnits = n.Units("tau");
    // Per unit mass: the body's own mass cancels in the model's force.
    auto energy = [&](const Body& b) {
        const double r = Norm(Position(b));
        return Dot(Velocity(b), Velocity(b)) / 2 - mu / r;
    };
    auto momentum = [](const Body& b) { return Norm(Cross(Position(b), Velocity(b))); };
    const Body& first = bodies.front();
    const Body& last = bodies.back();
    const double e0 = energy(first), e1 = energy(last);
    const double h0 = momentum(first), h1 = momentum(last);
    const double energyDrift = RelativeChange(e0, e1);
    const double momentumDrift = RelativeChange(h0, h1);
    double rMin = Norm(Position(first));
    double largest = 0;
    for (const Body& b : bodies) {
        rMin = std::min(rMin, Norm(Position(b)));
        largest = std::max(largest, RelativeChange(e0, energy(b)));
    }

    report.figures.push_back({"Energy per unit mass at the start", ReportFigure(e0)});
    report.figures.push_back({"Energy per unit mass at the end", ReportFigure(e1)});
    report.figures.push_back({"Relative drift of the energy", ReportFigure(energyDrift)});
    report.figures.push_back({"Largest change of the energy during the run", ReportFigure(largest)});
    report.figures.push_back({"Angular momentum per unit mass at the start", ReportFigure(h0)});
    report.figures.push_back({"Angular momentum per unit mass at the end", ReportFigure(h1)});
    report.figures.push_back({"Relative drift of the angular momentum", ReportFigure(momentumDrift)});
    report.figures.push_back({"Smallest distance to the centre", ReportFigure(rMin, lengthUnits)});

    // The orbit the start values belong to (Kepler): the eccentricity vector
    // ((v^2 - mu/r) r - (r.v) v) / mu and, for a bound orbit, the period
    // 2 pi sqrt(a^3 / mu) with the semi-major axis a = -mu / (2 E).
    const Vec r0 = Position(first), v0 = Velocity(first);
    const double rr = Norm(r0);
    const double c = Dot(v0, v0) - mu / rr;
    const double rv = Dot(r0, v0);
    const Vec ev{(c * r0.x - rv * v0.x) / mu, (c * r0.y - rv * v0.y) / mu, (c * r0.z - rv * v0.z) / mu};
    const double eccentricity = Norm(ev);
    report.figures.push_back({"Eccentricity of the orbit from the start values", ReportFigure(eccentricity)});
    std::optional<double> kepler;
    if (e0 < 0) {
        const double a = -mu / (2 * e0);
        // a sqrt(a / mu): the cube of a would leave the double range first.
        kepler = kTwoPi * a * std::sqrt(a / mu);
        report.figures.push_back({"Period from the start values (Kepler)", ReportFigure(*kepler, timeUnits)});
    } else {
        report.figures.push_back({"Period from the start values (Kepler)", "none: the path is open"});
    }

    // The period the run took: the time at which the body has turned once
    // around the centre, in the plane of its orbit.
    const Vec h = Cross(r0, v0);
    const double hn = Norm(h);
    std::optional<double> closed;
    double turned = 0;
    if (hn > 0) {
        const Vec axis{h.x / hn, h.y / hn, h.z / hn};
        for (std::size_t i = 1; i < bodies.size() && !closed; ++i) {
            const Vec a = Position(bodies[i - 1]), b = Position(bodies[i]);
            const double step = std::atan2(Dot(axis, Cross(a, b)), Dot(a, b));
            if (turned + step >= kTwoPi && step > 0) {
                const double part = (kTwoPi - turned) / step;
                closed = bodies[i - 1].t + part * (bodies[i].t - bodies[i - 1].t);
            }
            turned += step;
        }
    }
    if (closed) {
        report.figures.push_back({"Period the run took", ReportFigure(*closed, timeUnits)});
    } else {
        char degrees[32];
        std::snprintf(degrees, sizeof degrees, "%.0f", turned * 360 / kTwoPi);
        report.figures.push_back({"Period the run took",
                                  std::string("none: the body turned ") + degrees + " degrees around the centre"});
    }

    // Measured against the larger of the energy and the motion's own
    // energy, so that a path near the escape energy (a total near zero) is
    // not judged by a tiny denominator.
    const double scale = std::max(std::fabs(e0), Dot(Velocity(first), Velocity(first)) / 2);
    const bool kept = (scale > 0 ? std::fabs(e1 - e0) / scale : 0.0) < 1e-3 && momentumDrift < 1e-6;
    report.sentences.push_back(
        kept ? "Energy and angular momentum stayed what they were at the start: the time step is short "
               "enough for this path."
             : "The energy or the angular momentum changed during the run although nothing acts on the body "
               "but the centre: the time step is too long for this path, and the drawn orbit drifts.");
    if (closed && kepler) {
        const double off = RelativeChange(*kepler, *closed);
        report.sentences.push_back(off < 0.01
                                       ? "The run closed its orbit within 1 % of the period Kepler's law gives."
                                       : "The run's period differs from Kepler's by " + ReportFigure(off * 100) +
                                             " %: the time step is too long for this orbit.");
    }
}

}  // namespace vantrel
