// The menu items that set a mode rather than toggle it, F3's gating, the
// current folder after a display, and a help file that exists but cannot be
// read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/app_state.h"
#include "help/help_texts.h"
#include "platform/file_system.h"
#include "support/other_user.h"
#include "support/core_window.h"

namespace vantrel {
namespace {

struct Preset {
    const char* name;
    std::function<MenuItem&(MainControls&)> item;
    // Brings the window into the state from which a plain toggle would
    // give the other mode.
    std::function<void(test::CoreWindow&)> before;
    std::function<std::string(AppState&)> word;
    const char* wanted;
};

TEST(MenuPresets, EachSetsItsModeAlsoWhereAToggleWouldGiveTheOther) {
    const std::vector<Preset> presets = {
        {"Editor from Edit", [](MainControls& c) -> MenuItem& { return c.mnuEditor; },
         [](test::CoreWindow& w) { w.c().cmdEditOrView.Click(); }, [](AppState& s) { return s.EditState; }, "EDIT"},
        {"Editor from View", [](MainControls& c) -> MenuItem& { return c.mnuEditor; }, [](test::CoreWindow&) {},
         [](AppState& s) { return s.EditState; }, "EDIT"},
        {"User from View", [](MainControls& c) -> MenuItem& { return c.mnuUser; }, [](test::CoreWindow&) {},
         [](AppState& s) { return s.EditState; }, "VIEW"},
        {"User from Edit", [](MainControls& c) -> MenuItem& { return c.mnuUser; },
         [](test::CoreWindow& w) { w.c().cmdEditOrView.Click(); }, [](AppState& s) { return s.EditState; }, "VIEW"},
        {"Text from Text", [](MainControls& c) -> MenuItem& { return c.mnuText; },
         [](test::CoreWindow& w) { w.c().cmdSelectViewer.Click(); }, [](AppState& s) { return s.ViewerState; },
         "TEXT"},
        {"Text from Browser", [](MainControls& c) -> MenuItem& { return c.mnuText; }, [](test::CoreWindow&) {},
         [](AppState& s) { return s.ViewerState; }, "TEXT"},
        {"Browser from Browser", [](MainControls& c) -> MenuItem& { return c.mnuBrowser; }, [](test::CoreWindow&) {},
         [](AppState& s) { return s.ViewerState; }, "BROWSER"},
        {"Browser from Text", [](MainControls& c) -> MenuItem& { return c.mnuBrowser; },
         [](test::CoreWindow& w) { w.c().cmdSelectViewer.Click(); }, [](AppState& s) { return s.ViewerState; },
         "BROWSER"},
    };
    for (const Preset& p : presets) {
        test::CoreWindow w;
        w.AddModel("beats", "Model ID = BEATS;");
        w.AddProblem("beats", "first", "Model ID = BEATS; WG = 200;");
        w.Start();
        ASSERT_EQ(w.s().EditState, "VIEW");
        ASSERT_EQ(w.s().ViewerState, "BROWSER");
        p.before(w);
        p.item(w.c()).Click();
        EXPECT_EQ(p.word(w.s()), p.wanted) << p.name;
    }
}

TEST(MenuPresets, F3SavesAsOnlyWhileSaveAsIsEnabled) {
    test::CoreWindow w;
    w.AddModel("beats", "Model ID = BEATS;");
    w.AddProblem("beats", "first", "Model ID = BEATS;");
    w.Start();
    ASSERT_FALSE(w.c().cmdSaveProblem0.Enabled());
    w.c().mnuSaveAs.Click();
    EXPECT_TRUE(w.desktop.dialogs.empty());
    w.c().cmdEditOrView.Click();  // Edit goes to the text view, where Save As asks for a file
    ASSERT_EQ(w.s().ViewerState, "TEXT");
    ASSERT_TRUE(w.c().cmdSaveProblem0.Enabled());
    w.desktop.dialogAnswers.push_back(std::nullopt);
    w.c().mnuSaveAs.Click();
    ASSERT_EQ(w.desktop.dialogs.size(), 1u);
    EXPECT_EQ(w.desktop.dialogs[0].kind, "save");
}

TEST(Display, TheCurrentFolderIsTheFolderOfTheArticleShown) {
    test::CoreWindow w;
    const std::string model = w.AddModel("beats", "Model ID = BEATS;");
    const std::string problem = w.AddProblem("beats", "first", "Model ID = BEATS;");
    w.Start();
    EXPECT_EQ(files::CurrentFolder(), w.ModelsFolder() + "/beats/Problems/first");
    w.c().cmdToggleModelProblem.Click();
    EXPECT_EQ(files::CurrentFolder(), w.ModelsFolder() + "/beats");
    w.c().cmdToggleModelProblem.Click();
    EXPECT_EQ(files::CurrentFolder(), w.ModelsFolder() + "/beats/Problems/first");
}

// As a user who is not root, for whom a file without read permission cannot
// be read: the reason becomes the help text.
TEST(HelpFiles, AFileThatCannotBeReadGivesItsErrorAsTheText) {
    test::TempFolder folder;
    const std::string path = folder.Write("Readme.txt", "secret");
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    const std::string text = test::AsOtherUser([&path] { return read_help_f(path); });
    EXPECT_EQ(text, "problems when reading a file: \r\n70  Permission denied");
}

}  // namespace
}  // namespace vantrel
