#pragma once

namespace vantrel {

class RunRecord;
struct RunOutcome;
struct RunReport;

// The conductivity run's report: the stability number of the explicit step
// from the largest conductivity the model set up, and the total charge at
// the start and at the last time node kept.
void ConductivityReport(const RunRecord& record, const RunOutcome& outcome, RunReport& report);

}  // namespace vantrel
