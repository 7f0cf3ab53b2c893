/*
 * The caption draws on two sources: the run record's parameter list, and the record's or state's
 * folder names where that list has no model or title. The heading lines are settled first, then a
 * second pass over the same list writes the parameter lines. Names are compared exactly as
 * recorded, while the values written are stripped of outer blanks and tabs.
 */
#include "graphs/worksheet_caption.h"

#include "app/app_state.h"
#include "graphs/run_record.h"

namespace vantrel {

namespace {

std::string Trimmed(const std::string& text) {
    const std::size_t from = text.find_first_not_of(" \t");
    // Without this return, substr would be called with npos and throw on a text of blanks only.
    if (from == std::string::npos) return {};
    const std::size_t to = text.find_last_not_of(" \t");
    return text.substr(from, to - from + 1);
}

// The last entry of that name, as the tables' units are found.
std::string ValueOf(const RunRecord& record, const std::string& name) {
    const std::vector<RunRecord::Parameter>& list = record.Parameters();
    // Given title "A" and later title "B", this yields "B". A last entry that is blank yields an
    // empty text, and earlier ones are not consulted.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->name == name) return Trimmed(it->value);
    return {};
}

}  // namespace

PictureCaption MakeWorksheetCaption(const RunRecord& record, const AppState& state, const std::string& date) {
    PictureCaption caption;
    std::string model = ValueOf(record, "Model ID");
    if (model.empty()) model = state.CurrentModel.FolderName;
    std::string problem = ValueOf(record, "title");
    if (problem.empty()) problem = record.ProblemFolderName();
    if (problem.empty()) problem = state.CurrentProblem.FolderName;
    caption.heading.push_back("Model: " + (model.empty() ? std::string("none chosen") : model));
    if (!problem.empty()) caption.heading.push_back("Problem: " + problem);
    caption.heading.push_back("Date: " + date);
    for (const RunRecord::Parameter& p : record.Parameters()) {
        // These belong to the heading, so each entry of either name is skipped, earlier duplicates
        // included.
        if (p.name == "Model ID" || p.name == "title") continue;
        std::string line = Trimmed(p.name) + " = " + Trimmed(p.value);
        const std::string units = Trimmed(p.units);
        if (!units.empty()) line += " " + units;
        caption.parameters.push_back(std::move(line));
    }
    return caption;
}

}  // namespace vantrel
