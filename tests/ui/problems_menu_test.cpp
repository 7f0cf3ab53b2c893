// The Problems menu lists the current model's problems by their titles, and
// choosing one does what Problem: does when its folder is accepted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "params/parameter_table.h"
#include "platform/folder_dialog.h"
#include "support/core_window.h"
#include "ui/problems_menu.h"

namespace vantrel {
namespace {

using test::CoreWindow;

// Builds a scratch library of models and compares what the Problems menu makes of it with the
// folders on disk. Page and Fill write the articles, the fixture starts one window over them, and
// the tests read the entries or choose one by its folder path. Problems are written before Start,
// because startup already shows the first of them. The choice test drives two windows, one by the
// menu and one by the folder dialog, and See turns each into a list of strings that can be
// compared whole.
std::string Page(const std::string& head, const std::string& body, const std::string& block) {
    return "<html><head>" + head + "</head><body>" + body + "<!computer:>" + block + "<!.></body></html>";
}

// beats with problems of every kind of title; two_bodies with one.
void Fill(CoreWindow& w) {
    w.AddModel("beats", "Model ID = BEATS; WG = 100;");
    const std::string p = "Models/beats/Problems/";
    w.folder.Write(p + "a_first/index.htm", Page("<title>Ten per cent &amp; more</title>", "", "WG = 110;"));
    w.folder.Write(p + "b_heading/index.htm", Page("", "<h1>Heading <i>only</i></h1>", "WG = 120;"));
    w.folder.Write(p + "c_plain_words/index.htm", Page("", "<p>No title</p>", "WG = 130;"));
    // A folder holding only some other file has no article, so the expected list passes over it.
    std::filesystem::create_directories(w.folder.Path() + "/" + p + "d_no_article");
    w.folder.Write(p + "d_no_article/notes.txt", "not an article");
    w.folder.Write(p + "e_twin/index.htm", Page("<title>Twins</title>", "", "WG = 140;"));
    // The article's name is in capitals here, so finding it must not depend on case, and the path
    // shown later must keep this spelling. The title repeats that of e_twin, which makes both
    // entries carry their folder names.
    w.folder.Write(p + "f_twin/INDEX.HTM", Page("<title>Twins</title>", "", "WG = 150;"));
    w.folder.Write(p + "readme.txt", "a file beside the problems");
    w.AddModel("two_bodies", "Model ID = TWO BODIES IN SPACE; mass = 5;");
    w.AddProblem("two_bodies", "circle", "Model ID = TWO BODIES IN SPACE; mass = 6;");
}

class ProblemsMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fill(w);
        w.Start();
        // Tests that expect a given number of boxes count from zero, so startup must not have
        // shown one.
        ASSERT_TRUE(w.desktop.boxes.empty());
    }
    std::string P(const std::string& name) const { return w.ModelsFolder() + "/beats/Problems/" + name; }
    CoreWindow w;
};

TEST_F(ProblemsMenuTest, ListsTheModelsProblemsByTitleInTheOrderOfTheirFolders) {
    const std::vector<ProblemEntry> entries = w.window->Problems().Entries();
    struct Expected {
        std::string folder, title;
        bool current;
    };
    // Seven names lie in the Problems folder and five are listed: d_no_article and readme.txt drop
    // out. Without a title the heading serves, stripped of its tags, and without either the
    // folder's name does, c_plain_words becoming "C Plain Words".
    const std::vector<Expected> expected{
        {P("a_first"), "Ten per cent & more", true},  // the first problem, shown at startup
        {P("b_heading"), "Heading only", false},
        {P("c_plain_words"), "C Plain Words", false},  // the folder's caption
        {P("e_twin"), "Twins (e_twin)", false},
        {P("f_twin"), "Twins (f_twin)", false},
    };
    // Stops the test here on a wrong count, as the loop indexes entries up to the expected size.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].folder, expected[i].folder) << i;
        EXPECT_EQ(entries[i].title, expected[i].title) << i;
        EXPECT_EQ(entries[i].current, expected[i].current) << i;
    }
    EXPECT_TRUE(w.window->Problems().Enabled());
}

TEST_F(ProblemsMenuTest, ListsNothingWithoutAModelOrItsProblemsFolder) {
    // A copy of the state, so that changing it leaves the window's own model alone.
    AppState none = w.s();
    none.CurrentModel.Found = "FALSE";
    EXPECT_TRUE(ListProblems(none).empty());
    AppState lonely = w.s();
    // No such folder was made: a missing Problems folder has to give an empty list.
    lonely.CurrentModel.FolderPath = w.ModelsFolder() + "/lonely";
    EXPECT_TRUE(ListProblems(lonely).empty());
    // A folder whose article's place holds a folder has no article.
    std::filesystem::remove(P("b_heading") + "/index.htm");
    // The article is replaced after startup, so the entries must reflect the disk as it is now.
    // With b_heading gone, c_plain_words moves up to index 1.
    std::filesystem::create_directory(P("b_heading") + "/index.htm");
    const std::vector<ProblemEntry> entries = w.window->Problems().Entries();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[1].folder, P("c_plain_words"));
}

