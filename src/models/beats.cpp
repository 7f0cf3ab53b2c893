/*
 * Draws two sine waves and their sum as three stacked graphs, with a sample step scaled so that
 * the graph holds the number of envelope periods asked for. Beats_Run reads its settings from the
 * parameter table, fills three arrays of equal length, hands copies to the run record when there
 * is one, and then draws. The record gets the series first and their places on the picture second,
 * both in the order harmonic 1, harmonic 2, sum, and BeatsReport reads the third as the sum. An
 * AppError raised on the way ends in one message box, with advice from FailureAdvice.
 */
#include "models/beats.h"

#include <array>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/char_constants.h"
#include "app/numbers.h"
#include "models/model_context.h"
#include "params/parameter_table.h"
#include "params/read_failure.h"
#include "platform/app_error.h"
#include "platform/desktop.h"
#include "platform/surface.h"
#include "graphs/graph_scale.h"
#include "graphs/plotter.h"
#include "run/run_control.h"
#include "graphs/run_record.h"

namespace vantrel {

namespace {
// The envelope's periods are counted with this value of pi, as the model's
// articles have always been worked out with it.
constexpr double kPi = 3.1415926;
}  // namespace

namespace {
// What a student can change after a failed run, in plain words. The beats
// come from the difference of the two frequencies: equal ones make none.
std::string FailureAdvice(const AppError& e) {
    if (e.Number() == err::kDivisionByZero)
        return "WB equals WG: two equal tones do not beat. Make WB differ from WG (WG = 20 and WB = 22, "
               "say).";
    if (e.Number() == err::kOverflow)
        return "WB and WG are so close that the beat is too long to hold: make them differ more, or make "
               "beats_number smaller.";
    // Other errors get no advice; the message box then still shows the number, the description and
    // the stage.
    return {};
}
}  // namespace

void Beats_Run(ModelContext& context, Surface& frmInSpace) {
    const ParameterTable& p = context.params;
    std::string stage;
    try {
        const std::int32_t firstPosition = p.par_LValueOf("fist_graph_position");
        const std::int32_t width = p.par_LValueOf("graph_width");
        const std::int32_t height = p.par_LValueOf("graph_hight");
        const double yMin = p.par_DValueOf("y_min");
        const double yMax = p.par_DValueOf("y_max");
        const std::int32_t distance = p.par_LValueOf("graph_distance");
        const Color color = static_cast<Color>(p.par_LValueOf("graph_color"));
        // Stays empty while the drawing parameters are read, so a message without a last line
        // points to one of the reads above.
        stage = "Beginning Beats ... ";

        const std::int32_t N = p.par_LValueOf("horizontal_nodes");
        // Both ends are accepted. The check stands before the arrays are sized from N, and a
        // refusal returns here without passing through the handler below.
        if (N < 10 || N > 100000) {
            context.run.NoteRefusedValue(
                RangeWords("horizontal_nodes", p.par_ValueOf("horizontal_nodes"), N, 10, 100000));
            context.desktop.MsgBoxWithWords(
                "horizontal_nodes are out of range: " + std::to_string(N),
                context.run.FailureWords("give horizontal_nodes a whole number from 10 to 100000."));
            return;
        }
        // One more than N, so that index N is valid. Slot 0 keeps its 0.0, which is also the sine
        // at phase zero.
        const auto size = static_cast<std::size_t>(N) + 1;
        std::vector<double> harmonic1(size, 0.0), harmonic2(size, 0.0), sum(size, 0.0);

        const double WG = p.par_DValueOf("WG");
        const double WB = p.par_DValueOf("WB");
        const double half = Checked((WB - WG) / 2);
        const double inv = Divide(1, half);
        const std::int32_t beats = p.par_LValueOf("beats_number");
        // With WG = 20, WB = 22, beats_number = 5 and N = 1000, half and inv are 1 and k is 5 /
        // 1000 * 2 * pi, about 0.0314. Over N samples half * k * N is then 5 full turns of the
        // envelope. The sum swells twice in each turn, so 10 swells appear.
        const double k = Checked(Checked(Divide(Checked(beats * inv), N) * 2) * kPi);

        if (context.run.Exit_Suspend_Step_Stop()) return;

        // Radians per sample: 20 * 0.0314 is about 0.628, or 10 samples to a period.
        const double phase1 = Checked(WG * k);
        const double phase2 = Checked(WB * k);
        for (std::int32_t i = 1; i <= N; ++i) {
            context.desktop.DoEvents();
            const auto at = static_cast<std::size_t>(i);
            harmonic1[at] = std::sin(Checked(phase1 * i));
            harmonic2[at] = std::sin(Checked(phase2 * i));
            sum[at] = harmonic1[at] + harmonic2[at];
        }

        if (context.record) {
            // The tables head each harmonic with its frequency as the article
            // gave its units, and every column with the amplitude's units.
            RunRecord& record = *context.record;
            auto frequency = [&](const char* name, double value) {
                std::string text = std::string(name) + " = " + GeneralNumber(value);
                const std::string units = record.UnitsOf(name);
                return units.empty() ? text : text + " " + units;
            };
            const std::string amplitude = record.UnitsOf("y_min");
            std::vector<RunRecord::Series> series(3);
            series[0].heading = "harmonic 1 at " + frequency("WG", WG);
            series[1].heading = "harmonic 2 at " + frequency("WB", WB);
            series[2].heading = "sum";
            const std::vector<double>* arrays[] = {&harmonic1, &harmonic2, &sum};
            for (std::size_t g = 0; g < 3; ++g) {
                series[g].units = amplitude;
                // A copy, because the same arrays are still needed for the scales and the drawing
                // below.
                series[g].values = *arrays[g];
            }
            record.KeepSeries(std::move(series), "sample");
        }

        const Color foreColor = context.state.GraphsForeColor;
        auto draw = [&](std::int32_t y, const std::vector<double>& f, const std::string& legend) {
            draw_function(0, y, width, height, -1, frmInSpace, false, f, false, true, true, yMin, yMax, color,
                          legend, foreColor);
        };
        const std::array<std::string, 3> legends{"Harmonic 1.    " + GeneralNumber(WG) + " Hz.",
                                                 "Harmonic 2.     " + GeneralNumber(WB) + " Hz.",
                                                 "Sum of Harmonics 1 and 2."};
        if (context.record) {
            // Where the three graphs go, for reading their values back.
            std::array<std::optional<GraphScale>, 3> places;
            const std::vector<double>* arrays[] = {&harmonic1, &harmonic2, &sum};
            double at = firstPosition;
            for (std::size_t g = 0; g < 3; ++g) {
                // The position is summed as a double, so it can't wrap round. One outside the
                // 32-bit range leaves its place empty, and the series is still passed on with its
                // legend.
                if (at >= INT32_MIN && at <= INT32_MAX)
                    places[g] = GraphScale::Of(0, static_cast<std::int32_t>(at), width, height, *arrays[g],
                                               yMin, yMax);
                at += distance;
            }
            for (std::size_t g = 0; g < 3; ++g) context.record->PlaceSeries(g, places[g], legends[g], color);
        }
        std::int32_t y = firstPosition;
        draw(y, harmonic1, legends[0]);
        // Added as doubles for the same reason; the steps must match those of the places recorded
        // above, or values read back would belong to another spot.
        y = CLng(static_cast<double>(y) + distance);
        draw(y, harmonic2, legends[1]);
        y = CLng(static_cast<double>(y) + distance);
        draw(y, sum, legends[2]);
    } catch (const AppError& e) {
        context.run.NoteFailure(e);
        const std::string crlf(kCrLf);
        context.desktop.MsgBoxWithWords("Exception in Beats ... " + crlf + std::to_string(e.Number()) + " " +
                                            e.Description() + crlf + stage,
                                        context.run.FailureWords(FailureAdvice(e)));
    }
}

}  // namespace vantrel
