#pragma once

#include <string>

namespace vantrel {

class RunRecord;

// What the last run's graphs show, for a screen reader, read from the kept
// data in the one form every model draws in. One sentence a quantity, joined
// by "; ":
// - a graph over the grid, in the order first drawn, named by its title and
//   the quantity the model named: "Charge Q (charge, in C/m3): 100 time
//   nodes, from 0 to 2.4E-05 s, over 20 grid nodes" (the times of its first
//   and last node), or "...: drawn once for the whole run";
// - a series against its samples: "Sum of Harmonics 1 and 2. (sum, in V):
//   400 samples, from -2 to 2", its values as the readout writes them;
// - the trail: "Body: a trail of 120 points, t from 0 to 12 s, x from ...",
//   for each column the readout tells.
// Empty before a run.
std::string GraphsDescription(const RunRecord& record);

// The titles of the last run's graphs, series and trail, in that order,
// joined by ", ".
std::string GraphTitles(const RunRecord& record);

// What the enlarged tab `tab` (which shows graph number `tab`) holds, told
// after its caption: the sentence of GraphsDescription for that graph, or
// that the last run drew nothing on it and what it drew instead.
std::string EnlargedTabName(const RunRecord& record, int tab, const std::string& caption);

}  // namespace vantrel
