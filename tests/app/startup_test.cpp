/*
 * Runs the startup sequence against small article libraries and checks what the user would see.
 * Each startup test builds folders and articles through CoreWindow, starts the window, then reads
 * captions, message boxes, dialogs, viewer navigations and the parameter table. The cases follow
 * the exits of RunStartup: no models folder, a model without an article, a model without a usable
 * problem, and the full path to a displayed problem. The last test checks the captions made from
 * folder names on their own.
 */
#include <gtest/gtest.h>

#include "params/parameter_table.h"
#include "params/folder_title.h"
#include "support/core_window.h"

namespace vantrel {
namespace {

using test::CoreWindow;

TEST(Startup, CompleteLibraryShowsTheProblemInTheViewer) {
    CoreWindow w;
    w.AddModel("one_dimentional_conductivity", "Model ID = ONE DIMENTIONAL CONDUCTIVITY; x_max = 100; shared = model;");
    w.AddProblem("one_dimentional_conductivity", "relaxing_charge", "x_max = 50, cells; only_problem = 1;");
    // Comes after relaxing_charge in name order, so its x_max of 7 must not reach the table.
    w.AddProblem("one_dimentional_conductivity", "z_later", "x_max = 7;");
    w.Start();

    EXPECT_EQ(w.c().frmMain.Caption(), "Vantrel");
    EXPECT_EQ(w.c().lblCurrentModel0.Caption(), "One Dimentional Conductivity");
    EXPECT_EQ(w.c().lblCurrentProblem0.Caption(), "Relaxing Charge");
    EXPECT_EQ(w.c().lblState.Caption(), "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: YES");
    EXPECT_EQ(w.s().CurrentProblem.FullPath, w.ModelsFolder() + "/one_dimentional_conductivity/Problems/relaxing_charge/index.htm");
    EXPECT_EQ(w.s().CurrentProblem.Found, "TRUE");
    // Two pages are loaded because startup displays the model first and then the problem on top of
    // it.
    ASSERT_EQ(w.viewer.navigations.size(), 2u);
    EXPECT_EQ(w.viewer.navigations[0].address, "file://" + w.s().CurrentModel.FullPath);
    EXPECT_EQ(w.viewer.navigations[1].address, "file://" + w.s().CurrentProblem.FullPath);
    EXPECT_EQ(w.viewer.navigations[1].flags, 14);
    EXPECT_TRUE(w.viewer.Visible());
    EXPECT_FALSE(w.c().txtProblemText.Visible());
    // The problem's values override the model's; names only the model sets stay.
    ParameterTable& p = w.window->Params();
    EXPECT_EQ(p.par_ValueOf("x_max"), "50");
    // Entries count from 1 and the model's Model ID comes first, so x_max is entry 2. The problem
    // changes that entry in place and brings its own units.
    EXPECT_EQ(p.Units(2), "cells");
    EXPECT_EQ(p.par_ValueOf("shared"), "model");
    EXPECT_EQ(p.par_ValueOf("only_problem"), "1");
    EXPECT_TRUE(w.c().cmdRun0.Enabled());
    EXPECT_TRUE(w.desktop.boxes.empty());
    EXPECT_EQ(w.mainSurface.BackColor(), 0u);
    EXPECT_EQ(w.s().GraphsForeColor, 0xEFFFFFu);
}

TEST(Startup, NoModelsFolderEndsTheProgramAfterTheMessage) {
    CoreWindow w;
    w.Create();
    // EndProgram leaves by throwing ProgramEnded here, which keeps RunStartup from going on to
    // choose a model after the message.
    EXPECT_THROW(w.window->Form_Load(), ProgramEnded);
    EXPECT_TRUE(w.desktop.ended);
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    EXPECT_EQ(w.desktop.boxes[0].prompt,
              "No Articles have been found in given Model. Check your " + w.ModelsFolder() + " folder ... ");
}

TEST(Startup, ModelFolderWithoutArticleLeavesTheWindowOpen) {
    CoreWindow w;
    w.folder.MakeFolder("Models/alpha");
    w.AddModel("beats", "Model ID = BEATS;");  // later in name order: not looked at
    w.Start();
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    EXPECT_EQ(w.desktop.boxes[0].prompt, "no Models found in " + w.ModelsFolder());
    // The folder was found but holds no article: the file was asked for
    // (and the dialog cancelled), the folder chooser not shown.
    EXPECT_EQ(w.desktop.folderDialogsShown, 0);
    ASSERT_EQ(w.desktop.dialogs.size(), 1u);
    EXPECT_EQ(w.desktop.dialogs[0].kind, "open");
    EXPECT_EQ(w.desktop.dialogs[0].fileName, w.ModelsFolder() + "/alpha/index.htm");
    EXPECT_EQ(w.c().lblCurrentModel0.Caption(), "");
    // Startup returns before the step that empties this label, so it still has the caption it had
    // before loading.
    EXPECT_EQ(w.c().lblCurrentProblem0.Caption(), "current problem");
    // No display step ran, so the source word is still empty and the table holds nothing since it
    // was cleared.
    EXPECT_EQ(w.s().SourceState, "");
    EXPECT_EQ(w.window->Params().Count(), 0);
    EXPECT_FALSE(w.desktop.ended);
}

TEST(Startup, ModelWithoutProblemsShowsTheModelAsText) {
    CoreWindow w;
    w.AddModel("Beats_2", "Model ID = BEATS; WG = 100;");
    w.folder.MakeFolder("Models/Beats_2/Problems");
    w.Start();
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    EXPECT_EQ(w.desktop.boxes[0].prompt, "No Problems are found in " + w.ModelsFolder() + "/Beats_2/Problems");
    // The Problems folder has no subfolder to offer, so the folder chooser appears; a subfolder
    // that lacks its article brings the file dialog instead.
    EXPECT_EQ(w.desktop.folderDialogsShown, 1);
    EXPECT_TRUE(w.desktop.dialogs.empty());
    // The caption comes from the folder name Beats_2, not from the Model ID in the article.
    EXPECT_EQ(w.c().lblCurrentModel0.Caption(), "Beats 2");
    EXPECT_EQ(w.c().lblCurrentProblem0.Caption(), "");
    // The model was already displayed as text when the search for a problem failed, and that
    // display is left standing.
    EXPECT_EQ(w.c().lblState.Caption(), "  Source: MODEL  View/Edit: VIEW  Viewer: TEXT  Visible: YES");
    EXPECT_TRUE(w.c().txtProblemText.Visible());
    EXPECT_FALSE(w.c().cmdRun0.Enabled());
    EXPECT_EQ(w.window->Params().par_ValueOf("WG"), "100");
    // The location was cleared at the start, and the failed search returns before anything is
    // assigned to it.
    EXPECT_EQ(w.s().CurrentProblem.FullPath, "");
}

TEST(Startup, ProblemWhoseArticleNameIsAFolderIsNotFound) {
    CoreWindow w;
    w.AddModel("beats", "Model ID = BEATS;");
    w.folder.MakeFolder("Models/beats/Problems/first/index.htm");  // a folder, not a file
    w.Start();
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    // The folder of that name is not an article file: not found.
    EXPECT_EQ(w.desktop.boxes[0].prompt, "No Problems are found in " + w.ModelsFolder() + "/beats/Problems");
    EXPECT_EQ(w.desktop.folderDialogsShown, 0);
    ASSERT_EQ(w.desktop.dialogs.size(), 1u);
    EXPECT_EQ(w.desktop.dialogs[0].kind, "open");
    // The dialog opens with the path where the article was expected, although a folder occupies
    // that name.
    EXPECT_EQ(w.desktop.dialogs[0].fileName, w.ModelsFolder() + "/beats/Problems/first/index.htm");
}

TEST(FolderTitle, CaptionsFromFolderNames) {
    test::ScriptedDesktop d;
    struct Case { const char* folder; const char* caption; };
    // Each word gets a capital first letter and small letters after it, so BEATS becomes Beats.
    // Some literals are split in two because a hex escape would otherwise swallow a following b or
    // e as a further digit.
    for (Case c : {Case{"one_dimentional_conductivity", "One Dimentional Conductivity"},
                   {"Beats_2", "Beats 2"}, {"BEATS", "Beats"}, {"two_bodies_in_space", "Two Bodies In Space"},
                   {"", ""},
                   // Letters beyond ASCII, in UTF-8 and in a Windows-1252 name.
                   {"\xC3\xBC" "ber_stra\xC3\x9F" "e", "\xC3\x9C" "ber Stra\xC3\x9F" "e"},
                   {"\xCE\xB1\xCE\x9B\xCE\xA6\xCE\x91_\xD0\xB6", "\xCE\x91\xCE\xBB\xCF\x86\xCE\xB1 \xD0\x96"},
                   {"\xE9t\xC9_\x9Ar", "\xC9t\xE9 \x8Ar"},
                   // Bytes the code page leaves free stay what they were.
                   {"a\x81_b\x9D", "A\x81 B\x9D"}}) {
        // Only the folder name is filled in, which shows that the caption does not depend on the
        // paths or on an article being found.
        ArticleLocation loc;
        loc.FolderName = c.folder;
        EXPECT_EQ(FolderTitle(loc, d), c.caption);
    }
}

}  // namespace
}  // namespace vantrel
