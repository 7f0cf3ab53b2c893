// A display that fails (its article vanished) after a state command ran at
// its first yield: the window goes back to the article shown before, and the
// state line, the captions, the Display button and the pane that shows all
// follow the state words put back, not the words the display had set on its
// way or the command set meanwhile.
#include <gtest/gtest.h>

#include <string>

#include "app/app_state.h"
#include "support/core_window.h"
#include "support/failing_display.h"

namespace vantrel {
namespace {

using test::CoreWindow;
using test::FailingDisplay;
using Entry = FailingDisplay::Entry;

struct Case {
    const char* name;
    Entry entry;
    // Display pressed once after startup, so that the model is the one shown
    // when the choice begins.
    bool modelShown;
    // What the window shows once the failure has been undone.
    const char* source;
    const char* viewerWord;
    const char* line;
    const char* viewerCaption;
    const char* displayTip;
    int displayTop;
};

const Case kCases[] = {
    {"startup", Entry::Startup, false, "MODEL", "TEXT",
     "  Source: MODEL  View/Edit: VIEW  Viewer: TEXT  Visible: YES", "In Browser", "Shows the problem's article.",
     600},
    {"Model: over the problem", Entry::ModelButton, false, "PROBLEM", "BROWSER",
     "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: YES", "In Text", "Shows the model's article.",
     240},
    {"Model: over the model", Entry::ModelButton, true, "MODEL", "BROWSER",
     "  Source: MODEL  View/Edit: VIEW  Viewer: BROWSER  Visible: YES", "In Text", "Shows the problem's article.",
     600},
    {"Problem: over the problem", Entry::ProblemButton, false, "PROBLEM", "BROWSER",
     "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: YES", "In Text", "Shows the model's article.",
     240},
    {"Problem: over the model", Entry::ProblemButton, true, "MODEL", "BROWSER",
     "  Source: MODEL  View/Edit: VIEW  Viewer: BROWSER  Visible: YES", "In Text", "Shows the problem's article.",
     600},
};

struct Command {
    const char* name;
    Button MainControls::*button;
};

const Command kCommands[] = {
    {"In Text/In Browser", &MainControls::cmdSelectViewer},
    {"Edit/View", &MainControls::cmdEditOrView},
    {"Display", &MainControls::cmdToggleModelProblem},
};

TEST(FailedChoiceState, WhatShowsTheStateWordsAgreesWithTheWordsPutBack) {
    for (const Case& k : kCases) {
        for (const Command& command : kCommands) {
            SCOPED_TRACE(std::string(k.name) + ", " + command.name);
            CoreWindow w;
            FailingDisplay display(w, k.entry);
            if (k.modelShown) {
                w.c().cmdToggleModelProblem.Click();
                ASSERT_EQ(w.s().SourceState, "MODEL");
            }
            if (k.entry != Entry::Startup) {
                ASSERT_TRUE(w.desktop.boxes.empty());
            }

            // The command runs while the article is still there (a Display
            // pressed then succeeds), and the display it interrupted fails.
            const bool clicked = display.Run([&] {
                (w.c().*command.button).Click();
                display.Vanish();
            });
            ASSERT_TRUE(clicked);
            ASSERT_EQ(w.desktop.boxes.size(), 1u);
            EXPECT_EQ(w.desktop.boxes[0].prompt.rfind("EXCEPTION 53\r\n", 0), 0u) << w.desktop.boxes[0].prompt;

            EXPECT_EQ(w.s().SourceState, k.source);
            EXPECT_EQ(w.s().EditState, "VIEW");
            EXPECT_EQ(w.s().ViewerState, k.viewerWord);
            EXPECT_EQ(w.s().VisibleState, "YES");

            EXPECT_EQ(w.c().lblState.Caption(), k.line);
            EXPECT_EQ(w.c().cmdSelectViewer.Caption(), k.viewerCaption);
            EXPECT_EQ(w.c().cmdEditOrView.Caption(), "Edit");
            EXPECT_EQ(w.c().cmdHideArticles.Caption(), "Hide");
            EXPECT_EQ(w.c().cmdToggleModelProblem.Top(), k.displayTop);
            EXPECT_EQ(w.c().cmdToggleModelProblem.ToolTip(), k.displayTip);

            // The article shows in the view its word names, read-only in both.
            const bool browser = std::string(k.viewerWord) == "BROWSER";
            EXPECT_EQ(w.viewer.Visible(), browser);
            EXPECT_EQ(w.c().txtProblemText.Visible(), !browser);
            EXPECT_TRUE(w.c().txtProblemText.Locked());
            EXPECT_EQ(w.viewer.LastDesignMode(), "Off");
            EXPECT_FALSE(w.c().cmdSaveProblem0.Enabled());
            EXPECT_FALSE(w.c().mnuSaveAs.Enabled());
        }
    }
}

}  // namespace
}  // namespace vantrel
