#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "models/model_parameters.h"
#include "run/run_report.h"

namespace vantrel {

struct ModelContext;
class RunRecord;

// What a model draws beside the main window's own surface.
struct ModelViews {
    bool slide = false;     // the slide of one time node
    bool enlarged = false;  // a quantity on each enlarged tab
};

// The models the Run button can start, by "Model ID": one entry a model,
// holding everything the program asks of it — how it runs, what it reads,
// which views it has and its Run Report. Nothing outside the models names a
// model; a build that lacks one simply has no entry, so its ID matches
// nothing.
class ModelRegistry {
public:
    using Runner = std::function<void(ModelContext&)>;
    // Fills in the figures and sentences of the model's report from what the
    // run kept; the heading and the run's endings are added around them.
    using Reporter = std::function<void(const RunRecord&, const RunOutcome&, RunReport&)>;

    struct Entry {
        std::string id;
        Runner run;
        // The parameters the model reads; a model without a list is not
        // checked before it runs.
        const std::vector<ParameterDeclaration>* reads = nullptr;
        // Nothing: the program does not judge the model's panes.
        std::optional<ModelViews> views;
        // None: the model makes no report.
        Reporter report;
    };

    void Add(Entry entry) { m_models.push_back(std::move(entry)); }
    void Add(std::string id, Runner run, const std::vector<ParameterDeclaration>* reads = nullptr) {
        Add(Entry{std::move(id), std::move(run), reads, std::nullopt, nullptr});
    }

    // The first model whose ID equals `id` exactly (case-sensitive), or null.
    const Entry* EntryOf(const std::string& id) const {
        for (const Entry& e : m_models)
            if (e.id == id) return &e;
        return nullptr;
    }
    const Runner* Find(const std::string& id) const {
        const Entry* e = EntryOf(id);
        return e ? &e->run : nullptr;
    }
    // What that model reads; null when it has no list or there is no such model.
    const std::vector<ParameterDeclaration>* Reads(const std::string& id) const {
        const Entry* e = EntryOf(id);
        return e ? e->reads : nullptr;
    }
    // The views of the model `id` names exactly; nothing for an ID that
    // names none, or a model whose views are not known.
    std::optional<ModelViews> ViewsOf(const std::string& id) const {
        const Entry* e = EntryOf(id);
        return e ? e->views : std::nullopt;
    }

    // The report of a run of the model its "Model ID" named when it started
    // (blanks around the ID ignored); empty for a model without a report.
    RunReport Report(const RunRecord& record, const RunOutcome& outcome) const;

private:
    std::vector<Entry> m_models;
};

}  // namespace vantrel
