#include "run/run_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <optional>

#include "app/app_state.h"
#include "app/numbers.h"
#include "platform/app_error.h"
#include "run/run_record.h"

namespace vantrel {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Four significant digits, as a student copies a figure: "2.4E-05", "0.3".
// A figure that left the double range says so in words.
std::string Fig(double value) {
    if (std::isnan(value)) return "not computable within the range of a double";
    if (std::isinf(value)) return value > 0 ? "more than 1.798E+308" : "less than -1.798E+308";
    char text[40];
    std::snprintf(text, sizeof text, "%.4G", value);
    return text;
}

std::string WithUnits(double value, const std::string& units) {
    return units.empty() ? Fig(value) : Fig(value) + " " + units;
}

// A parameter's number as the run started with it; a missing or unreadable
// one is named in the report instead of failing it.
struct Numbers {
    const RunRecord& record;
    std::vector<std::string> missing;

    double operator()(const std::string& name) {
        const std::optional<std::string> text = record.ValueOf(name);
        if (text) {
            try {
                return TextToDouble(*text);
            } catch (const AppError&) {
            }
        }
        missing.push_back(name);
        return 0;
    }
    std::string Units(const std::string& name) const { return record.UnitsOf(name); }
};

bool ReportMissing(const Numbers& n, RunReport& report) {
    if (n.missing.empty()) return false;
    std::string names;
    for (const std::string& name : n.missing) names += (names.empty() ? "" : ", ") + name;
    report.sentences.push_back("The report needs parameters the run did not have as numbers: " + names + ".");
    return true;
}

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec Cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Without squaring the parts, so that a length near the end of the double
// range is not taken for one beyond it.
double Norm(const Vec& a) { return std::hypot(a.x, a.y, a.z); }
Vec Position(const RunRecord::Body& b) { return {b.x, b.y, b.z}; }
Vec Velocity(const RunRecord::Body& b) { return {b.Vx, b.Vy, b.Vz}; }

double RelativeChange(double from, double to) {
    return from != 0 ? std::fabs(to - from) / std::fabs(from) : std::fabs(to - from);
}

void TwoBodies(const RunRecord& record, RunReport& report) {
    Numbers n{record, {}};
    const double mu = n("G") * n("MSun");
    if (ReportMissing(n, report)) return;
    const std::deque<RunRecord::Body>& bodies = record.Bodies();
    if (bodies.empty()) {
        report.sentences.push_back("The run kept no positions of the body, so there is nothing to report.");
        return;
    }
    const std::string lengthUnits = n.Units("x");
    const std::string speedUnits = n.Units("Vx");
    const std::string timeUnits = n.Units("tau");
    // Per unit mass: the body's own mass cancels in the model's force.
    auto energy = [&](const RunRecord::Body& b) {
        const double r = Norm(Position(b));
        return Dot(Velocity(b), Velocity(b)) / 2 - mu / r;
    };
    auto momentum = [](const RunRecord::Body& b) { return Norm(Cross(Position(b), Velocity(b))); };
    const RunRecord::Body& first = bodies.front();
    const RunRecord::Body& last = bodies.back();
    const double e0 = energy(first), e1 = energy(last);
    const double h0 = momentum(first), h1 = momentum(last);
    const double energyDrift = RelativeChange(e0, e1);
    const double momentumDrift = RelativeChange(h0, h1);
    double rMin = Norm(Position(first));
    double largest = 0;
    for (const RunRecord::Body& b : bodies) {
        rMin = std::min(rMin, Norm(Position(b)));
        largest = std::max(largest, RelativeChange(e0, energy(b)));
    }

    report.figures.push_back({"Energy per unit mass at the start", Fig(e0)});
    report.figures.push_back({"Energy per unit mass at the end", Fig(e1)});
    report.figures.push_back({"Relative drift of the energy", Fig(energyDrift)});
    report.figures.push_back({"Largest change of the energy during the run", Fig(largest)});
    report.figures.push_back({"Angular momentum per unit mass at the start", Fig(h0)});
    report.figures.push_back({"Angular momentum per unit mass at the end", Fig(h1)});
    report.figures.push_back({"Relative drift of the angular momentum", Fig(momentumDrift)});
    report.figures.push_back({"Smallest distance to the centre", WithUnits(rMin, lengthUnits)});

    // The orbit the start values belong to (Kepler): the eccentricity vector
    // ((v^2 - mu/r) r - (r.v) v) / mu and, for a bound orbit, the period
    // 2 pi sqrt(a^3 / mu) with the semi-major axis a = -mu / (2 E).
    const Vec r0 = Position(first), v0 = Velocity(first);
    const double rr = Norm(r0);
    const double c = Dot(v0, v0) - mu / rr;
    const double rv = Dot(r0, v0);
    const Vec ev{(c * r0.x - rv * v0.x) / mu, (c * r0.y - rv * v0.y) / mu, (c * r0.z - rv * v0.z) / mu};
    const double eccentricity = Norm(ev);
    report.figures.push_back({"Eccentricity of the orbit from the start values", Fig(eccentricity)});
    std::optional<double> kepler;
    if (e0 < 0) {
        const double a = -mu / (2 * e0);
        // a sqrt(a / mu): the cube of a would leave the double range first.
        kepler = kTwoPi * a * std::sqrt(a / mu);
        report.figures.push_back({"Period from the start values (Kepler)", WithUnits(*kepler, timeUnits)});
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
        report.figures.push_back({"Period the run took", WithUnits(*closed, timeUnits)});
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
                                       : "The run's period differs from Kepler's by " + Fig(off * 100) +
                                             " %: the time step is too long for this orbit.");
    }
}

