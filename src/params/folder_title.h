#pragma once

#include <string>

#include "app/article_location.h"

namespace vantrel {

class Desktop;

// The caption of a model or problem: its folder name with "_" as blanks, in
// proper case. The replacement yields to events like every ReplaceAll.
std::string FolderTitle(const ArticleLocation& location, Desktop& desktop);

}  // namespace vantrel
