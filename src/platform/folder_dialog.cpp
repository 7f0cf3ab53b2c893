/*
 * Builds the lines of the folder list in two steps: it splits the path at the native separator
 * into a chain from the root to the open folder, then appends the subfolders in the order
 * ListFolder returns them.
 */
#include "platform/folder_dialog.h"

#include "platform/file_system.h"

namespace vantrel {

std::vector<FolderListEntry> FolderListEntries(const std::string& openFolder) {
    std::vector<FolderListEntry> entries;
    if (openFolder.empty()) return entries;

    // The chain: every prefix that ends before a separator, then the folder.
    std::string prefix;
    std::size_t start = 0;
    if (openFolder[0] == files::kSeparator) {
        entries.push_back({std::string(1, files::kSeparator), std::string(1, files::kSeparator), 0, true});
        prefix = std::string(1, files::kSeparator);
        start = 1;
    }
    while (start < openFolder.size()) {
        std::size_t end = openFolder.find(files::kSeparator, start);
        if (end == std::string::npos) end = openFolder.size();
        std::string name = openFolder.substr(start, end - start);
        // Doubled or trailing separators give empty pieces, which add no line: "/a//b/" yields
        // "/", "/a" and "/a/b" at depths 0, 1 and 2.
        if (!name.empty()) {
            prefix +=
                (prefix.empty() || prefix.back() == files::kSeparator) ? name : files::kSeparator + name;
            entries.push_back({prefix, name, static_cast<int>(entries.size()), true});
        }
        start = end + 1;
    }

    // Taken before any subfolder is appended, so that siblings share one level, just below the
    // open folder.
    const int depth = static_cast<int>(entries.size());
    std::vector<files::Entry> listed;
    try {
        listed = files::ListFolder(openFolder);
    } catch (const AppError&) {
        return entries;
    }
    // Under the root this gives "/usr", not "//usr".
    const std::string base =
        openFolder.back() == files::kSeparator ? openFolder : openFolder + files::kSeparator;
    for (const files::Entry& e : listed)
        if (e.isFolder) entries.push_back({base + e.name, e.name, depth, false});
    return entries;
}

}  // namespace vantrel
