/*
 * Puts one question for each recovery copy found for an article, then restores it, discards it or
 * leaves it alone.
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

void OfferInterruptedSaves(const std::string& articlePath, Desktop& desktop) {
    for (const files::InterruptedSave& save : files::FindInterruptedSaves(articlePath)) {
        const int answer = desktop.Ask(InterruptedSaveQuestion(articlePath), {"Restore", "Discard", "Not Now"});
        // Answers are button positions: 0 restores, 1 discards, and any other value touches
        // nothing, so the copy stays.
        if (answer == 1) {
            files::DiscardInterruptedSave(save);
        } else if (answer == 0) {
            // Caught inside the loop, so one failed restore does not keep the remaining copies
            // from being offered.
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
