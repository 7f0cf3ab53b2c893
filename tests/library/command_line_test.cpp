// The command line: the options it takes and refuses, and the article it
// names, placed in its library on real folders; the startup on that article.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/command_line.h"
#include "support/core_window.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

using Action = CommandLine::Action;

// `name` labels the row in a failure message. An empty `error` is checked as well: it says that
// the line must be accepted without complaint.
struct LineCase {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    std::string article;
    std::string error;
};

TEST(CommandLineTest, ReadsTheOptionsAndRefusesUnknownOnes) {
    // Some rows depend on how options take values. "offscreen" and "x" belong to the Qt options
    // before them; read as operands they would be two articles and the line refused. "-x" is
    // refused alone but passes after --webEngineArgs. An unknown option outweighs --help, and a
    // refused line gives no article, even when two were named.
    const std::vector<LineCase> cases = {
        {"nothing", {}, Action::Start, "", ""},
        {"an article", {"Models/m/index.htm"}, Action::Start, "Models/m/index.htm", ""},
        {"help", {"--help"}, Action::Help, "", ""},
        {"short help", {"-h"}, Action::Help, "", ""},
        {"version", {"--version"}, Action::Version, "", ""},
        {"help wins over version", {"--version", "--help"}, Action::Help, "", ""},
        {"library and article", {"--library", "/lib", "a.htm"}, Action::Start, "a.htm", ""},
        {"library=", {"--library=/lib"}, Action::Start, "", ""},
        {"Qt's options pass", {"-platform", "offscreen", "-style=fusion", "-reverse", "--style", "x"},
         Action::Start, "", ""},
        {"the engine's arguments pass", {"--webEngineArgs", "--remote-debugging-port=1", "-x"}, Action::Start,
         "", ""},
        {"after --, a dash is an article", {"--", "-odd.htm"}, Action::Start, "-odd.htm", ""},
        {"a lone dash is an operand", {"-"}, Action::Start, "-", ""},
        {"unknown long option", {"--bogus"}, Action::Refused, "", "unknown option '--bogus'"},
        {"unknown short option", {"-x"}, Action::Refused, "", "unknown option '-x'"},
        {"unknown even beside help", {"--help", "--bogus"}, Action::Refused, "", "unknown option '--bogus'"},
        {"library without folder", {"--library"}, Action::Refused, "", "option '--library' needs a folder"},
        {"Qt option without value", {"-platform"}, Action::Refused, "", "option '-platform' needs a value"},
        {"two articles", {"a.htm", "b.htm"}, Action::Refused, "", "only one article can be opened, not 2"},
    };
    for (const LineCase& c : cases) {
        // The arguments come without the program's own name, so an empty list is a plain start.
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action) << c.name;
        EXPECT_EQ(line.article, c.article) << c.name;
        EXPECT_EQ(line.error, c.error) << c.name;
    }
}

TEST(CommandLineTest, TheUsageNamesOptionsEnvironmentAndLibrary) {
    const std::string usage = UsageText("/usr/share/vantrel", "/home/u/.local/share/vantrel");
    // rfind with position 0 can match at the very start only, so this asks that the usage begins
    // with the line.
    EXPECT_EQ(usage.rfind("Usage: vantrel [OPTION]... [ARTICLE]\n", 0), 0u);
    // The two folder entries include their padding and line end, so a change to the column width
    // in the usage text has to be made here too.
    for (const char* part : {"--library FOLDER", "--help", "--version", "VANTREL_LIBRARY", "VANTREL_DEBUG",
                             "XDG_DATA_HOME", "QT_QUICK_BACKEND", "installed           /usr/share/vantrel\n",
                             "user's own copy     /home/u/.local/share/vantrel\n"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    // With no folder for the user's own copy, its line is left out of the usage rather than
    // printed empty.
    EXPECT_EQ(UsageText("/opt", "").find("user's own copy"), std::string::npos);
    EXPECT_EQ(VersionText("1.2.3"), "vantrel 1.2.3\n");
}

TEST(CommandLineTest, AnArticleIsPlacedInItsLibrary) {
    test::TempFolder lib;
    const std::string model = lib.Write("school/Models/beats/index.htm", "m");
    const std::string problem = lib.Write("school/Models/beats/Problems/near/index.htm", "p");
    const std::string deep = lib.Write("school/Models/beats/Problems/set/two/other.htm", "p2");
    const std::string school = lib / "school";

    // The second argument is the folder a relative path starts from. This path is absolute, so "/"
    // has no part in the result.
    GivenArticle m = LocateGivenArticle(model, "/");
    EXPECT_EQ(m.error, "");
    EXPECT_EQ(m.libraryFolder, school);
    EXPECT_EQ(m.model.FullPath, model);
    EXPECT_EQ(m.model.FolderPath, school + "/Models/beats");
    EXPECT_EQ(m.model.FolderName, "beats");
    EXPECT_TRUE(m.model.IsFound());
    // A model's article names no problem, and the problem is left as not found instead of being
    // filled with one of those on disk.
    EXPECT_FALSE(m.problem.IsFound());

    // Relative to the current folder, with "." and ".." taken out.
    GivenArticle p = LocateGivenArticle("school/./Models/beats/../beats/Problems/near/index.htm", lib.Path());
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.libraryFolder, school);
    // Only the problem was named on the command line; its model's article is worked out from the
    // folders above Problems.
    EXPECT_EQ(p.model.FullPath, model);
    EXPECT_EQ(p.problem.FullPath, problem);
    EXPECT_EQ(p.problem.FolderName, "near");
    EXPECT_TRUE(p.problem.IsFound());

    // A problem may lie more than one folder below Problems and need not be called index.htm. Its
    // FolderPath is the folder that holds the file, here set/two.
    GivenArticle d = LocateGivenArticle(deep, "/");
    EXPECT_EQ(d.error, "");
    EXPECT_EQ(d.problem.FileName, "other.htm");
    EXPECT_EQ(d.problem.FolderPath, school + "/Models/beats/Problems/set/two");
}

TEST(CommandLineTest, WhatIsNoArticleOfALibraryIsToldClearly) {
    test::TempFolder lib;
    const std::string loose = lib.Write("loose.htm", "x");
    // This file lies in Models itself, with no folder of a model between, so it counts as neither
    // a model's article nor a problem's.
    const std::string inModels = lib.Write("school/Models/index.htm", "x");
    const std::string notProblem = lib.Write("school/Models/beats/notes/a.htm", "x");
    // The layout is right here, but bare/Models/m has no index.htm. The expected error therefore
    // names the missing model's article and not the layout.
    const std::string noModel = lib.Write("bare/Models/m/Problems/p/index.htm", "x");
    lib.MakeFolder("school/Models/beats/Problems/folder");
    // The text follows the path as it was given, so the three layout cases differ in their first
    // words only.
    const std::string layout =
        " is not an article of a library: a model's article lies in LIBRARY/Models/MODEL, a problem's in a "
        "folder below LIBRARY/Models/MODEL/Problems.";
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {loose, loose + layout},
        {inModels, inModels + layout},
        {notProblem, notProblem + layout},
        {noModel, "The model of the problem " + noModel + " has no article " + lib.Path() +
                      "/bare/Models/m/index.htm."},
        {lib / "missing.htm", "The article " + lib.Path() + "/missing.htm does not exist."},
        {lib / "school/Models/beats/Problems/folder", lib.Path() + "/school/Models/beats/Problems/folder is not a file."},
    };
    for (const auto& c : cases) {
        const GivenArticle given = LocateGivenArticle(c.path, "/");
        EXPECT_EQ(given.error, c.error) << c.path;
        // A refused article leaves the library folder empty and the model not found, even where
        // the path would have told which library was meant.
        EXPECT_EQ(given.libraryFolder, "") << c.path;
        EXPECT_FALSE(given.model.IsFound()) << c.path;
    }
}

