#include "models/beats_report.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

#include "graphs/run_record.h"
#include "run/run_report.h"

namespace vantrel {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// A drawn curve shows its peaks at about their height only with this many
// samples in a period; fewer show a swelling that is not there.
constexpr double kEnoughSamplesPerPeriod = 10;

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

}  // namespace

void BeatsReport(const RunRecord& record, const RunOutcome&, RunReport& report) {
    ReportNumbers n(record);
    const double nodes = n("horizontal_nodes");
    const double WG = n("WG");
    const double WB = n("WB");
    const double beats = n("beats_number");
    if (n.ReportMissing(report)) return;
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
    report.figures.push_back({"Samples per period of the faster harmonic (" + ReportFigure(faster) + " " +
                                  n.Units("WB") + ")",
                              ReportFigure(perPeriod)});
    report.figures.push_back({"Nyquist limit", "2 samples per period"});
    const bool enough = perPeriod >= kEnoughSamplesPerPeriod;
    report.figures.push_back({"Verdict", enough ? "enough" : "too few: the picture shows false beats"});
    report.figures.push_back({"Beat period the parameters predict", ReportFigure(predicted) + " samples"});
    std::optional<double> seen;
    // The third series the model keeps is the sum of the harmonics.
    if (record.SeriesKept().size() == 3) seen = SwellDistance(record.SeriesKept()[2].values, perPeriod);
    report.figures.push_back({"Beat period in the run's samples",
                              seen ? ReportFigure(*seen) + " samples" : std::string("no swelling found")});
    if (enough)
        report.sentences.push_back("Every period of the faster harmonic has at least " +
                                   ReportFigure(kEnoughSamplesPerPeriod) +
                                   " samples, so the drawn curves show their true height and the beats are "
                                   "those of the sound.");
    else
        report.sentences.push_back(
            "More than 2 samples per period (the Nyquist limit) are needed to tell a frequency, and about " +
            ReportFigure(kEnoughSamplesPerPeriod) +
            " for a drawn curve to reach its true height: with fewer, the peaks the picture shows rise and fall "
            "although the sound does not. Take more horizontal_nodes.");
}

}  // namespace vantrel
