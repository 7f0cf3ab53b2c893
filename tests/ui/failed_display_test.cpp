// A display that fails (its article vanished) after a pane command ran at
// one of its yields: the window is put back to the article shown before, and
// the pane command stands. Startup, the Model: button and the Problem: button
// each put the window back this way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/app_state.h"
#include "support/core_window.h"
#include "support/failing_display.h"

namespace vantrel {
namespace {

using test::CoreWindow;
using test::FailingDisplay;
using Entry = FailingDisplay::Entry;
enum class Pane { None, Enlarged, Slide };

struct Command {
    const char* name;
    Button MainControls::*button;
    Pane shown;  // the pane the command leaves visible
};

const Command kCommands[] = {
    {"Display Enlarged", &MainControls::cmdSnapTab0, Pane::Enlarged},
    {"Display Slide", &MainControls::cmdDisplaySnapShot0, Pane::Slide},
    {"Hide", &MainControls::cmdHideArticles, Pane::None},
};

struct Case {
    const char* name;
    Entry entry;
    // The view the article shown before comes back in, and the state line
    // once it is shown again.
    bool browser;
    const char* lineShownAgain;
};

const Case kCases[] = {
    {"startup", Entry::Startup, false, "  Source: MODEL  View/Edit: VIEW  Viewer: TEXT  Visible: YES"},
    {"Model:", Entry::ModelButton, true, "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: YES"},
    {"Problem:", Entry::ProblemButton, true,
     "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: YES"},
};

int VisiblePanes(CoreWindow& w) {
    const bool article = w.c().txtProblemText.Visible() || w.viewer.Visible();
    return int{article} + int{w.c().SSTab1.Visible()} + int{w.c().fraSnapShot.Visible()};
}

TEST(FailedDisplay, APaneShownDuringItStaysTheOnlyPaneAndHideStands) {
    for (const Case& k : kCases) {
        for (const Command& command : kCommands) {
            SCOPED_TRACE(std::string(k.name) + ", " + command.name);
            CoreWindow w;
            FailingDisplay display(w, k.entry);
            if (k.entry != Entry::Startup) {
                ASSERT_TRUE(w.desktop.boxes.empty());
            }

            int mostPanes = 0;
            const bool clicked = display.Run(
                [&] {
                    display.Vanish();
                    (w.c().*command.button).Click();
                },
                [&] { mostPanes = std::max(mostPanes, VisiblePanes(w)); });
            ASSERT_TRUE(clicked);
            ASSERT_EQ(w.desktop.boxes.size(), 1u);
            EXPECT_EQ(w.desktop.boxes[0].prompt.rfind("EXCEPTION 53\r\n", 0), 0u)
                << w.desktop.boxes[0].prompt;

            // The command's pane shows alone, and the article pane's word and
            // button say that it is hidden.
            EXPECT_LE(mostPanes, 1);
            EXPECT_EQ(VisiblePanes(w), command.shown == Pane::None ? 0 : 1);
            EXPECT_EQ(w.c().SSTab1.Visible(), command.shown == Pane::Enlarged);
            EXPECT_EQ(w.c().fraSnapShot.Visible(), command.shown == Pane::Slide);
            EXPECT_EQ(w.c().cmdSnapTab0.Caption(),
                      command.shown == Pane::Enlarged ? "Hide Enlarged" : "Display Enlarged");
            EXPECT_EQ(w.c().cmdDisplaySnapShot0.Caption(),
                      command.shown == Pane::Slide ? "Hide Slide" : "Display Slide");
            EXPECT_EQ(w.s().VisibleState, "NO");
            EXPECT_EQ(w.c().cmdHideArticles.Caption(), "Display");
            if (k.entry == Entry::Startup) {
                EXPECT_EQ(w.c().lblState.Caption(),
                          "  Source: MODEL  View/Edit: VIEW  Viewer: TEXT  Visible: NO");
            }

            // A later refresh of the state line shows no article over the pane.
            w.c().cmdSelectViewer.Click();
            w.c().cmdSelectViewer.Click();
            EXPECT_EQ(VisiblePanes(w), command.shown == Pane::None ? 0 : 1);

            // Display brings the article shown before back, as the one pane.
            w.c().cmdHideArticles.Click();
            EXPECT_EQ(VisiblePanes(w), 1);
            EXPECT_EQ(w.viewer.Visible(), k.browser);
            EXPECT_EQ(w.c().txtProblemText.Visible(), !k.browser);
            EXPECT_EQ(w.c().lblState.Caption(), k.lineShownAgain);
            EXPECT_EQ(w.c().cmdHideArticles.Caption(), "Hide");
            EXPECT_EQ(w.c().cmdSnapTab0.Caption(), "Display Enlarged");
            EXPECT_EQ(w.c().cmdDisplaySnapShot0.Caption(), "Display Slide");
        }
    }
}

}  // namespace
}  // namespace vantrel
