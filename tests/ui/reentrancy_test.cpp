// Commands given during the yields of another command, as found by the
// monkey: each case is the smallest script that showed a fault.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/app_state.h"
#include "support/core_window.h"

namespace vantrel {
namespace {

using test::CoreWindow;

// Save From Text clicked while a display is still parsing: the pane already
// holds the new article's text, the state words still name the old one. The
// text goes to the article it came from, never over the other.
TEST(Reentrancy, SaveFromTextDuringADisplayWritesTheTextToItsOwnArticle) {
    CoreWindow w;
    const std::string model = w.AddModel("beats", "Model ID = BEATS; WG = 100;");
    const std::string problem = w.AddProblem("beats", "first", "WB = 110;");
    // The model's last line has no line end, so that the save shows by the
    // one it adds.
    std::string modelText = test::ReadFileBytes(model);
    modelText.erase(modelText.size() - 2);
    w.folder.Write("Models/beats/index.htm", modelText);
    w.Start();
    const std::string modelBytes = test::ReadFileBytes(model);
    const std::string problemBytes = test::ReadFileBytes(problem);
    ASSERT_EQ(w.s().SourceState, "PROBLEM");

    bool saved = false;
    w.desktop.onEveryYield = [&](long) {
        // The model's text is in the pane (its Change enabled Save From Text).
        if (saved || w.c().txtProblemText.Text() != modelBytes) return;
        saved = true;
        EXPECT_EQ(w.s().SourceState, "PROBLEM");
        w.c().cmdSaveSilently0.Click();
    };
    w.c().cmdToggleModelProblem.Click();
    ASSERT_TRUE(saved);
    EXPECT_EQ(test::ReadFileBytes(problem), problemBytes);
    EXPECT_EQ(test::ReadFileBytes(model), modelBytes + "\r\n");
    EXPECT_EQ(w.desktop.Prompts(), std::vector<std::string>{});
    EXPECT_EQ(w.s().SourceState, "MODEL");
}

// A pane toggle clicked again during the yield of its own clearing: the
// second click wins, and the caption tells what shows.
TEST(Reentrancy, PaneToggleClickedAgainDuringItsClearingKeepsCaptionAndPaneInStep) {
    struct Case {
        const char* what;
        Button MainControls::*toggle;
        std::string hidden;
        bool (*visible)(MainControls&);
    };
    const Case cases[] = {
        {"enlarged", &MainControls::cmdSnapTab0, "Display Enlarged",
         [](MainControls& c) { return c.SSTab1.Visible(); }},
        {"slide", &MainControls::cmdDisplaySnapShot0, "Display Slide",
         [](MainControls& c) { return c.fraSnapShot.Visible(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CoreWindow w;
        w.AddModel("beats", "Model ID = BEATS;");
        w.AddProblem("beats", "first", "WB = 110;");
        w.Start();
        Button& toggle = w.c().*k.toggle;
        ASSERT_EQ(toggle.Caption(), k.hidden);
        bool again = false;
        w.desktop.onEveryYield = [&](long) {
            if (again) return;
            again = true;
            toggle.Click();
        };
        toggle.Click();
        ASSERT_TRUE(again);
        EXPECT_EQ(toggle.Caption(), k.hidden);
        EXPECT_FALSE(k.visible(w.c()));
        // Pressed once more, undisturbed, it shows its pane.
        w.desktop.onEveryYield = nullptr;
        toggle.Click();
        EXPECT_NE(toggle.Caption(), k.hidden);
        EXPECT_TRUE(k.visible(w.c()));
        EXPECT_FALSE(w.c().txtProblemText.Visible() || w.viewer.Visible());
    }
}

// Hide clicked during the Display toggle's first yield (while it makes the
// other article's caption), as that article vanishes: the failed load puts
// the text back, and Hide stands, its state word and the state line agreeing.
TEST(Reentrancy, HideDuringAFailingDisplayStandsAndTheStateLineTellsIt) {
    CoreWindow w;
    const std::string model = w.AddModel("beats", "Model ID = BEATS;");
    const std::string problem = w.AddProblem("beats", "first", "WB = 110;");
    w.Start();
    ASSERT_EQ(w.c().lblState.Caption(), "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: YES");
    bool hidden = false;
    w.desktop.onEveryYield = [&](long) {
        if (hidden) return;
        hidden = true;
        std::remove(model.c_str());
        w.c().cmdHideArticles.Click();
    };
    w.c().cmdToggleModelProblem.Click();
    ASSERT_TRUE(hidden);
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    EXPECT_EQ(w.desktop.boxes[0].prompt.rfind("EXCEPTION 53\r\n", 0), 0u) << w.desktop.boxes[0].prompt;
    EXPECT_EQ(w.s().SourceState, "PROBLEM");
    EXPECT_EQ(w.s().VisibleState, "NO");
    EXPECT_EQ(w.c().lblState.Caption(), "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: NO");
    EXPECT_EQ(w.c().cmdHideArticles.Caption(), "Display");
    EXPECT_FALSE(w.viewer.Visible());
    EXPECT_FALSE(w.c().txtProblemText.Visible());
    EXPECT_EQ(w.c().txtProblemText.Text(), test::ReadFileBytes(problem));
}

}  // namespace
}  // namespace vantrel
