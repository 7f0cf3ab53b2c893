#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/article_location.h"
#include "platform/file_system.h"

namespace vantrel {

// The 1-based position of the last occurrence of `sought` in `text`; 0 when
// either is empty or it does not occur. A `sought` longer than 32767
// characters raises the overflow error.
std::int32_t InStrLast(std::string_view text, std::string_view sought);

// The separator set is tried in order: the last occurrence of its first
// character, else of its second (Windows: "\" then ":").
std::string PathHead(std::string_view path, std::string_view separators = files::kSeparators);
std::string PathTail(std::string_view path, std::string_view separators = files::kSeparators);

// FileName, FolderPath and FolderName derived from FullPath.
void SplitLocationPath(ArticleLocation& location, std::string_view separators = files::kSeparators);

// The folder itself when it exists, else its nearest parent that does;
// `fallback` when none of them exists.
std::string NearestExistingFolder(const std::string& folder, const std::string& fallback);

// Joins with the native separator.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace vantrel
