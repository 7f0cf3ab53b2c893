#pragma once

#include <string>

namespace vantrel::test {

// A temporary folder that stands for the program's folder: a library of
// articles is copied or written into it, and it is removed afterwards.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::string& Path() const { return m_path; }

    // Copies tests/data/<name> into the folder.
    void CopyFixture(const std::string& name);
    // Writes bytes to a file at a path relative to the folder, creating the
    // folders on the way; returns the full path.
    std::string Write(const std::string& relative, const std::string& bytes);

private:
    std::string m_path;
};

// A small article: a title, a paragraph and one parameter block.
std::string ArticleHtml(const std::string& title, const std::string& body,
                        const std::string& parameters, const std::string& charset = "utf-8");

}  // namespace vantrel::test