// What a choice leaves for the user to see, the library's own folder left
// out of the paths.
std::vector<std::string> See(CoreWindow& w) {
    // Each window has its own program folder, so whole paths would differ even when both did the
    // same. Cutting it out leaves, for instance, "/Models/beats/Problems/b_heading/index.htm". A
    // path without it stays as it is.
    auto local = [&w](std::string path) {
        const std::size_t at = path.find(w.ProgramFolder());
        if (at != std::string::npos) path.erase(at, w.ProgramFolder().size());
        return path;
    };
    // The order matters: the choice test reads the problem's path at index 0 and the state line at
    // index 3.
    return {local(w.s().CurrentProblem.FullPath),
            w.c().lblCurrentProblem0.Caption(),
            w.c().lblCurrentModel0.Caption(),
            w.c().lblState.Caption(),
            local(w.viewer.LastAddress()),
            w.c().txtProblemText.Text(),
            w.window->Params().par_ValueOf("WG"),
            w.c().cmdRun0.Enabled() ? "Run enabled" : "Run disabled",
            w.c().cmdApply0.Enabled() ? "Apply enabled" : "Apply disabled"};
}

TEST(ProblemsMenuChoice, DoesWhatProblemDoesWhenTheChooserAcceptsTheFolder) {
    // The last name, a_first, is the problem already shown at startup, so choosing the current one
    // again is covered too.
    for (const char* name : {"b_heading", "f_twin", "a_first"}) {
        CoreWindow byMenu, byChooser;
        for (CoreWindow* w : {&byMenu, &byChooser}) {
            Fill(*w);
            w->Start();
            // The article shown in text first, as Problem: keeps it.
            w->c().cmdSelectViewer.Click();
        }
        const std::string folder = byMenu.ModelsFolder() + "/beats/Problems/" + name;
        byMenu.window->Problems().Choose(folder);

        const std::string other = byChooser.ModelsFolder() + "/beats/Problems/" + name;
        // Both actions are queued before the click that opens the dialog: the first moves to the
        // folder, the second accepts it.
        byChooser.desktop.folderActions.push_back([other](FolderDialog& d) { d.Dir1.SetPath(other); });
        byChooser.desktop.folderActions.push_back([](FolderDialog& d) { d.cmdAccept.Click(); });
        byChooser.c().cmdSelectProblem0.Click();

        EXPECT_EQ(byMenu.desktop.folderDialogsShown, 0) << name;
        EXPECT_TRUE(byMenu.desktop.boxes.empty()) << name;
        EXPECT_TRUE(byMenu.c().frmMain.Enabled()) << name;
        const std::vector<std::string> menu = See(byMenu);
        EXPECT_EQ(menu, See(byChooser)) << name;
        // Equal lists could still be equally wrong, so the path and the state line are also held
        // against fixed text.
        EXPECT_EQ(menu[0], "/Models/beats/Problems/" + std::string(name) + "/" +
                               (std::string(name) == "f_twin" ? "INDEX.HTM" : "index.htm"));
        EXPECT_EQ(menu[3], "  Source: PROBLEM  View/Edit: VIEW  Viewer: TEXT  Visible: YES") << name;
    }
}

TEST_F(ProblemsMenuTest, AFolderGoneSinceItWasListedIsReportedAndNothingChanges) {
    const std::vector<ProblemEntry> entries = w.window->Problems().Entries();
    const std::string problem = w.s().CurrentProblem.FullPath;
    const std::string text = w.c().txtProblemText.Text();
    // The entries were taken beforehand, so entries[1] still names the b_heading folder after its
    // removal.
    std::filesystem::remove_all(entries[1].folder);
    w.window->Problems().Choose(entries[1].folder);
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    EXPECT_NE(w.desktop.boxes[0].prompt.find("Path not found: " + entries[1].folder), std::string::npos)
        << w.desktop.boxes[0].prompt;
    EXPECT_NE(w.desktop.boxes[0].prompt.find("exception when selecting Location"), std::string::npos);
    EXPECT_EQ(w.s().CurrentProblem.FullPath, problem);
    EXPECT_EQ(w.c().txtProblemText.Text(), text);
    EXPECT_TRUE(w.c().frmMain.Enabled());
}

TEST_F(ProblemsMenuTest, IsUsableOnlyWhileProblemIs) {
    w.c().cmdSelectProblem0.SetEnabled(false);
    EXPECT_FALSE(w.window->Problems().Enabled());
    const std::string problem = w.s().CurrentProblem.FullPath;
    // b_heading is not the current problem, so an unchanged path shows that the choice was refused
    // and not merely repeated.
    w.window->Problems().Choose(P("b_heading"));
    EXPECT_EQ(w.s().CurrentProblem.FullPath, problem);
}

}  // namespace
}  // namespace vantrel
