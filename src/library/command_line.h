#pragma once

#include <string>
#include <vector>

#include "app/article_location.h"

namespace vantrel {

// What the command line asks of this start, read before any window exists so
// that --help and --version work without a display.
struct CommandLine {
    enum class Action {
        Start,    // open the window
        Help,     // print the usage on standard output, exit 0
        Version,  // print the version on standard output, exit 0
        Refused,  // print `error` and the usage on standard error, exit 2
    };
    Action action = Action::Start;
    std::string article;  // the ARTICLE operand as given; empty when none
    std::string error;    // why the command line was refused
};

// Reads the arguments after the program's name. The program's own options
// are --help (-h), --version and --library FOLDER (--library=FOLDER); at most
// one operand names an article; "--" ends the options. The toolkit's options
// (-platform NAME, -style NAME, -reverse, ...) pass, as does everything after
// --webEngineArgs, which belongs to the web engine. Anything else starting
// with "-" is refused.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The usage text of --help: the options, the environment variables and where
// the library lies (`shippedFolder`, and the user's own copy `userFolder`
// when known).
std::string UsageText(const std::string& shippedFolder, const std::string& userFolder);

// The text of --version.
std::string VersionText(const std::string& version);

// The article named on the command line, placed in its library.
struct GivenArticle {
    std::string libraryFolder;  // the folder that holds Models; empty when refused
    ArticleLocation model;      // always found when the article is accepted
    ArticleLocation problem;    // found only when the article is a problem's
    std::string error;          // the message for the user when refused
};

// A model's article lies directly in a model folder LIBRARY/Models/MODEL, a
// problem's in a folder below LIBRARY/Models/MODEL/.../Problems/... The path
// is taken relative to `currentFolder`; the file must exist and, for a
// problem, its model must have its index.htm.
GivenArticle LocateGivenArticle(const std::string& path, const std::string& currentFolder);

}  // namespace vantrel
