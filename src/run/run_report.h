#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

class RunRecord;

// How far the numbers of the last run can be trusted, in figures a student
// can read and a sentence on what they mean. Computed from the run's kept
// data and the parameters it started with, never from the drawing; each
// model makes its own (its registry entry's report).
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

// Four significant digits, as a student copies a figure: "2.4E-05", "0.3".
// A figure that left the double range says so in words.
std::string ReportFigure(double value);
// The same with its units after a blank, when it has any.
std::string ReportFigure(double value, const std::string& units);

// A parameter's number as the run started with it; a missing or unreadable
// one is noted, to be named in the report instead of failing it.
class ReportNumbers {
public:
    explicit ReportNumbers(const RunRecord& record) : m_record(record) {}
    double operator()(const std::string& name);
    std::string Units(const std::string& name) const;
    // Names the parameters that were missing in a sentence of the report;
    // true when there were any.
    bool ReportMissing(RunReport& report) const;

private:
    const RunRecord& m_record;
    std::vector<std::string> m_missing;
};

// Adds what every report says of how the run ended: a run that failed
// before its first step, and data too large to keep.
void AddRunEndings(const RunRecord& record, const RunOutcome& outcome, RunReport& report);

}  // namespace vantrel
