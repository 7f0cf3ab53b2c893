#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

struct ModelContext;

// The models the Run button can start, by "Model ID". A build that lacks a
// model simply has no entry for it, so its ID matches nothing.
class ModelRegistry {
public:
    using Runner = std::function<void(ModelContext&)>;

    void Add(std::string id, Runner run) { m_models.emplace_back(std::move(id), std::move(run)); }

    // The first model whose ID equals `id` exactly (case-sensitive), or null.
    const Runner* Find(const std::string& id) const {
        for (const auto& [modelId, run] : m_models)
            if (modelId == id) return &run;
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, Runner>> m_models;
};

}  // namespace vantrel
