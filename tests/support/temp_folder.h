#pragma once

#include <string>

namespace vantrel::test {

// A real temporary folder, removed with everything in it when the object
// goes. Paths are joined with "/".
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

    // Writes a file (creating its folders) and returns its full path.
    std::string Write(const std::string& relative, const std::string& bytes) const;
    std::string MakeFolder(const std::string& relative) const;

private:
    std::string m_path;
};

std::string ReadFileBytes(const std::string& path);

// A small article with one parameter block holding `block`.
std::string Article(const std::string& title, const std::string& block);

}  // namespace vantrel::test
