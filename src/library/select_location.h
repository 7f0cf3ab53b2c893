#pragma once

#include <string>

#include "app/article_location.h"

namespace vantrel {

struct AppState;
class Desktop;

// The interactive steps of choosing a location: the folder chooser and the
// file confirmation. They report only through ChosenLocation.Found,
// ChosenLocation.FullPath and SelectedFolder.
class LocationChooser {
public:
    virtual ~LocationChooser() = default;
    // Opens the chooser at startFolder; sets SelectedFolder and, when the user
    // accepts, ChosenLocation.Found = "TRUE".
    virtual void ChooseFolder(const std::string& startFolder) = 0;
    // The open dialog preset to ChosenLocation.FullPath. Returns false when
    // the selection must end at once (a message was shown).
    virtual bool ConfirmFile() = 0;
};

// The one way to obtain an article location: automatic discovery first when
// asked, else the chooser; then the article file in the selected folder.
// Returns a copy of ChosenLocation. Reports its own failures with the context
// "exception when selecting Location" and returns an empty location.
ArticleLocation SelectLocation(AppState& state, Desktop& desktop, LocationChooser* chooser,
                               const std::string& startFolder, const std::string& articleFile,
                               const std::string& autoSearch, const std::string& checkFile);

}  // namespace vantrel