void Conductivity(const RunRecord& record, const RunOutcome& outcome, RunReport& report) {
    Numbers n{record, {}};
    const double xMax = n("x_max");
    const double tMax = n("t_max");
    const double length = n("length");
    const double timeLength = n("time_length");
    const double conductivity = n("conductivity");
    const double beginning = n("beginning_conductivity");
    const double end = n("end_conductivity");
    const double distributed = n("distributed_charge");
    const double first = n("first_charge");
    if (ReportMissing(n, report)) return;
    if (!std::isfinite(xMax) || std::fabs(xMax) > 2147483647.0) {
        report.sentences.push_back("The run had more cells than it can count.");
        return;
    }
    const long N = std::lround(xMax);
    if (N < 1 || tMax <= 0) {
        report.sentences.push_back("The run had no cells or no time steps to report on.");
        return;
    }
    const double dx = length / static_cast<double>(N);
    const double dt = timeLength / tMax;

    // The conductivity profile as the model sets it up, at one node of each
    // kind: the two ends, the first node of the doubled stretch and the
    // plain nodes next to the ends. A conductor of any length is judged
    // without a pass over its nodes.
    auto conductivityAt = [&](long i) {
        double g = conductivity;
        const double at = static_cast<double>(i), nn = static_cast<double>(N);
        if (at > nn / 4 && at < nn / 2) g *= 2;
        if (i == 1) g = beginning;
        if (i == N) g = end;
        return g;
    };
    double gMax = 0;
    for (const long i : {1L, 2L, N / 4 + 1, N - 1, N})
        if (i >= 1 && i <= N) gMax = std::max(gMax, std::fabs(conductivityAt(i)));
    // Gauss's law makes a charge Q at a node raise the field behind it by
    // Q dx / eps; the current G E then carries (G E) dt / dx of charge away
    // per step. So the charge of a node goes from Q to Q (1 - G dt / eps) in
    // one step: dx cancels, and the explicit step is stable while that
    // factor stays between -1 and 1, that is while G dt / eps < 2.
    const double stability = gMax * dt / kReportPermittivity;
    report.figures.push_back({"Time step dt", WithUnits(dt, n.Units("time_length"))});
    report.figures.push_back({"Largest conductivity G", WithUnits(gMax, n.Units("conductivity"))});
    report.figures.push_back({"Stability number G dt / eps0", Fig(stability)});
    report.figures.push_back({"Limit of the explicit step", "2"});
    const bool stable = stability < 2;
    report.figures.push_back({"Verdict", stable ? "stable" : "unstable: expect growing oscillations"});

    // Total charge: Q dx summed over the inner nodes 1 to N - 1 (node 0
    // repeats node 1, node N holds none); at the start node 1 holds
    // first_charge and the others distributed_charge.
    const double startTotal = N >= 2 ? (first + static_cast<double>(N - 2) * distributed) * dx : 0.0;
    auto total = [&](const std::vector<double>& q) {
        double sum = 0;
        for (std::size_t i = 1; i + 1 < q.size(); ++i) sum += q[i] * dx;
        return sum;
    };
    const std::string chargeUnits = n.Units("distributed_charge");
    const std::string lengthUnits = n.Units("length");
    // Charge per volume times a length: charge per area of the conductor's
    // cross-section.
    std::string totalUnits;
    if (chargeUnits.size() > 4 && chargeUnits.compare(chargeUnits.size() - 4, 4, "/m^3") == 0 && lengthUnits == "m")
        totalUnits = chargeUnits.substr(0, chargeUnits.size() - 4) + "/m^2";
    else if (!chargeUnits.empty() && !lengthUnits.empty())
        totalUnits = "(" + chargeUnits + ") x (" + lengthUnits + ")";
    report.figures.push_back({"Total charge at the start", WithUnits(startTotal, totalUnits)});
    const RunRecord::Graph* lastCharge = nullptr;
    for (const RunRecord::Graph& g : record.Graphs())
        if (g.function_number == 1 && !g.wholeRun) lastCharge = &g;
    if (lastCharge)
        report.figures.push_back({"Total charge at the end (time node " + std::to_string(lastCharge->Z_Index) + ")",
                                  WithUnits(total(lastCharge->values), totalUnits)});
    else
        report.figures.push_back({"Total charge at the end", "not kept"});

    const bool overflow = outcome.failureNumber == err::kOverflow;
    report.figures.push_back({"Left the range of a double",
                              overflow ? "at step " + std::to_string(outcome.stepsPolled) : "no value did"});
    if (stable)
        report.sentences.push_back("The stability number is below its limit of 2: each step shrinks a disturbance, "
                                   "so the graphs show the physics and not the arithmetic.");
    else
        report.sentences.push_back("The stability number is above its limit of 2: each step multiplies a "
                                   "disturbance by more than one, so it grows in oscillations until the numbers "
                                   "no longer fit. Take a shorter time step (a smaller time_length or more "
                                   "t_max steps).");
}

