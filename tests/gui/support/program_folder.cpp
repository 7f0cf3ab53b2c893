#include "gui/support/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace vantrel::test {

namespace fs = std::filesystem;

ProgramFolder::ProgramFolder() {
    std::string pattern = (fs::temp_directory_path() / "vantrel-gui-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) throw std::runtime_error("cannot make a temporary folder");
    m_path = buffer.data();
}

ProgramFolder::~ProgramFolder() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

void ProgramFolder::CopyFixture(const std::string& name) {
    fs::copy(fs::path(VANTREL_TEST_DATA) / name, m_path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

std::string ProgramFolder::Write(const std::string& relative, const std::string& bytes) {
    fs::path full = fs::path(m_path) / relative;
    fs::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + full.string());
    return full.string();
}

std::string ArticleHtml(const std::string& title, const std::string& body,
                        const std::string& parameters, const std::string& charset) {
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"" + charset + "\">\n<title>" + title +
           "</title>\n</head>\n<body>\n<p>" + body + "</p>\n<!computer:>" + parameters +
           "<!.>\n</body>\n</html>\n";
}

}  // namespace vantrel::test
