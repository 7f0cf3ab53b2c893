#include "models/conductivity_report.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "models/conductivity.h"
#include "models/conductivity_kernel.h"
#include "platform/app_error.h"
#include "graphs/run_record.h"
#include "run/run_report.h"

namespace vantrel {

void ConductivityReport(const RunRecord& record, const RunOutcome& outcome, RunReport& report) {
    ReportNumbers n(record);
    const double xMax = n("x_max");
    const double tMax = n("t_max");
    const double length = n("length");
    const double timeLength = n("time_length");
    const double distributed = n("distributed_charge");
    const double first = n("first_charge");
    if (n.ReportMissing(report)) return;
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

    // The largest conductivity of the profile the model set up, as it kept it.
    const std::optional<double> kept = record.KeptValue(kLargestConductivity);
    if (!kept) {
        report.sentences.push_back("The run ended before it set up its conductivity profile.");
        return;
    }
    const double gMax = *kept;
    // Gauss's law makes a charge Q at a node raise the field behind it by
    // Q dx / eps; the current G E then carries (G E) dt / dx of charge away
    // per step. So the charge of a node goes from Q to Q (1 - G dt / eps) in
    // one step: dx cancels, and the explicit step is stable while that
    // factor stays between -1 and 1, that is while G dt / eps < 2.
    const double stability = gMax * dt / kEpsilon0;
    report.figures.push_back({"Time step dt", ReportFigure(dt, n.Units("time_length"))});
    report.figures.push_back({"Largest conductivity G", ReportFigure(gMax, n.Units("conductivity"))});
    report.figures.push_back({"Stability number G dt / eps0", ReportFigure(stability)});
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
    report.figures.push_back({"Total charge at the start", ReportFigure(startTotal, totalUnits)});
    const RunRecord::Graph* lastCharge = nullptr;
    for (const RunRecord::Graph& g : record.Graphs())
        if (g.function_number == 1 && !g.wholeRun) lastCharge = &g;
    if (lastCharge)
        report.figures.push_back({"Total charge at the end (time node " + std::to_string(lastCharge->Z_Index) + ")",
                                  ReportFigure(total(lastCharge->values), totalUnits)});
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

}  // namespace vantrel
