#pragma once

#include <string>

#include "app/article_location.h"
#include "library/paths.h"

namespace vantrel::test {

// The record of an article found at this full path.
inline ArticleLocation LocationOf(const std::string& fullPath) {
    ArticleLocation loc;
    loc.FullPath = fullPath;
    loc.Found = "TRUE";
    SplitLocationPath(loc);
    return loc;
}

}  // namespace vantrel::test
