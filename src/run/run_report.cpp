/*
 * Turns what a run left behind into text a student can read. Figures are formatted one by one,
 * parameters are looked up by name with failures collected instead of thrown, and the closing
 * sentences are appended to a RunReport, which then flattens itself into lines. An empty model
 * name marks a report without a run and silences the endings and the lines alike.
 */
#include "run/run_report.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>

#include "app/numbers.h"
#include "platform/app_error.h"
#include "graphs/run_record.h"

namespace vantrel {

std::string ReportFigure(double value) {
    if (std::isnan(value)) return "not computable within the range of a double";
    if (std::isinf(value)) return value > 0 ? "more than 1.798E+308" : "less than -1.798E+308";
    // As printf's "%.4G" writes it in the C locale: with a point whatever
    // the user's locale.
    char text[40];
    // General format with precision 4 drops trailing zeros and turns to an exponent for very large
    // or small values: 12346 becomes "1.235e+04", and the loop below makes it "1.235E+04".
    const auto end = std::to_chars(std::begin(text), std::end(text), value, std::chars_format::general, 4).ptr;
    std::string out(text, end);
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}

std::string ReportFigure(double value, const std::string& units) {
    return units.empty() ? ReportFigure(value) : ReportFigure(value) + " " + units;
}

double ReportNumbers::operator()(const std::string& name) {
    const std::optional<std::string> text = m_record.ValueOf(name);
    if (text) {
        try {
            return TextToDouble(*text);
        } catch (const AppError&) {
        }
    }
    // A number that is absent and one that fails to parse end here alike. The 0 only lets the
    // caller's arithmetic go on, so ReportMissing must be called after the last lookup.
    m_missing.push_back(name);
    return 0;
}

std::string ReportNumbers::Units(const std::string& name) const { return m_record.UnitsOf(name); }

bool ReportNumbers::ReportMissing(RunReport& report) const {
    if (m_missing.empty()) return false;
    std::string names;
    for (const std::string& name : m_missing) names += (names.empty() ? "" : ", ") + name;
    report.sentences.push_back("The report needs parameters the run did not have as numbers: " + names + ".");
    return true;
}

void AddRunEndings(const RunRecord& record, const RunOutcome& outcome, RunReport& report) {
    if (report.Empty()) return;
    // Both conditions are needed: a failure after some steps adds no sentence here. The
    // description is cut at its first carriage return, and one without any is kept whole.
    if (outcome.failureNumber != 0 && outcome.stepsPolled == 0)
        report.sentences.push_back("The run ended before its first step: " +
                                   outcome.failure.substr(0, outcome.failure.find('\r')) + ".");
    if (record.Refused())
        report.sentences.push_back("The run's data were too large to keep whole: " + record.RefusalMessage());
}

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
    // The line end follows the last line too, and an empty report gives an empty string.
    for (const std::string& line : Lines()) text += line + lineEnd;
    return text;
}

}  // namespace vantrel
