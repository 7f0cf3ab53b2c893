#pragma once

namespace vantrel {

class RunRecord;
struct RunOutcome;
struct RunReport;

// The Beats run's report: samples per period of the faster harmonic against
// what a drawn curve needs, and the beat period the parameters predict
// against the one the run's summed samples show.
void BeatsReport(const RunRecord& record, const RunOutcome& outcome, RunReport& report);

}  // namespace vantrel
