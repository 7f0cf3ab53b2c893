#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "models/model_parameters.h"

namespace vantrel {

struct ModelContext;

// The models the Run button can start, by "Model ID". A build that lacks a
// model simply has no entry for it, so its ID matches nothing.
class ModelRegistry {
public:
    using Runner = std::function<void(ModelContext&)>;

    // `reads` lists the parameters the model reads; a model without a list
    // is not checked before it runs.
    void Add(std::string id, Runner run, const std::vector<ParameterDeclaration>* reads = nullptr) {
        m_models.push_back({std::move(id), std::move(run), reads});
    }

    // The first model whose ID equals `id` exactly (case-sensitive), or null.
    const Runner* Find(const std::string& id) const {
        for (const Entry& e : m_models)
            if (e.id == id) return &e.run;
        return nullptr;
    }
    // What that model reads; null when it has no list or there is no such model.
    const std::vector<ParameterDeclaration>* Reads(const std::string& id) const {
        for (const Entry& e : m_models)
            if (e.id == id) return e.reads;
        return nullptr;
    }

private:
    struct Entry {
        std::string id;
        Runner run;
        const std::vector<ParameterDeclaration>* reads;
    };
    std::vector<Entry> m_models;
};

}  // namespace vantrel
