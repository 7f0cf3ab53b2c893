// Work, Models and Work, Problems list the library by titles; choosing a
// model there does what Model: does when its folder is accepted, and then
// shows the problem it leaves current, ready to run; a problem of another
// model has its model chosen first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "params/parameter_table.h"
#include "platform/folder_dialog.h"
#include "support/core_window.h"
#include "ui/main_window.h"
#include "ui/models_menu.h"
#include "ui/problems_menu.h"
#include "ui/screen_upkeep.h"

namespace vantrel {
namespace {

using test::CoreWindow;

std::string Page(const std::string& title, const std::string& block) {
    return "<html><head><title>" + title + "</title></head><body><!computer:>" + block + "<!.></body></html>";
}

// Three models in an order their titles do not keep; one has no problems,
// and a folder without an article is no model.
void Fill(CoreWindow& w) {
    w.folder.Write("Models/a_waves/index.htm", Page("Waves", "Model ID = WAVES; only_waves = 1;"));
    w.folder.Write("Models/a_waves/Problems/b_second/index.htm", Page("Second wave", "Model ID = WAVES; WG = 2;"));
    w.folder.Write("Models/a_waves/Problems/a_first/index.htm", Page("First wave", "Model ID = WAVES; WG = 1;"));
    w.folder.Write("Models/b_orbits/index.htm", Page("Orbits", "Model ID = ORBITS; only_orbits = 1;"));
    w.folder.Write("Models/b_orbits/Problems/circle/index.htm", Page("A circle", "Model ID = ORBITS; WG = 3;"));
    w.folder.Write("Models/b_orbits/Problems/ellipse/index.htm", Page("An ellipse", "Model ID = ORBITS; WG = 4;"));
    w.folder.Write("Models/c_empty/index.htm", Page("Alone", "Model ID = ALONE;"));
    std::filesystem::create_directories(w.folder.Path() + "/Models/d_no_article/Problems/p");
    w.folder.Write("Models/d_no_article/notes.txt", "no article here");
}

// What a choice leaves for the user to see, the library's folder left out.
std::vector<std::string> See(CoreWindow& w) {
    auto local = [&w](std::string path) {
        const std::size_t at = path.find(w.ProgramFolder());
        if (at != std::string::npos) path.erase(at, w.ProgramFolder().size());
        return path;
    };
    ParameterTable& p = w.window->Params();
    return {local(w.s().CurrentModel.FullPath),
            local(w.s().CurrentProblem.FullPath),
            w.c().lblCurrentModel0.Caption(),
            w.c().lblCurrentProblem0.Caption(),
            w.c().lblState.Caption(),
            local(w.viewer.LastAddress()),
            "WG " + p.par_ValueOf("WG"),
            "only_waves " + p.par_ValueOf("only_waves"),
            "only_orbits " + p.par_ValueOf("only_orbits"),
            w.c().cmdRun0.Enabled() ? "Run enabled" : "Run disabled",
            w.c().lblRunStatus.Caption()};
}

void Accept(CoreWindow& w, const std::string& folder) {
    w.desktop.folderActions.push_back([folder](FolderDialog& d) { d.Dir1.SetPath(folder); });
    w.desktop.folderActions.push_back([](FolderDialog& d) { d.cmdAccept.Click(); });
}

TEST(LibraryMenus, ListTheModelsAndEachModelsProblemsByTitleInTheOrderOfTheirFolders) {
    CoreWindow w;
    Fill(w);
    w.Start();
    ASSERT_TRUE(w.desktop.boxes.empty()) << w.desktop.boxes[0].prompt;
    const std::string m = w.ModelsFolder();
    struct Expected {
        std::string folder, title;
        bool current;
        std::vector<std::string> problems;  // titles
    };
    const std::vector<Expected> expected{
        {m + "/a_waves", "Waves", true, {"First wave", "Second wave"}},
        {m + "/b_orbits", "Orbits", false, {"A circle", "An ellipse"}},
        {m + "/c_empty", "Alone", false, {}},
    };
    for (const std::vector<ModelEntry>& listed : {w.window->ModelsByTitle().Entries(), w.window->Problems().Library()}) {
        ASSERT_EQ(listed.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(listed[i].folder, expected[i].folder) << i;
            EXPECT_EQ(listed[i].title, expected[i].title) << i;
            EXPECT_EQ(listed[i].current, expected[i].current) << i;
            std::vector<std::string> titles;
            for (const ProblemEntry& p : listed[i].problems) titles.push_back(p.title);
            EXPECT_EQ(titles, expected[i].problems) << i;
        }
    }
    // The problem shown at startup is ticked.
    EXPECT_TRUE(w.window->Problems().Library()[0].problems[0].current);
    EXPECT_TRUE(w.window->ModelsByTitle().Enabled());
    w.c().cmdSelectModel0.SetEnabled(false);
    EXPECT_FALSE(w.window->ModelsByTitle().Enabled());
    EXPECT_FALSE(w.c().mnuModels.ShownEnabled());
    EXPECT_EQ(w.c().mnuModels.Caption(), "&Models");
}

// Choosing a model by title is Model: with the chooser accepting its folder,
// and Display then showing the problem it made current; when none can run,
// the status line asks for one.
TEST(LibraryMenus, AModelChosenByTitleIsModelAcceptedAndItsProblemShownReadyToRun) {
    struct Case {
        std::string from;   // the problem shown before, "" for startup's
        std::string model;  // chosen
        std::vector<std::string> seen;
    };
    const std::string choose = ScreenUpkeep::kChooseProblem;
    const std::vector<Case> cases{
        {"", "b_orbits",
         {"/Models/b_orbits/index.htm", "/Models/b_orbits/Problems/circle/index.htm", "B Orbits", "Circle",
          "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: YES",
          "file:///Models/b_orbits/Problems/circle/index.htm", "WG 3", "only_waves ", "only_orbits 1",
          "Run enabled", ""}},
        // The loaded problem lies in the model chosen again: it stays, and is shown.
        {"b_second", "a_waves",
         {"/Models/a_waves/index.htm", "/Models/a_waves/Problems/b_second/index.htm", "A Waves", "B Second",
          "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: YES",
          "file:///Models/a_waves/Problems/b_second/index.htm", "WG 2", "only_waves 1", "only_orbits ",
          "Run enabled", ""}},
        // No problems: no chooser comes up, and the status line asks for one.
        {"", "c_empty",
         {"/Models/c_empty/index.htm", "/Models/a_waves/Problems/a_first/index.htm", "C Empty", "",
          "  Source: MODEL  View/Edit: VIEW  Viewer: BROWSER  Visible: YES", "file:///Models/c_empty/index.htm",
          "WG ", "only_waves ", "only_orbits ", "Run disabled", choose}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.model + " after " + k.from);
        CoreWindow byMenu, byChooser;
        for (CoreWindow* w : {&byMenu, &byChooser}) {
            Fill(*w);
            w->Start();
            if (!k.from.empty()) w->window->Problems().Choose(w->ModelsFolder() + "/a_waves/Problems/" + k.from);
        }
        byMenu.window->ModelsByTitle().Choose(byMenu.ModelsFolder() + "/" + k.model);
        EXPECT_EQ(byMenu.desktop.folderDialogsShown, 0);
        EXPECT_TRUE(byMenu.desktop.boxes.empty());
        EXPECT_TRUE(byMenu.c().frmMain.Enabled());
        EXPECT_EQ(See(byMenu), k.seen);
        if (k.model == "c_empty") {
            // A problem chosen then can run, and the status line asks no more.
            byMenu.window->Problems().Choose(byMenu.ModelsFolder() + "/a_waves/Problems/b_second");
            EXPECT_TRUE(byMenu.c().cmdRun0.Enabled());
            EXPECT_EQ(byMenu.c().lblRunStatus.Caption(), "");
        }

        Accept(byChooser, byChooser.ModelsFolder() + "/" + k.model);
        byChooser.c().cmdSelectModel0.Click();
        // Model:'s own search finds no "Problems" folder there, and says so.
        EXPECT_EQ(byChooser.desktop.boxes.size(), k.model == "c_empty" ? 1u : 0u);
        // Model: itself shows the model's article only, Run disabled, as ever.
        EXPECT_FALSE(byChooser.c().cmdRun0.Enabled());
        EXPECT_EQ(byChooser.c().lblRunStatus.Caption(), "");
        if (k.model != "c_empty") byChooser.c().cmdToggleModelProblem.Click();
        std::vector<std::string> seen = See(byChooser);
        // The status line's words are the menu's alone.
        EXPECT_EQ(seen.back(), "");
        seen.back() = k.seen.back();
        EXPECT_EQ(seen, k.seen);
    }
}

TEST(LibraryMenus, AProblemOfAnotherModelHasItsModelChosenFirst) {
    CoreWindow w;
    Fill(w);
    w.Start();
    w.window->Problems().Choose(w.ModelsFolder() + "/b_orbits/Problems/ellipse");
    EXPECT_EQ(w.desktop.folderDialogsShown, 0);
    EXPECT_TRUE(w.desktop.boxes.empty());
    // The table holds the new model's values and the problem's, nothing of the old model's.
    EXPECT_EQ(See(w), (std::vector<std::string>{
                          "/Models/b_orbits/index.htm", "/Models/b_orbits/Problems/ellipse/index.htm", "B Orbits",
                          "Ellipse", "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: YES",
                          "file:///Models/b_orbits/Problems/ellipse/index.htm", "WG 4", "only_waves ",
                          "only_orbits 1", "Run enabled", ""}));
}

TEST(LibraryMenus, AModelGoneSinceItWasListedIsReportedAndNothingChanges) {
    CoreWindow w;
    Fill(w);
    w.Start();
    const std::vector<std::string> before = See(w);
    const std::string gone = w.ModelsFolder() + "/b_orbits";
    std::filesystem::remove_all(gone);
    w.window->ModelsByTitle().Choose(gone);
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    EXPECT_NE(w.desktop.boxes[0].prompt.find("Path not found: " + gone), std::string::npos)
        << w.desktop.boxes[0].prompt;
    EXPECT_NE(w.desktop.boxes[0].prompt.find("exception when selecting Location"), std::string::npos);
    EXPECT_EQ(See(w), before);
    EXPECT_TRUE(w.c().frmMain.Enabled());
}

}  // namespace
}  // namespace vantrel