// The distance between the swells of a sampled curve: its loudness taken as
// the largest size within half a period around each sample, and a swell
// wherever that rises through the middle of its range.
std::optional<double> SwellDistance(const std::vector<double>& sum, double samplesPerPeriod) {
    if (sum.size() < 3) return std::nullopt;
    const std::size_t half = static_cast<std::size_t>(std::ceil(std::max(1.0, samplesPerPeriod / 2)));
    std::vector<double> loud(sum.size());
    std::deque<std::size_t> window;  // indices of decreasing |sum|
    for (std::size_t i = 0; i < sum.size() + half; ++i) {
        if (i < sum.size()) {
            while (!window.empty() && std::fabs(sum[window.back()]) <= std::fabs(sum[i])) window.pop_back();
            window.push_back(i);
        }
        if (i >= half) {
            const std::size_t at = i - half;
            while (window.front() + half < at) window.pop_front();
            loud[at] = std::fabs(sum[window.front()]);
        }
    }
    const auto [lo, hi] = std::minmax_element(loud.begin() + 1, loud.end());
    const double middle = (*lo + *hi) / 2;
    if (*hi - *lo <= 1e-9 * std::max(1.0, *hi)) return std::nullopt;
    std::vector<std::size_t> rises;
    for (std::size_t i = 2; i < loud.size(); ++i)
        if (loud[i - 1] < middle && loud[i] >= middle) rises.push_back(i);
    if (rises.size() < 2) return std::nullopt;
    return static_cast<double>(rises.back() - rises.front()) / static_cast<double>(rises.size() - 1);
}

