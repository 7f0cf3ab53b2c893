#pragma once

namespace vantrel {

class RunRecord;
struct RunOutcome;
struct RunReport;

// The two-bodies run's report: the energy and angular momentum per unit
// mass at the start and end and their drift, the orbit Kepler's laws give
// for the start values, and the period the run took.
void TwoBodiesReport(const RunRecord& record, const RunOutcome& outcome, RunReport& report);

}  // namespace vantrel
