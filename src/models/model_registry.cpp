/*
 * Turns a run's record into its report: the recorded ID picks the entry, whose reporter fills the
 * report before the endings are added.
 */
#include "models/model_registry.h"

#include "app/app_state.h"
#include "graphs/run_record.h"

namespace vantrel {

RunReport ModelRegistry::Report(const RunRecord& record, const RunOutcome& outcome) const {
    RunReport report;
    const std::optional<std::string> id = record.ValueOf("Model ID");
    if (!id) return report;
    // "  BEATS " has its first letter at 2 and its last at 6, giving 5 characters; blanks alone
    // give an empty name.
    const auto first = id->find_first_not_of(' ');
    const std::string name =
        first == std::string::npos ? std::string() : id->substr(first, id->find_last_not_of(' ') - first + 1);
    const Entry* entry = EntryOf(name);
    if (!entry || !entry->report) return report;
    report.model = ProperCase(name);
    entry->report(record, outcome, report);
    AddRunEndings(record, outcome, report);
    return report;
}

}  // namespace vantrel
