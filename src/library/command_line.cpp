/*
 * Two separate steps turn arguments into something to open. ParseCommandLine works on the strings
 * alone: it touches no file, prints nothing and returns the article as typed. LocateGivenArticle
 * then checks the file system and works out the library, model and problem from the folder names
 * on the path. Both report a refusal as text in their result.
 */
#include "library/command_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "library/paths.h"

namespace vantrel {

namespace fs = std::filesystem;

namespace {

// The toolkit's own options (one or two leading dashes); the first group
// takes a value, as the next argument or after "=".
constexpr std::array<std::string_view, 27> kToolkitWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle", "session", "style", "stylesheet", "display", "geometry",
    "name", "title", "visual", "fn", "font", "bg", "background", "fg", "foreground", "btn",
    "button", "ncols", "cmap", "im", "inputstyle"};
// The group matters: a name here leaves the next argument alone, while one in the list above
// consumes it. In the wrong list, an option would swallow the article or leave its own value
// behind as an operand.
constexpr std::array<std::string_view, 7> kToolkitFlags = {
    "reverse", "widgetcount", "nograb", "dograb", "sync", "testability", "qmljsdebugger"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The option's name without its dashes and without "=value".
std::string_view OptionName(std::string_view arg) {
    // "-style=x" and "--style" both give "style". The caller has already made sure of a leading
    // dash and at least two characters. The result is a view into the argument and is valid only
    // as long as that is.
    arg.remove_prefix(arg.rfind("--", 0) == 0 ? 2 : 1);
    return arg.substr(0, arg.find('='));
}

// Starting from a fresh CommandLine drops whatever was gathered before the error, such as an
// earlier --help.
CommandLine Refuse(std::string error) {
    CommandLine line;
    line.action = CommandLine::Action::Refused;
    line.error = std::move(error);
    return line;
}

bool IsRegularFile(const fs::path& path) {
    // The error_code overload turns a failed lookup into false instead of an exception.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool optionsEnded = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> operands;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // An empty argument and a lone "-" count as operands, and after "--" so does a name such
        // as "-x.htm".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // What was read before this point still counts. After "--" this line is not reached, so
        // the same word is then an operand.
        if (arg == "--webEngineArgs") break;
        if (arg == "--help" || arg == "-h" || arg == "-?") {
            help = true;
            continue;
        }
        if (arg == "--version") {
            version = true;
            continue;
        }
        // The folder is stepped over but not stored, so that it isn't taken for the article;
        // GivenFolder in the user library code reads it from the arguments itself.
        if (arg == "--library") {
            if (i + 1 >= arguments.size()) return Refuse("option '--library' needs a folder");
            ++i;
            continue;
        }
        if (arg.rfind("--library=", 0) == 0) continue;
        const std::string_view name = OptionName(arg);
        const bool withValue = arg.find('=') != std::string::npos;
        if (Contains(kToolkitWithValue, name)) {
            // "-style=x" is complete in itself, while "-style x" uses up the next argument
            // whatever it looks like: in "-title --help" the second word is the title and no help
            // is asked for.
            if (!withValue) {
                if (i + 1 >= arguments.size()) return Refuse("option '" + arg + "' needs a value");
                ++i;
            }
            continue;
        }
        if (Contains(kToolkitFlags, name)) continue;
        return Refuse("unknown option '" + arg + "'");
    }
    // This comes before the help test, so "--help a b" is refused. Below, help wins over version
    // in whichever order they were given.
    if (operands.size() > 1) return Refuse("only one article can be opened, not " + std::to_string(operands.size()));
    if (help)
        line.action = CommandLine::Action::Help;
    else if (version)
        line.action = CommandLine::Action::Version;
    if (!operands.empty()) line.article = operands.front();
    return line;
}

std::string UsageText(const std::string& shippedFolder, const std::string& userFolder) {
    // Nothing ties this text to the parser: an option added to ParseCommandLine needs its line
    // here too.
    std::string text =
        "Usage: vantrel [OPTION]... [ARTICLE]\n"
        "Read the articles of a library of physics models and problems, edit their\n"
        "parameters and run the models.\n"
        "\n"
        "  ARTICLE             a model's or a problem's article to open (a file in\n"
        "                        LIBRARY/Models/MODEL or below its Problems folder);\n"
        "                        its library becomes the one in use\n"
        "  --library FOLDER    work on the library in FOLDER (it holds Models and\n"
        "                        Readme), as it is: nothing is copied into it\n"
        "  -h, --help          print this help and exit\n"
        "  --version           print the version and exit\n"
        "\n"
        "Qt's own options (-platform NAME, -style NAME, -reverse, ...) are accepted;\n"
        "arguments after --webEngineArgs go to the web engine.\n"
        "\n"
        "Environment:\n"
        "  VANTREL_LIBRARY     a library folder, used as with --library when that\n"
        "                        option is not given\n"
        "  VANTREL_DEBUG       1: the web engine's and Qt's own log lines reach\n"
        "                        standard error (they are silenced otherwise)\n"
        "  XDG_DATA_HOME       a user's own library is $XDG_DATA_HOME/vantrel\n"
        "  QTWEBENGINE_CHROMIUM_FLAGS  further flags for the web engine\n"
        "  QT_QUICK_BACKEND    a scene graph backend other than software: the\n"
        "                        article viewer uses the graphics driver (OpenGL)\n"
        "                        instead of drawing its pages in software\n"
        "\n"
        "Library:\n"
        "  installed           " +
        shippedFolder + "\n";
    // An empty userFolder drops the entry with its note.
    if (!userFolder.empty())
        text += "  user's own copy     " + userFolder +
                "\n"
                "                        (used when the installed one cannot be written)\n";
    return text;
}

std::string VersionText(const std::string& version) { return "vantrel " + version + "\n"; }

GivenArticle LocateGivenArticle(const std::string& path, const std::string& currentFolder) {
    GivenArticle given;
    std::error_code ec;
    fs::path absolute = fs::path(path);
    if (absolute.is_relative()) absolute = fs::path(currentFolder) / absolute;
    // This folds "." and ".." by text alone and resolves no links, so the library found is the one
    // the path was written through.
    absolute = absolute.lexically_normal();
    const std::string shown = absolute.string();
    if (!IsRegularFile(absolute)) {
        given.error = fs::exists(absolute, ec) ? shown + " is not a file."
                                               : "The article " + shown + " does not exist.";
        return given;
    }

    // The last "Models" folder on the path whose rest has the layout of a
    // model's or a problem's article wins.
    const std::vector<fs::path> parts(absolute.begin(), absolute.end());
    // The index falls from the last part, so the innermost "Models" is tried first. In
    // /lib/Models/Ball/Problems/Models/a.htm the inner one has a rest of 1 and is passed over; the
    // outer one has a rest of 4 and is taken.
    for (std::size_t m = parts.size(); m-- > 0;) {
        if (parts[m] != "Models") continue;
        const std::size_t rest = parts.size() - m - 1;  // MODEL/.../FILE
        if (rest < 2) continue;
        fs::path library;
        for (std::size_t i = 0; i < m; ++i) library /= parts[i];
        const fs::path modelFolder = library / "Models" / parts[m + 1];
        bool problem = false;
        // The bound leaves out the file and the folder directly holding it.
        // /lib/Models/Ball/Problems/P1/a.htm has 7 parts, so only index 4, "Problems", is tested
        // and matches; with a.htm directly in Problems nothing is tested and the path is not a
        // problem's. Case is ignored here, unlike for "Models".
        for (std::size_t i = m + 2; i + 2 < parts.size(); ++i) {
            std::string name = parts[i].string();
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            if (name == "PROBLEMS") problem = true;
        }
        if (rest != 2 && !problem) continue;

        // A problem's model is represented by its index.htm; for a model's own article this is
        // replaced below by the file actually named.
        given.model.FullPath = (modelFolder / "index.htm").string();
        if (problem) {
            if (!IsRegularFile(modelFolder / "index.htm")) {
                given.error = "The model of the problem " + shown + " has no article " +
                              given.model.FullPath + ".";
                // The half-filled model is cleared so that a refusal carries only its message;
                // libraryFolder has not been set yet.
                given.model = {};
                return given;
            }
            given.problem.FullPath = shown;
            // The split derives the names from FullPath, which therefore has to be set first.
            SplitLocationPath(given.problem);
            given.problem.Found = "TRUE";
        } else {
            given.model.FullPath = shown;
        }
        SplitLocationPath(given.model);
        given.model.Found = "TRUE";
        given.libraryFolder = library.string();
        return given;
    }
    given.error = shown +
                  " is not an article of a library: a model's article lies in "
                  "LIBRARY/Models/MODEL, a problem's in a folder below "
                  "LIBRARY/Models/MODEL/Problems.";
    return given;
}

}  // namespace vantrel
