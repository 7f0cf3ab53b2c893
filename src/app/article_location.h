#pragma once

#include <string>

namespace vantrel {

// Where an article lies. Only the exact word "TRUE" in Found means that the
// record names an article; "FALSE", the empty text and "True" do not.
struct ArticleLocation {
    std::string FileName;
    std::string FullPath;
    std::string FolderName;
    std::string FolderPath;
    std::string Found;

    bool IsFound() const { return Found == "TRUE"; }
};

inline void ClearLocation(ArticleLocation& location) { location = ArticleLocation{}; }

}  // namespace vantrel
