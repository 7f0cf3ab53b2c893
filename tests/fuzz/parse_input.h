#pragma once

#include <string_view>

namespace vantrel::fuzz {

// Parses the article text of `input` (up to its first NUL byte) and runs the
// table script after it, checking what the parser and the table promise.
// A failed check traps; nothing but an AppError is thrown inside, and none
// leaves.
void ParseInput(std::string_view input);

// Called with the failed check's text and line before the trap, where a test
// wants to report it (and may throw instead of trapping).
void OnCheckFailed(void (*failed)(const char* what, int line));

}  // namespace vantrel::fuzz
