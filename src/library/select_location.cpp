/*
 * Settles which folder and article file to use, in two stages that share state.ChosenLocation: the
 * folder comes from discovery or the chooser, then the file is looked up in it or confirmed by the
 * user. The chooser answers through that shared state, so Found is reset before each of its calls
 * and read afterwards.
 */
#include "library/select_location.h"

#include "app/app_state.h"
#include "app/error_report.h"
#include "library/discovery.h"
#include "library/paths.h"
#include "platform/file_system.h"

namespace vantrel {

namespace {

// A Boolean word: "TRUE"/"FALSE" in any letter case; anything else is an error.
bool BooleanWord(const std::string& word) {
    std::string upper = word;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (upper == "TRUE") return true;
    if (upper == "FALSE") return false;
    throw AppError(err::kTypeMismatch, "Type mismatch");
}

}  // namespace

ArticleLocation SelectLocation(AppState& state, Desktop& desktop, LocationChooser* chooser,
                               const std::string& startFolder, const std::string& articleFile,
                               const std::string& autoSearch, const std::string& checkFile) {
    ArticleLocation& chosen = state.ChosenLocation;
    try {
        chosen.Found = "FALSE";
        bool found = false;
        // Discovery that finds nothing falls through to the chooser, just as a FALSE autoSearch
        // does.
        if (BooleanWord(autoSearch) && FindArticleRoot(chosen, startFolder) == "TRUE") {
            state.SelectedFolder = chosen.FullPath;
            found = true;
        } else {
            if (chooser) chooser->ChooseFolder(startFolder);
            found = chosen.IsFound();
        }
        if (!found) return chosen;

        chosen.FullPath = JoinPath(state.SelectedFolder, articleFile);
        bool confirmed = false;
        if (checkFile == "TRUE") {
            std::string name = files::FindFile(state.SelectedFolder, articleFile);
            if (!name.empty()) {
                chosen.Found = "TRUE";
                chosen.FullPath = JoinPath(state.SelectedFolder, name);
                confirmed = true;
            }
        }
        if (!confirmed) {
            // Found may still be TRUE from the folder stage; without this reset, a call with no
            // chooser would report an unconfirmed file as found.
            chosen.Found = "FALSE";
            if (chooser && !chooser->ConfirmFile()) return chosen;
        }
        if (chosen.IsFound()) SplitLocationPath(chosen);
        return chosen;
    } catch (const AppError& e) {
        ShowErrorMessage(desktop, e, "exception when selecting Location" + state.CrLfChars + chosen.FolderPath);
        // The caller gets an empty location, while state.ChosenLocation keeps what was set before
        // the failure.
        return ArticleLocation{};
    }
}

}  // namespace vantrel
