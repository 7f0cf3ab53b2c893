/*
 * Fills a temporary program folder with articles, either copied from the test data or built from
 * strings.
 */
#include "gui/support/program_folder.h"

#include <filesystem>

namespace vantrel::test {

namespace fs = std::filesystem;

void ProgramFolder::CopyFixture(const std::string& name) {
    fs::copy(fs::path(VANTREL_TEST_DATA) / name, Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

std::string ArticleHtml(const std::string& title, const std::string& body,
                        const std::string& parameters, const std::string& charset) {
    // The pieces are inserted as they are, without escaping, and `charset` is only declared: the
    // caller must pass bytes already in that encoding.
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"" + charset + "\">\n<title>" + title +
           "</title>\n</head>\n<body>\n<p>" + body + "</p>\n<!computer:>" + parameters +
           "<!.>\n</body>\n</html>\n";
}

}  // namespace vantrel::test
