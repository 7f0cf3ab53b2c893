#pragma once

#include <string>

namespace vantrel {

class Desktop;
class ParameterTable;

// Reads every "<!computer:>" ... "<!.>" block of an article text into the
// table. Returns "empty" when the text holds no opening marker, "TRUE"
// otherwise. Yields once per segment (and inside the text replacements); a
// segment that starts or ends with "=" shows a message box and is skipped.
//
// The text is taken as a copy: callers pass the text pane's text, which a
// handler running during a yield may change.
std::string ParseProblem(std::string text, ParameterTable& table, Desktop& desktop);

}  // namespace vantrel
