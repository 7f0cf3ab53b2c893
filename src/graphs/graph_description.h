#pragma once

#include <string>

namespace vantrel {

class RunRecord;

// What the last run's graphs show, for a screen reader: one sentence per
// quantity in the order first drawn, "Charge Q (C/m3): 100 time nodes, from
// 0 to 2.4E-05" (the times of its first and last node), or "Title: drawn
// once for the whole run"; joined by "; ". Empty before a run.
std::string GraphsDescription(const RunRecord& record);

// The titles of the last run's graphs, in the order first drawn, joined by
// ", ".
std::string GraphTitles(const RunRecord& record);

}  // namespace vantrel
