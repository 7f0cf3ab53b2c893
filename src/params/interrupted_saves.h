#pragma once

#include <string>

namespace vantrel {

class Desktop;

// Before an article is read: each recovery copy that a save of it killed
// midway left is offered, "Restore" writing the text the save was writing
// into the article, "Discard" removing the copy, and the last answer
// keeping it to be offered at the next open. A copy is never removed
// without the user's answer. An article torn by a save whose text this
// user cannot restore (another user's) is told of. Failures are shown;
// nothing is raised.
void OfferInterruptedSaves(const std::string& articlePath, Desktop& desktop);

// "A save of <article> was interrupted. Restore the text it was saving?"
std::string InterruptedSaveQuestion(const std::string& articlePath);
// The same where the article was saved whole again after the interrupted
// save: a restore would go over that newer text.
std::string SavedSinceQuestion(const std::string& articlePath);
// Told of an article that a save left torn with nothing to restore here.
std::string TornArticleNotice(const std::string& articlePath);

}  // namespace vantrel
