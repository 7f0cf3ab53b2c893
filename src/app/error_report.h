#pragma once

#include <string>
#include <string_view>

#include "platform/app_error.h"

namespace vantrel {

class Desktop;

// Raises a new error with the same number and the description extended by a
// line break and the context line.
[[noreturn]] void RaiseWithContext(const AppError& error, std::string_view context);

// The text of the error box: "EXCEPTION n", the description and the context,
// one per line, cut to its first 1000 characters.
std::string ErrorMessageText(const AppError& error, std::string_view context);

// Shows ErrorMessageText in a message box and returns when it is closed.
void ShowErrorMessage(Desktop& desktop, const AppError& error, std::string_view context);

}  // namespace vantrel
