/*
 * Adds context to an AppError on its way up and finally shows it: each rethrow appends one more
 * line to the description, and the message text puts that whole description between the number and
 * the last context.
 */
#include "app/error_report.h"

#include "app/char_constants.h"
#include "platform/desktop.h"

namespace vantrel {

void RaiseWithContext(const AppError& error, std::string_view context) {
    std::string description = error.Description();
    description += kCrLf;
    description += context;
    throw AppError(error.Number(), std::move(description));
}

std::string ErrorMessageText(const AppError& error, std::string_view context) {
    std::string text = "EXCEPTION " + std::to_string(error.Number());
    text += kCrLf;
    text += error.Description();
    text += kCrLf;
    text += context;
    // The context stands last, so a long description pushes it out first.
    if (text.size() > 1000) text.resize(1000);
    return text;
}

void ShowErrorMessage(Desktop& desktop, const AppError& error, std::string_view context) {
    desktop.MsgBox(ErrorMessageText(error, context), vbOKOnly);
}

}  // namespace vantrel
