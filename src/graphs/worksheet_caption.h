#pragma once

#include <string>

#include "platform/graph_pictures.h"

namespace vantrel {

struct AppState;
class RunRecord;

// What goes with a picture of the graphs when it leaves the program for a
// worksheet: the model, the problem's title and the date, then the
// parameters the run read as "name = value units", in the article's order.
// From the last run's kept parameters; before any run, the shown model and
// problem with no parameters. `date` is written as given.
PictureCaption MakeWorksheetCaption(const RunRecord& record, const AppState& state, const std::string& date);

}  // namespace vantrel
