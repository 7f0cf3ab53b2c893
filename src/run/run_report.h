#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

class RunRecord;

// How far the numbers of the last run can be trusted, in figures a student
// can read and a sentence on what they mean. Computed from the run's kept
// data and the parameters it started with, never from the drawing.
struct RunReport {
    struct Figure {
        std::string label, value;
    };
    std::string model;  // the model's name, in proper case; empty without a run
    std::vector<Figure> figures;
    std::vector<std::string> sentences;

    bool Empty() const { return model.empty(); }
    // The report as lines of text: a heading, one line a figure
    // ("label: value"), then the sentences.
    std::vector<std::string> Lines() const;
    std::string Text(const std::string& lineEnd) const;
};

// What ended the run, as the run control saw it.
struct RunOutcome {
    int failureNumber = 0;        // 0 when the run did not fail
    std::string failure;          // the error's description
    std::int64_t stepsPolled = 0;  // the step at which it ended
};

// The report of a run of the model its "Model ID" named when it started.
RunReport MakeRunReport(const RunRecord& record, const RunOutcome& outcome);

// The vacuum permittivity the conductivity model computes with.
inline constexpr double kReportPermittivity = 8.85e-12;
// A drawn curve shows its peaks at about their height only with this many
// samples in a period; fewer show a swelling that is not there.
inline constexpr double kEnoughSamplesPerPeriod = 10;

}  // namespace vantrel
