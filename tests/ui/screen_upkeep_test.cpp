// What the window shows beside the graphs speaks of the model in hand: the
// slide and the enlarged tabs say so when the model draws nothing there, the
// tabs lose their names with their graphs, and the status line names the
// run it tells of until another model is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/small_runs.h"
#include "params/parameter_table.h"
#include "platform/folder_dialog.h"
#include "support/core_window.h"
#include "ui/main_window.h"
#include "ui/problems_menu.h"
#include "ui/screen_upkeep.h"

namespace vantrel {
namespace {

using test::CoreWindow;

TEST(PaneNotices, SayWhatTheModelDoesNotDrawAndOnlyOverItsPane) {
    struct Case {
        std::string modelId;
        bool slide, enlarged;  // the model draws there
    };
    const std::vector<Case> cases{
        {"ONE DIMENTIONAL CONDUCTIVITY", true, true},
        {"TWO BODIES IN SPACE", false, false},
        {"BEATS", false, false},
        // An ID the program does not know is not judged.
        {"beats", true, true},
        {"", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelId);
        CoreWindow w;
        w.AddModel("model", "title = T;");
        w.AddProblem("model", "problem", "");
        w.Start();
        MainControls& k = w.c();
        w.window->Params().par_ChangeIfExist_AddIfNot("Model ID", c.modelId, "");
        EXPECT_EQ(k.lblNoSlide.Caption(), "This model has no slide.");
        EXPECT_EQ(k.lblNoEnlarged.Caption(), "This model has no enlarged graphs.");
        EXPECT_FALSE(k.lblNoSlide.Visible());
        EXPECT_FALSE(k.lblNoEnlarged.Visible());

        k.cmdDisplaySnapShot0.Click();
        EXPECT_TRUE(k.fraSnapShot.Visible());
        EXPECT_EQ(k.lblNoSlide.Visible(), !c.slide);
        EXPECT_FALSE(k.lblNoEnlarged.Visible());
        // The frame's caption is the specified one all the same.
        EXPECT_EQ(k.fraSnapShot.Caption(), "View Slide at time node . T");

        k.cmdSnapTab0.Click();
        EXPECT_FALSE(k.lblNoSlide.Visible());
        EXPECT_EQ(k.lblNoEnlarged.Visible(), !c.enlarged);
        // A tab brought to the front stays under the sentence.
        const unsigned long front = k.lblNoEnlarged.FrontSerial();
        k.SSTab1.UserSelect(0);
        EXPECT_EQ(k.lblNoEnlarged.FrontSerial() > front, !c.enlarged);

        k.cmdHideArticles.Click();
        EXPECT_FALSE(k.lblNoSlide.Visible());
        EXPECT_FALSE(k.lblNoEnlarged.Visible());
    }
}

// Twenty cells over ten steps, and a body on a circle for ten steps.
std::string Conductor() {
    return test::Block(test::kSmallConductor);
}
std::string Orbit() {
    return "Model ID = TWO BODIES IN SPACE; G = 6.67e-11; Earth_Sun_Distance = 1.5e11; MSun = 2e30; "
           "MEarth = 6e24; tau = 3600; m = 6e24; x = 1.5e11; y = 0; z = 0; Vx = 0; Vy = 29820; Vz = 0; "
           "t_max = 36000; x_center = 6000; y_center = 4000; scale_r = 3000; sun_color = 65535;";
}

class StatusLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.AddModel("conductor", Conductor());
        w.AddProblem("conductor", "first_conductor", "");
        w.AddProblem("conductor", "second_conductor", "potential = 2, V;");
        w.AddModel("two_bodies", Orbit());
        w.AddProblem("two_bodies", "circle", "");
        w.Start();
        ASSERT_TRUE(w.desktop.boxes.empty()) << w.desktop.boxes[0].prompt;
    }
    void Pick(const std::string& folder) {
        w.desktop.folderActions.push_back([folder](FolderDialog& d) { d.Dir1.SetPath(folder); });
        w.desktop.folderActions.push_back([](FolderDialog& d) { d.cmdAccept.Click(); });
    }
    void Run() {
        w.c().cmdRun0.Click();
        ASSERT_TRUE(w.desktop.boxes.empty()) << w.desktop.boxes[0].prompt;
    }
    std::string Status() const { return w.window->Controls().lblRunStatus.Caption(); }
    std::string RunOf() const { return w.window->Controls().lblRunOf.Caption(); }
    CoreWindow w;
};