void Beats(const RunRecord& record, RunReport& report) {
    Numbers n{record, {}};
    const double nodes = n("horizontal_nodes");
    const double WG = n("WG");
    const double WB = n("WB");
    const double beats = n("beats_number");
    if (ReportMissing(n, report)) return;
    const double half = (WB - WG) / 2;
    if (nodes <= 0 || half == 0 || beats == 0) {
        report.sentences.push_back("The run's frequencies or samples give no beats to report on.");
        return;
    }
    // The model's own time scale: sample i is at the phase W k i.
    const double k = (((beats * (1 / half)) / nodes) * 2) * 3.1415926;
    const double faster = std::max(std::fabs(WG), std::fabs(WB));
    const double perPeriod = kTwoPi / (faster * std::fabs(k));
    const double predicted = kTwoPi / (std::fabs(WB - WG) * std::fabs(k));
    report.figures.push_back({"Samples per period of the faster harmonic (" + Fig(faster) + " " +
                                  n.Units("WB") + ")",
                              Fig(perPeriod)});
    report.figures.push_back({"Nyquist limit", "2 samples per period"});
    const bool enough = perPeriod >= kEnoughSamplesPerPeriod;
    report.figures.push_back({"Verdict", enough ? "enough" : "too few: the picture shows false beats"});
    report.figures.push_back({"Beat period the parameters predict", Fig(predicted) + " samples"});
    std::optional<double> seen;
    if (record.HasBeats()) seen = SwellDistance(record.BeatsArrays().sum, perPeriod);
    report.figures.push_back({"Beat period in the run's samples",
                              seen ? Fig(*seen) + " samples" : std::string("no swelling found")});
    if (enough)
        report.sentences.push_back("Every period of the faster harmonic has at least " +
                                   Fig(kEnoughSamplesPerPeriod) +
                                   " samples, so the drawn curves show their true height and the beats are "
                                   "those of the sound.");
    else
        report.sentences.push_back(
            "More than 2 samples per period (the Nyquist limit) are needed to tell a frequency, and about " +
            Fig(kEnoughSamplesPerPeriod) +
            " for a drawn curve to reach its true height: with fewer, the peaks the picture shows rise and fall "
            "although the sound does not. Take more horizontal_nodes.");
}

}  // namespace

std::vector<std::string> RunReport::Lines() const {
    std::vector<std::string> lines;
    if (Empty()) return lines;
    lines.push_back("Run Report: " + model);
    for (const Figure& f : figures) lines.push_back(f.label + ": " + f.value);
    for (const std::string& s : sentences) lines.push_back(s);
    return lines;
}

std::string RunReport::Text(const std::string& lineEnd) const {
    std::string text;
    for (const std::string& line : Lines()) text += line + lineEnd;
    return text;
}

RunReport MakeRunReport(const RunRecord& record, const RunOutcome& outcome) {
    RunReport report;
    const std::optional<std::string> id = record.ValueOf("Model ID");
    if (!id) return report;
    std::string name = *id;
    const auto first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (name == "TWO BODIES IN SPACE") {
        report.model = ProperCase(name);
        TwoBodies(record, report);
    } else if (name == "ONE DIMENTIONAL CONDUCTIVITY") {
        report.model = ProperCase(name);
        Conductivity(record, outcome, report);
    } else if (name == "BEATS") {
        report.model = ProperCase(name);
        Beats(record, report);
    }
    if (!report.Empty() && outcome.failureNumber != 0 && outcome.stepsPolled == 0)
        report.sentences.push_back("The run ended before its first step: " +
                                   outcome.failure.substr(0, outcome.failure.find('\r')) + ".");
    if (!report.Empty() && record.Refused())
        report.sentences.push_back("The run's data were too large to keep whole: " + record.RefusalMessage());
    return report;
}

}  // namespace vantrel
