// The tool tips of the control panel: one short sentence for each button and
// the check box, and the Display button's, which names the article a click
// shows.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "support/core_window.h"

namespace vantrel {
namespace {

// The control pointers point into the MainControls given to PanelTips, so a list of tips must not
// outlive the window it was built from. The name serves to tell which control failed.
struct Tip {
    const char* name;
    Captioned* control;
    const char* text;
};

// Every button of the panel and the check box, with the tip a user reads.
std::vector<Tip> PanelTips(MainControls& c) {
    // The text for cmdToggleModelProblem is the one it has before anything is shown and while the
    // problem is shown. Its tip changes with the article, so a test that shows the model cannot
    // compare it with this table.
    return {
        {"cmdSelectModel0", &c.cmdSelectModel0, "Chooses another model from the library and shows its article."},
        {"cmdToggleModelProblem", &c.cmdToggleModelProblem, "Shows the model's article."},
        {"cmdSelectProblem0", &c.cmdSelectProblem0,
         "Chooses another problem from the library and shows its article."},
        {"cmdApply0", &c.cmdApply0, "Makes the model use the parameters as edited in the text."},
        {"cmdEditOrView", &c.cmdEditOrView, "Switches the article between editing it and only reading it."},
        {"cmdSelectViewer", &c.cmdSelectViewer, "Switches the article between the web page and its plain text."},
        {"cmdSaveSilently0", &c.cmdSaveSilently0, "Writes the edited text back into the article's own file."},
        {"cmdSaveProblem0", &c.cmdSaveProblem0, "Saves the edited article in a file that you choose."},
        {"cmdHideArticles", &c.cmdHideArticles, "Hides the article, or shows it again."},
        {"chkAutoRedraw", &c.chkAutoRedraw,
         "Keeps the graphs on the window when they are covered, but draws more slowly."},
        {"cmdSnapTab0", &c.cmdSnapTab0, "Shows or hides the enlarged graphs, one tab for each quantity."},
        {"cmdDisplaySnapShot0", &c.cmdDisplaySnapShot0,
         "Shows or hides the slide: every graph at one chosen time step, with its values."},
        {"cmdCleanUp0", &c.cmdCleanUp0, "Clears the graphs on the window, on the slide and on the enlarged tabs."},
        {"cmdSuspend", &c.cmdSuspend, "Pauses the running model, or lets a paused one go on."},
        {"cmdStep", &c.cmdStep, "Lets the paused model compute one more step."},
        {"cmdRun0", &c.cmdRun0, "Runs the model named in the problem, with the parameters in use."},
        {"cmdStop", &c.cmdStop, "Ends the running model at its next step."},
        {"cmdEnd0", &c.cmdEnd0, "Closes the program, asking first about any edits not saved."},
    };
}

TEST(ToolTips, EveryPanelControlTellsWhatItDoesInOneShortSentence) {
    test::CoreWindow w;
    // The window is created but no article is loaded, the state in which the Display button's tip
    // matches the table.
    w.Create();
    std::set<std::string> seen;
    for (const Tip& t : PanelTips(w.c())) {
        SCOPED_TRACE(t.name);
        const std::string& tip = t.control->ToolTip();
        EXPECT_EQ(tip, t.text);
        // This must stop the test, because front() and back() below are undefined on an empty
        // string. Two characters are the least that can hold a capital and a period.
        ASSERT_GE(tip.size(), 2u);
        // The cast is needed because isupper is undefined for a negative char other than EOF.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(tip.front())));
        EXPECT_EQ(tip.back(), '.');
        // The longest tip in the table, the one for the slide, has 79 characters, so there is room
        // for one more.
        EXPECT_LE(tip.size(), 80u);
        // An end mark followed by a space means that a second sentence starts. The closing period
        // has no space after it and so is not found.
        for (const char* end : {". ", "? ", "! "}) EXPECT_EQ(tip.find(end), std::string::npos) << tip;
        EXPECT_NE(tip, t.control->Caption());
        // insert gives false in second when the set already holds the same text, which catches two
        // controls sharing a tip.
        EXPECT_TRUE(seen.insert(tip).second) << "shared with another control: " << tip;
    }
}

TEST(ToolTips, AToggleKeepsItsTipWhicheverActionItsCaptionOffers) {
    test::CoreWindow w;
    w.AddModel("beats", "Model ID = BEATS;");
    w.AddProblem("beats", "first", "Model ID = BEATS;");
    w.Start();
    w.c().cmdSnapTab0.Click();
    w.c().cmdEditOrView.Click();
    w.c().cmdSuspend.Click();
    // These captions prove that the toggles really are in their other state; without them the loop
    // below could pass on buttons that never changed. cmdHideArticles is not clicked itself, yet
    // its caption must read Display after the other clicks.
    ASSERT_EQ(w.c().cmdSnapTab0.Caption(), "Hide Enlarged");
    ASSERT_EQ(w.c().cmdHideArticles.Caption(), "Display");
    ASSERT_EQ(w.c().cmdEditOrView.Caption(), "View");
    ASSERT_EQ(w.c().cmdSuspend.Caption(), "Resume");
    for (const Tip& t : PanelTips(w.c())) {
        if (t.control == &w.c().cmdToggleModelProblem) continue;
        EXPECT_EQ(t.control->ToolTip(), t.text) << t.name;
    }
}

TEST(ToolTips, TheDisplayButtonNamesTheArticleAClickShows) {
    test::CoreWindow w;
    w.AddModel("beats", "Model ID = BEATS;");
    w.AddProblem("beats", "first", "Model ID = BEATS;");
    Button& display = w.Create().Controls().cmdToggleModelProblem;
    // Before anything is shown, the toggle shows the model first.
    EXPECT_EQ(display.ToolTip(), "Shows the model's article.");

    w.window->Form_Load();  // ends on the problem
    ASSERT_EQ(w.s().SourceState, "PROBLEM");
    // The tip is the same before and after loading, so it takes the clicks below to show that it
    // follows SourceState.
    EXPECT_EQ(display.ToolTip(), "Shows the model's article.");
    display.Click();
    ASSERT_EQ(w.s().SourceState, "MODEL");
    EXPECT_EQ(display.ToolTip(), "Shows the problem's article.");
    display.Click();
    ASSERT_EQ(w.s().SourceState, "PROBLEM");
    EXPECT_EQ(display.ToolTip(), "Shows the model's article.");

    // A display that fails leaves the problem's source word, and the tip.
    std::remove(w.s().CurrentModel.FullPath.c_str());
    // The click would go from PROBLEM to MODEL, but the model's file is gone. The failure must be
    // reported in one message box, and the state must not move ahead of what is shown.
    display.Click();
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    EXPECT_EQ(w.s().SourceState, "PROBLEM");
    EXPECT_EQ(display.ToolTip(), "Shows the model's article.");
}

TEST(ToolTips, AfterAProblemIsChosenTheDisplayButtonOffersTheModel) {
    test::CoreWindow w;
    w.AddModel("beats", "Model ID = BEATS;");
    w.AddProblem("beats", "first", "Model ID = BEATS;");
    const std::string second = w.AddProblem("beats", "second", "Model ID = BEATS;");
    w.Start();
    Button& display = w.c().cmdToggleModelProblem;
    // Without this click the tip would already be the one expected at the end, and the choice of a
    // problem would prove nothing.
    display.Click();  // the model
    ASSERT_EQ(display.ToolTip(), "Shows the problem's article.");

    const std::string folder = w.ModelsFolder() + "/beats/Problems/second";
    // Both actions are queued before the click because the dialog opens and is answered inside it:
    // the first moves to the folder, the second accepts it.
    w.desktop.folderActions.push_back([folder](FolderDialog& d) { d.Dir1.SetPath(folder); });
    w.desktop.folderActions.push_back([](FolderDialog& d) { d.cmdAccept.Click(); });
    w.c().cmdSelectProblem0.Click();
    ASSERT_EQ(w.s().CurrentProblem.FullPath, second);
    EXPECT_EQ(w.s().SourceState, "PROBLEM");
    EXPECT_EQ(display.ToolTip(), "Shows the model's article.");
}

}  // namespace
}  // namespace vantrel
