// The menu items that reach a button only while it is enabled are shown
// disabled while their button is, whatever changes the button; their own
// state stays what the program set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/core_window.h"

namespace vantrel {
namespace {

struct Routed {
    const char* name;
    MenuItem* item;
    Button* button;
};

std::vector<Routed> RoutedItems(MainControls& c) {
    return {
        {"Run", &c.mnuRun, &c.cmdRun0},
        {"Clean up Graphs", &c.mnuCleanUp, &c.cmdCleanUp0},
        {"Save From Text", &c.mnuSaveFromText, &c.cmdSaveSilently0},
        {"Save As", &c.mnuSaveAs, &c.cmdSaveProblem0},
        {"Apply Parameters", &c.mnuApply, &c.cmdApply0},
        {"Hide/Display Articles", &c.mnuHideArticles, &c.cmdHideArticles},
        {"Hide/Display Enlarged", &c.mnuHideDisplayEnlarged, &c.cmdSnapTab0},
        {"Hide/Display Slide", &c.mnuHideDisplaySlide, &c.cmdDisplaySnapShot0},
    };
}

TEST(RoutedMenuItems, EachIsShownDisabledWhileItsButtonIsAndDoesNothingThen) {
    test::CoreWindow w;
    w.Create();
    for (const Routed& r : RoutedItems(w.c())) {
        SCOPED_TRACE(r.name);
        int clicks = 0;
        r.button->onClick = [&clicks] { ++clicks; };
        r.item->SetEnabled(true);

        r.button->SetEnabled(false);
        EXPECT_FALSE(r.item->ShownEnabled());
        EXPECT_TRUE(r.item->Enabled());
        r.item->Click();
        EXPECT_EQ(clicks, 0);

        r.button->SetEnabled(true);
        EXPECT_TRUE(r.item->ShownEnabled());
        r.item->Click();
        EXPECT_EQ(clicks, 1);
        // The item's own state still counts: disabled by the program, it is
        // shown disabled beside an enabled button.
        r.item->SetEnabled(false);
        EXPECT_FALSE(r.item->ShownEnabled());
        r.item->SetEnabled(true);
    }
}

TEST(RoutedMenuItems, ApplyParametersIsDisabledInTheMenuAsOnThePanelFromTheStart) {
    test::CoreWindow w;
    w.Create();
    EXPECT_FALSE(w.c().cmdApply0.Enabled());
    EXPECT_FALSE(w.c().mnuApply.ShownEnabled());
}

// Run, Save From Text, Save As, Apply: the menu items as shown, then the buttons.
std::vector<bool> States(MainControls& c) {
    return {c.mnuRun.ShownEnabled(),    c.mnuSaveFromText.ShownEnabled(), c.mnuSaveAs.ShownEnabled(),
            c.mnuApply.ShownEnabled(),  c.cmdRun0.Enabled(),              c.cmdSaveSilently0.Enabled(),
            c.cmdSaveProblem0.Enabled(), c.cmdApply0.Enabled()};
}

struct Step {
    const char* name;
    void (*act)(test::CoreWindow&);
    std::vector<bool> items;    // Run, Save From Text, Save As, Apply as shown
    std::vector<bool> buttons;  // their buttons
};

TEST(RoutedMenuItems, TheItemsFollowTheirButtonsAtEveryMomentOfASession) {
    test::CoreWindow w;
    w.AddModel("beats", "Model ID = BEATS; WG = 100;");
    w.AddProblem("beats", "first", "Model ID = BEATS; WG = 200;");
    w.folder.Write("Readme/Readme.txt", "help\r\n");
    w.Create();
    // Every change of a button or an item is seen at once, also those in the
    // middle of a command: no item is ever shown enabled beside a disabled
    // button.
    int mismatches = 0, changes = 0;
    for (const Routed& r : RoutedItems(w.c())) {
        auto check = [&mismatches, &changes, r] {
            ++changes;
            if (r.item->ShownEnabled() && !r.button->Enabled()) ++mismatches;
        };
        r.button->AddListener(check);
        r.item->AddListener(check);
    }

    const std::vector<Step> steps = {
        {"startup, the problem shown", [](test::CoreWindow& t) { t.window->Form_Load(); },
         {true, false, false, false}, {true, false, false, false}},
        {"the model shown", [](test::CoreWindow& t) { t.c().cmdToggleModelProblem.Click(); },
         {false, false, false, false}, {false, false, false, false}},
        {"the problem again", [](test::CoreWindow& t) { t.c().cmdToggleModelProblem.Click(); },
         {true, false, false, false}, {true, false, false, false}},
        {"Edit", [](test::CoreWindow& t) { t.c().cmdEditOrView.Click(); }, {true, false, true, false},
         {true, false, true, false}},
        {"typing",
         [](test::CoreWindow& t) { t.c().txtProblemText.SetText(t.c().txtProblemText.Text() + " typed"); },
         {true, true, true, true}, {true, true, true, true}},
        {"Apply from the menu", [](test::CoreWindow& t) { t.c().mnuApply.Click(); }, {true, true, true, false},
         {true, true, true, false}},
        {"View", [](test::CoreWindow& t) { t.c().cmdEditOrView.Click(); }, {true, false, false, false},
         {true, false, false, false}},
        // A help text is a change of the text: Save As and Apply come on;
        // the Save As item stays as View left it, and Save From Text has no
        // article to write to.
        {"Readme", [](test::CoreWindow& t) { t.c().mnuReadme.Click(); }, {true, false, false, true},
         {true, false, true, true}},
    };
    for (const Step& s : steps) {
        s.act(w);
        std::vector<bool> wanted = s.items;
        wanted.insert(wanted.end(), s.buttons.begin(), s.buttons.end());
        EXPECT_EQ(States(w.c()), wanted) << s.name;
    }
    EXPECT_TRUE(w.desktop.boxes.empty());
    EXPECT_GT(changes, 0);
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace vantrel
