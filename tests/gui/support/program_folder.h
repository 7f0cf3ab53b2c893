#pragma once

#include <string>

#include "support/temp_folder.h"

namespace vantrel::test {

// A temporary folder that stands for the program's folder: a library of
// articles is copied or written into it, and it is removed afterwards.
class ProgramFolder : public TempFolder {
public:
    // Copies tests/data/<name> into the folder.
    void CopyFixture(const std::string& name);
};

// A small article: a title, a paragraph and one parameter block.
std::string ArticleHtml(const std::string& title, const std::string& body,
                        const std::string& parameters, const std::string& charset = "utf-8");

}  // namespace vantrel::test
