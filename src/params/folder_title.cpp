/*
 * Replaces underscores before changing case, so ProperCase sees words already separated by blanks.
 */
#include "params/folder_title.h"

#include "app/app_state.h"
#include "params/text_helpers.h"

namespace vantrel {

std::string FolderTitle(const ArticleLocation& location, Desktop& desktop) {
    return ProperCase(ReplaceAll(location.FolderName, "_", " ", desktop));
}

}  // namespace vantrel
