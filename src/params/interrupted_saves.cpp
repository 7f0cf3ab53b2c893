/*
 * Takes the interrupted saves found for one article in turn and settles each with the user, the
 * text builders here supplying the wording. A save without a copy gets only a notice, while one
 * with a copy gets a question whose answer picks the action. This must run before the article is
 * read, since a restore changes its contents.
 */
#include "params/interrupted_saves.h"

#include <vector>

#include "app/char_constants.h"
#include "platform/app_error.h"
#include "platform/desktop.h"
#include "platform/file_system.h"

namespace vantrel {

std::string InterruptedSaveQuestion(const std::string& articlePath) {
    return "A save of " + articlePath + " was interrupted. Restore the text it was saving?";
}

std::string SavedSinceQuestion(const std::string& articlePath) {
    return "A save of " + articlePath +
           " was interrupted, and the article has been saved again since. Restore the text the interrupted "
           "save was writing over the newer text?";
}

std::string TornArticleNotice(const std::string& articlePath) {
    const std::string crlf(kCrLf);
    return "A save of" + crlf + articlePath + crlf +
           "was interrupted, and Vantrel holds nothing of it to restore: the save was another user's, or its "
           "copy is gone. The article may hold the start of the new text followed by the end of the old one." +
           crlf + "Check it before you work on it; the next complete save makes it whole.";
}

void OfferInterruptedSaves(const std::string& articlePath, Desktop& desktop) {
    for (const files::InterruptedSave& save : files::FindInterruptedSaves(articlePath)) {
        if (save.copy.empty()) {
            desktop.MsgBox(TornArticleNotice(articlePath), vbOKOnly);
            continue;
        }
        // The answer is the button's index from 0: 0 restores, 1 discards, and 2, like any other
        // value, enters neither branch, so the copy stays untouched.
        const int answer =
            desktop.Ask(save.savedSince ? SavedSinceQuestion(articlePath) : InterruptedSaveQuestion(articlePath),
                        {"Restore", "Discard", "Not Now"});
        if (answer == 1) {
            files::DiscardInterruptedSave(save);
        } else if (answer == 0) {
            // Catching inside the loop lets the remaining saves still be offered after one restore
            // fails. ProgramEnded is not an AppError and passes through.
            try {
                files::RestoreInterruptedSave(save);
            } catch (const AppError& e) {
                desktop.MsgBox("The text could not be restored:" + std::string(kCrLf) + articlePath +
                               std::string(kCrLf) + e.Description() + std::string(kCrLf) +
                               "Vantrel offers it again when the article is opened next.");
            }
        }
    }
}

}  // namespace vantrel
