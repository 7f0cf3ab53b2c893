#pragma once

#include <string>

#include "app/article_location.h"

namespace vantrel {

// Takes the first subfolder (in name order) of `searchFolder`: writes it into
// `location` and returns "TRUE"; returns "FALSE" and leaves `location` alone
// when there is none or the folder does not exist. File-system failures
// reach the caller.
std::string FindArticleRoot(ArticleLocation& location, const std::string& searchFolder);

}  // namespace vantrel
