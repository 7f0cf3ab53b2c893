/*
 * Gives a test a folder of its own on the real disk, with helpers to fill it and read files back.
 * The constructor creates the folder, Write and MakeFolder add to it, and the destructor deletes
 * the tree. Files are opened in binary mode both ways, so tests can compare line ends exactly.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vantrel::test {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "vantrel-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    // mkdtemp has replaced the X's in place, so pattern now holds the real name.
    m_path = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overloads keep filesystem errors from throwing out of the destructor. Each
    // entry gets its rights before the iterator steps into it.
    std::error_code ec;
    // Tests may have taken write rights away; give them back so all goes.
    for (auto it = fs::recursive_directory_iterator(m_path, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

std::string TempFolder::Write(const std::string& relative, const std::string& bytes) const {
    fs::path p = fs::path(m_path) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
}

std::string TempFolder::MakeFolder(const std::string& relative) const {
    fs::path p = fs::path(m_path) / relative;
    fs::create_directories(p);
    return p.string();
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // A file that could not be opened adds nothing, so the result is an empty string.
    s << in.rdbuf();
    return s.str();
}

std::string Article(const std::string& title, const std::string& block) {
    return "<html>\r\n<head><meta charset=\"utf-8\"><title>" + title + "</title></head>\r\n<body>\r\n<h1>" +
           title + "</h1>\r\n<!computer:>\r\n" + block + "\r\n<!.>\r\n</body>\r\n</html>\r\n";
}

}  // namespace vantrel::test
