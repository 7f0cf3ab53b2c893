/*
 * Splits, joins and searches path texts. Positions are 1-based with 0 for "not found", and
 * PathHead and PathTail depend on that when they cut around the separator. Only
 * NearestExistingFolder asks the file system.
 */
#include "library/paths.h"

#include "app/numbers.h"

namespace vantrel {

std::int32_t InStrLast(std::string_view text, std::string_view sought) {
    if (sought.size() > 32767) RaiseOverflow();
    if (text.empty() || sought.empty()) return 0;
    for (std::size_t pos = text.size(); pos >= 1; --pos) {
        if (text[pos - 1] != sought[0]) continue;
        // Near the end substr returns fewer characters, so the comparison fails without reading
        // past the text.
        if (text.substr(pos - 1, sought.size()) == sought) return static_cast<std::int32_t>(pos);
    }
    return 0;
}

namespace {
std::int32_t LastSeparator(std::string_view path, std::string_view separators) {
    // The order of the set decides, not the position: with "\" before ":", the path C:\a:b is
    // split at the backslash.
    for (char sep : separators) {
        std::int32_t pos = InStrLast(path, std::string_view(&sep, 1));
        if (pos > 0) return pos;
    }
    return 0;
}
}  // namespace

std::string PathHead(std::string_view path, std::string_view separators) {
    std::int32_t pos = LastSeparator(path, separators);
    // Without a separator both head and tail are empty; the tail is not the whole path.
    if (pos == 0) return {};
    return std::string(path.substr(0, static_cast<std::size_t>(pos - 1)));
}

std::string PathTail(std::string_view path, std::string_view separators) {
    std::int32_t pos = LastSeparator(path, separators);
    if (pos == 0) return {};
    return std::string(path.substr(static_cast<std::size_t>(pos)));
}

void SplitLocationPath(ArticleLocation& location, std::string_view separators) {
    location.FileName = PathTail(location.FullPath, separators);
    location.FolderPath = PathHead(location.FullPath, separators);
    // Reads the FolderPath set just before: /lib/Wave/index.htm gives /lib/Wave and then Wave.
    location.FolderName = PathTail(location.FolderPath, separators);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder + files::kSeparator + name;
}

std::string NearestExistingFolder(const std::string& folder, const std::string& fallback) {
    std::string path = folder;
    while (!path.empty()) {
        if (files::IsFolder(path)) return path;
        const std::string head = PathHead(path);
        // Each round must shorten the path, which guarantees that the loop ends.
        if (head.size() >= path.size()) break;
        path = head;
    }
    return fallback;
}

}  // namespace vantrel
