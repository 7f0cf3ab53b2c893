#include "graphs/graph_description.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "app/numbers.h"
#include "graphs/run_record.h"

namespace vantrel {

namespace {

struct Quantity {
    std::string title;
    std::set<std::int32_t> nodes;
    bool wholeRun = false;
};

std::vector<Quantity> Quantities(const RunRecord& record) {
    std::vector<Quantity> out;
    for (const RunRecord::Graph& g : record.Graphs()) {
        auto it = std::find_if(out.begin(), out.end(), [&](const Quantity& q) { return q.title == g.title; });
        if (it == out.end()) {
            out.push_back({g.title, {}, false});
            it = out.end() - 1;
        }
        if (g.wholeRun)
            it->wholeRun = true;
        else
            it->nodes.insert(g.Z_Index);
    }
    return out;
}

}  // namespace

std::string GraphsDescription(const RunRecord& record) {
    std::string text;
    for (const Quantity& q : Quantities(record)) {
        if (!text.empty()) text += "; ";
        const std::string title = q.title.empty() ? std::string("graph") : q.title;
        if (q.nodes.empty()) {
            text += title + ": drawn once for the whole run";
            continue;
        }
        const std::size_t count = q.nodes.size();
        text += title + ": " + std::to_string(count) + (count == 1 ? " time node" : " time nodes") + ", from " +
                GeneralNumber(*q.nodes.begin() * record.Dt()) + " to " +
                GeneralNumber(*q.nodes.rbegin() * record.Dt());
    }
    return text;
}

std::string GraphTitles(const RunRecord& record) {
    std::string text;
    for (const Quantity& q : Quantities(record)) {
        if (q.title.empty()) continue;
        if (!text.empty()) text += ", ";
        text += q.title;
    }
    return text;
}

}  // namespace vantrel