TEST(CommandLineTest, StartupShowsTheGivenProblemOrModel) {
    test::CoreWindow w;
    // A second model, and a second problem in beats, give the startup something else to show, so
    // the checks below fail if it passes over the given article.
    w.AddModel("a_first", "");
    w.AddProblem("a_first", "one", "");
    w.AddModel("beats", "");
    w.AddProblem("beats", "first", "");
    const std::string second = w.AddProblem("beats", "second_try", "");

    // A problem: its model and the problem shown, as after a whole startup.
    w.Create();
    GivenArticle problem = LocateGivenArticle(second, "/");
    // Form_Load is to be tried on an article that was located, so a failure to locate it ends the
    // test here.
    ASSERT_EQ(problem.error, "");
    w.window->Form_Load(&problem);
    // Startup on a good article must not put up a message box.
    EXPECT_EQ(w.desktop.boxes.size(), 0u);
    EXPECT_EQ(w.s().CurrentModel.FolderName, "beats");
    EXPECT_EQ(w.s().CurrentProblem.FullPath, second);
    EXPECT_EQ(w.c().lblCurrentModel0.Caption(), "Beats");
    // The caption is not the folder's name as it stands: second_try is shown as "Second Try".
    EXPECT_EQ(w.c().lblCurrentProblem0.Caption(), "Second Try");
    EXPECT_EQ(w.s().SourceState, "PROBLEM");
    EXPECT_EQ(w.s().ViewerState, "BROWSER");
    // The viewer's address may be written differently from the file path, so it is searched for
    // the folder's name and not compared whole.
    EXPECT_NE(w.viewer.LastAddress().find("second_try"), std::string::npos);

    // A model: shown as text, its first problem ready for the Display button.
    test::CoreWindow m;
    const std::string model = m.AddModel("beats", "");
    // This window has its own library and state, so nothing of the problem shown above carries
    // over. a_first is the other model that must not be picked.
    m.AddModel("a_first", "");
    m.AddProblem("beats", "first", "");
    m.Create();
    GivenArticle given = LocateGivenArticle(model, "/");
    m.window->Form_Load(&given);
    EXPECT_EQ(m.desktop.boxes.size(), 0u);
    EXPECT_EQ(m.s().CurrentModel.FullPath, model);
    EXPECT_EQ(m.s().SourceState, "MODEL");
    // A given model stays in the text view, where the given problem above went on to the browser.
    EXPECT_EQ(m.s().ViewerState, "TEXT");
    EXPECT_EQ(m.c().lblCurrentModel0.Caption(), "Beats");
    EXPECT_EQ(m.c().lblCurrentProblem0.Caption(), "First");
    // The first problem is already the current one although the model's article is on show:
    // SourceState is MODEL while CurrentProblem is set.
    EXPECT_EQ(m.s().CurrentProblem.FolderName, "first");
}

}  // namespace
}  // namespace vantrel
