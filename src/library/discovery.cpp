#include "library/discovery.h"

#include "library/paths.h"
#include "platform/file_system.h"

namespace vantrel {

std::string FindArticleRoot(ArticleLocation& location, const std::string& searchFolder) {
    for (const files::Entry& entry : files::ListFolder(searchFolder)) {
        if (entry.name == "." || entry.name == "..") continue;
        std::string path = JoinPath(searchFolder, entry.name);
        if (!files::IsFolder(path)) continue;
        location.FullPath = path;
        SplitLocationPath(location);
        // The text form of a Boolean true, which no caller reads as found.
        location.Found = "True";
        return "TRUE";
    }
    return "FALSE";
}

}  // namespace vantrel