TEST_F(StatusLineTest, NamesTheRunItTellsOfUntilAnotherModelIsShown) {
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(RunOf(), "");
    // While the run goes its progress names the model; after it, the run is named.
    std::vector<std::string> during;
    w.desktop.onEveryYield = [&](long) { during.push_back(RunOf()); };
    Run();
    w.desktop.onEveryYield = nullptr;
    ASSERT_FALSE(during.empty());
    for (const std::string& seen : during) EXPECT_EQ(seen, "");
    EXPECT_EQ(Status().rfind("Finished: 10 steps in ", 0), 0u) << Status();
    EXPECT_EQ(RunOf(), "One Dimentional Conductivity, First Conductor");
    const std::string outcome = Status();

    // Another problem of the same model: the outcome stays.
    w.window->Problems().Choose(w.ModelsFolder() + "/conductor/Problems/second_conductor");
    EXPECT_EQ(w.s().CurrentProblem.FolderName, "second_conductor");
    EXPECT_EQ(Status(), outcome);
    EXPECT_EQ(RunOf(), "One Dimentional Conductivity, First Conductor");

    // Another model: nothing of that run is told any more.
    Pick(w.ModelsFolder() + "/two_bodies");
    w.c().cmdSelectModel0.Click();
    EXPECT_EQ(w.c().lblCurrentModel0.Caption(), "Two Bodies");
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(RunOf(), "");

    w.c().cmdToggleModelProblem.Click();
    Run();
    EXPECT_EQ(RunOf(), "Two Bodies In Space, Circle");
    EXPECT_EQ(Status().rfind("Finished: ", 0), 0u) << Status();

    // Parameters applied that name another model count as another model.
    w.c().cmdEditOrView.Click();
    w.c().txtProblemText.SetUserText(test::Article("circle", "Model ID = BEATS;"), false);
    w.c().cmdApply0.Click();
    EXPECT_EQ(w.window->Params().par_ValueOf("Model ID"), "BEATS");
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(RunOf(), "");
}

TEST_F(StatusLineTest, APressThatStartsNoRunLeavesTheLastOneNamed) {
    Run();
    const std::string outcome = Status(), named = RunOf();
    // A model the program does not know: Run starts nothing.
    w.window->Params().par_ChangeIfExist_AddIfNot("Model ID", "NO SUCH MODEL", "");
    w.c().cmdRun0.Click();
    EXPECT_EQ(Status(), outcome);
    EXPECT_EQ(RunOf(), named);
}

TEST_F(StatusLineTest, TabsLoseTheirNamesWithTheirGraphs) {
    Run();
    const std::vector<std::string> titles{"Current", "Charge", "Field", "Conductivity", "Potential"};
    ASSERT_EQ(w.c().SSTab1.Tabs(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.c().SSTab1.TabCaption(i), titles[static_cast<std::size_t>(i)]) << i;
    w.c().cmdCleanUp0.Click();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.c().SSTab1.TabCaption(i), "Tab " + std::to_string(i)) << i;

    // A run of the conductivity names them again; one of another model,
    // which starts on clean graphs, leaves them without names.
    Run();
    EXPECT_EQ(w.c().SSTab1.TabCaption(4), "Potential");
    Pick(w.ModelsFolder() + "/two_bodies");
    w.c().cmdSelectModel0.Click();
    w.c().cmdToggleModelProblem.Click();
    Run();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.c().SSTab1.TabCaption(i), "Tab " + std::to_string(i)) << i;
}

}  // namespace
}  // namespace vantrel
