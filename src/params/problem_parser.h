#pragma once

#include <string>

namespace vantrel {

class Desktop;
class ParameterTable;

// Reads every "<!computer:>" ... "<!.>" block of an article text into the
// table. Returns "empty" when the text holds no opening marker, "TRUE"
// otherwise. Yields once per segment (and inside the text replacements); a
// segment that starts or ends with "=" shows a message box and is skipped.
std::string ParseProblem(const std::string& text, ParameterTable& table, Desktop& desktop);

}  // namespace vantrel
