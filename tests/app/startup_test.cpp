/*
 * Starts a scripted window over a temporary article library and checks what the user would then
 * see, plus how captions are made from folder names. Each start first builds folders and queued
 * dialog answers on a CoreWindow, then loads the window, because the load reads both. The complete
 * library is checked field by field. The incomplete ones are flattened by Outcome into one text
 * and compared whole, so an extra message box or a changed label fails the case just as a missing
 * one does.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "params/parameter_table.h"
#include "params/folder_title.h"
#include "platform/app_error.h"
#include "platform/folder_dialog.h"
#include "support/core_window.h"

namespace vantrel {
namespace {

using test::CoreWindow;

TEST(Startup, CompleteLibraryShowsTheProblemInTheViewer) {
    CoreWindow w;
    // Both articles set x_max and just the model sets shared, so the table shows at the end which
    // article won and what survived.
    w.AddModel("one_dimentional_conductivity", "Model ID = ONE DIMENTIONAL CONDUCTIVITY; x_max = 100; shared = model;");
    w.AddProblem("one_dimentional_conductivity", "relaxing_charge", "x_max = 50, cells; only_problem = 1;");
    // This problem sorts after relaxing_charge and must not be the one opened: an x_max of 7 below
    // would mean it was.
    w.AddProblem("one_dimentional_conductivity", "z_later", "x_max = 7;");
    w.Start();

    EXPECT_EQ(w.c().frmMain.Caption(), "Vantrel");
    EXPECT_EQ(w.c().lblCurrentModel0.Caption(), "One Dimentional Conductivity");
    EXPECT_EQ(w.c().lblCurrentProblem0.Caption(), "Relaxing Charge");
    EXPECT_EQ(w.c().lblState.Caption(), "  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: YES");
    EXPECT_EQ(w.s().CurrentProblem.FullPath, w.ModelsFolder() + "/one_dimentional_conductivity/Problems/relaxing_charge/index.htm");
    EXPECT_EQ(w.s().CurrentProblem.Found, "TRUE");
    // An ASSERT, since the lines below index the vector. The model's article is navigated to first
    // and the problem's second, the same order in which their parameters are laid over each other.
    ASSERT_EQ(w.viewer.navigations.size(), 2u);
    EXPECT_EQ(w.viewer.navigations[0].address, "file://" + w.s().CurrentModel.FullPath);
    EXPECT_EQ(w.viewer.navigations[1].address, "file://" + w.s().CurrentProblem.FullPath);
    EXPECT_EQ(w.viewer.navigations[1].flags, 14);
    EXPECT_TRUE(w.viewer.Visible());
    EXPECT_FALSE(w.c().txtProblemText.Visible());
    // The problem's values override the model's; names only the model sets stay.
    ParameterTable& p = w.window->Params();
    // Entries count from 1 in the order they were added: Model ID is 1 and x_max is 2. The
    // problem's x_max = 50, cells replaces the model's 100 in place, so its units are found at 2
    // and not at a new entry on the end.
    EXPECT_EQ(p.par_ValueOf("x_max"), "50");
    EXPECT_EQ(p.Units(2), "cells");
    EXPECT_EQ(p.par_ValueOf("shared"), "model");
    EXPECT_EQ(p.par_ValueOf("only_problem"), "1");
    EXPECT_TRUE(w.c().cmdRun0.Enabled());
    EXPECT_TRUE(w.desktop.boxes.empty());
    EXPECT_EQ(w.mainSurface.BackColor(), 0u);
    EXPECT_EQ(w.s().GraphsForeColor, 0xEFFFFFu);
}

// What a start left on the screen, a line each, with the library's folder
// written <models>.
std::string Outcome(CoreWindow& w, bool ended, const std::string& chooserOpenedAt) {
    // Makes the expected texts independent of where the temporary library lies. The search resumes
    // at the start of the text just put in, so it relies on the folder's path not occurring within
    // "<models>".
    auto shown = [&](std::string text) {
        const std::string models = w.ModelsFolder();
        for (std::size_t at = text.find(models); at != std::string::npos; at = text.find(models, at))
            text.replace(at, models.size(), "<models>");
        return text;
    };
    std::string out;
    // Boxes come first, then dialogs, then the chooser count, whatever order they appeared in. The
    // text therefore fixes the order within each kind, but not whether a box came before or after
    // a dialog.
    for (const std::string& prompt : w.desktop.Prompts()) out += "box: " + shown(prompt) + "\n";
    for (const auto& d : w.desktop.dialogs)
        out += "dialog: " + d.kind + " " + shown(d.fileName) + (d.cancelError ? ", cancel raises" : "") +
               "\n";
    out += "choosers: " + std::to_string(w.desktop.folderDialogsShown) +
           (chooserOpenedAt.empty() ? "" : ", at " + shown(chooserOpenedAt)) + "\n";
    // An ended program is described by its messages alone; labels and parameters are left out.
    if (ended) return out + "ended\n";
    out += "model: " + w.c().lblCurrentModel0.Caption() + " (" + shown(w.s().CurrentModel.FullPath) + ")\n";
    out += "problem: " + w.c().lblCurrentProblem0.Caption() + " (" + shown(w.s().CurrentProblem.FullPath) +
           ")\n";
    out += "parameters:";
    const ParameterTable& p = w.window->Params();
    // Names and values in table order, without units. A name entered twice would show twice, so
    // the list also catches a problem's value added beside the model's instead of over it.
    for (int k = 1; k <= p.Count(); ++k) out += " " + p.Name(k) + "=" + p.Value(k);
    out += "\n";
    // Where no article was loaded, the rest is as the window was made.
    if (w.s().SourceState.empty()) return out + "no article loaded\n";
    out += "source: " + w.s().SourceState + "\n";
    // No blank after the colon, because the caption itself begins with two.
    out += "state:" + w.c().lblState.Caption() + "\n";
    out += std::string("text pane: ") + (w.c().txtProblemText.Visible() ? "shown" : "hidden") + "\n";
    out += std::string("Run: ") + (w.c().cmdRun0.Enabled() ? "enabled" : "disabled") + "\n";
    return out;
}

// A library that lacks a part: each start says what is missing, in a
// message box, and goes on with what it found, asking for a file or a
// folder where it can, or ends the program where nothing is left.
TEST(Startup, AnIncompleteLibraryTellsWhatIsMissingAndGoesOnWithWhatItFound) {
    // The library function runs before the window is created and may queue dialog answers and
    // chooser actions as well as write files. The outcome is the complete text Outcome must
    // return.
    struct Case {
        const char* what;
        std::function<void(CoreWindow&)> library;
        std::string outcome;
    };
    const Case cases[] = {
        {"no Models folder: the program ends after the message",
         [](CoreWindow&) {},
         "box: No Articles have been found in given Model. Check your <models> folder ... \n"
         "choosers: 0\n"
         "ended\n"},
        {"a model folder without an article: the file is asked for, the dialog cancelled",
         [](CoreWindow& w) {
             w.folder.MakeFolder("Models/alpha");
             w.AddModel("beats", "Model ID = BEATS;");  // later in name order: not looked at
         },
         "box: no Models found in <models>\n"
         "dialog: open <models>/alpha/index.htm, cancel raises\n"
         "choosers: 0\n"
         "model:  (<models>/alpha)\n"
         "problem: current problem ()\n"
         "parameters:\n"
         "no article loaded\n"},
        {"the first model without its article: the dialog cancelled",
         [](CoreWindow& w) {
             // The folder does hold an article, but not under the name index.htm, so it is still
             // asked for.
             w.folder.Write("Models/alpha/readme.htm", test::Article("alpha", "WG = 7;"));
             w.desktop.dialogAnswers = {std::nullopt};
         },
         "box: no Models found in <models>\n"
         "dialog: open <models>/alpha/index.htm, cancel raises\n"
         "choosers: 0\n"
         "model:  (<models>/alpha)\n"
         "problem: current problem ()\n"
         "parameters:\n"
         "no article loaded\n"},
        {"the first model without its article: another file of its folder chosen, without Problems",
         [](CoreWindow& w) {
             // Write gives back the path of the new file, which becomes the dialog's answer. The
             // chosen readme.htm is loaded as the model (WG=7), and the absent Problems folder
             // then gives two boxes: the path error and the "No Problems" message.
             w.desktop.dialogAnswers = {
                 w.folder.Write("Models/alpha/readme.htm", test::Article("alpha", "WG = 7;"))};
         },
         "box: EXCEPTION 76\r\nPath not found: <models>/alpha/Problems\r\n"
         "exception when selecting Location\r\n<models>/alpha\n"
         "box: No Problems are found in <models>/alpha/Problems\n"
         "dialog: open <models>/alpha/index.htm, cancel raises\n"
         "choosers: 0\n"
         "model: Alpha (<models>/alpha/readme.htm)\n"
         "problem:  ()\n"
         "parameters: WG=7\n"
         "source: MODEL\n"
         "state:  Source: MODEL  View/Edit: VIEW  Viewer: TEXT  Visible: YES\n"
         "text pane: shown\n"
         "Run: disabled\n"},
        {"a model without problems is shown as text",
         [](CoreWindow& w) {
             // The caption expected is "Beats 2", from the folder's name, and not the article's
             // Model ID.
             w.AddModel("Beats_2", "Model ID = BEATS; WG = 100;");
             w.folder.MakeFolder("Models/Beats_2/Problems");
         },
         "box: No Problems are found in <models>/Beats_2/Problems\n"
         "choosers: 1\n"
         "model: Beats 2 (<models>/Beats_2/index.htm)\n"
         "problem:  ()\n"
         "parameters: Model ID=BEATS WG=100\n"
         "source: MODEL\n"
         "state:  Source: MODEL  View/Edit: VIEW  Viewer: TEXT  Visible: YES\n"
         "text pane: shown\n"
         "Run: disabled\n"},
        {"a problem whose article name is a folder is not found",
         [](CoreWindow& w) {
             w.AddModel("beats", "Model ID = BEATS;");
             w.folder.MakeFolder("Models/beats/Problems/first/index.htm");  // a folder, not a file
         },
         "box: No Problems are found in <models>/beats/Problems\n"
         "dialog: open <models>/beats/Problems/first/index.htm, cancel raises\n"
         "choosers: 0\n"
         "model: Beats (<models>/beats/index.htm)\n"
         "problem:  ()\n"
         "parameters: Model ID=BEATS\n"
         "source: MODEL\n"
         "state:  Source: MODEL  View/Edit: VIEW  Viewer: TEXT  Visible: YES\n"
         "text pane: shown\n"
         "Run: disabled\n"},
        {"a Problems folder without subfolders opens the chooser there",
         [](CoreWindow& w) {
             // WG is 100 here and 300 in the loose article, so WG=300 in the outcome shows that
             // the chosen article was read over the model's.
             w.AddModel("beats", "Model ID = BEATS; WG = 100;");
             w.folder.Write("Models/beats/Problems/index.htm",
                            test::Article("loose", "Model ID = BEATS; WG = 300;"));
             // Accepts without moving, so the folder taken is the one the chooser opened at.
             w.desktop.folderActions.push_back([](FolderDialog& d) { d.cmdAccept.Click(); });
         },
         "choosers: 1, at <models>/beats/Problems\n"
         "model: Beats (<models>/beats/index.htm)\n"
         "problem: Problems (<models>/beats/Problems/index.htm)\n"
         "parameters: Model ID=BEATS WG=300\n"
         "source: PROBLEM\n"
         "state:  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: YES\n"
         "text pane: hidden\n"
         "Run: enabled\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window and library for each case, so no boxes, answers or folders carry over.
        CoreWindow w;
        c.library(w);
        std::string chooserOpenedAt;
        if (!w.desktop.folderActions.empty()) {
            // Where the chooser opens, then what the case does there.
            auto action = w.desktop.folderActions.front();
            // The action was copied out first because this assignment overwrites its slot. The
            // path is noted before the action runs, as the action may move or close the dialog.
            // With no action queued the path stays empty and Outcome leaves out the ", at" part.
            w.desktop.folderActions.front() = [&chooserOpenedAt, action](FolderDialog& d) {
                chooserOpenedAt = d.Dir1.Path();
                action(d);
            };
        }
        w.Create();
        bool ended = false;
        try {
            w.window->Form_Load();
        } catch (const ProgramEnded&) {
            // The end of the program arrives as an exception, caught here so that the boxes shown
            // before it can still be compared.
            ended = true;
        }
        // The desktop's own record must agree with the exception: if something on the way
        // swallowed ProgramEnded, the flag would be set while ended stayed false.
        EXPECT_EQ(ended, w.desktop.ended);
        EXPECT_EQ(Outcome(w, ended, chooserOpenedAt), c.outcome);
    }
}

TEST(FolderTitle, CaptionsFromFolderNames) {
    test::ScriptedDesktop d;
    struct Case { const char* folder; const char* caption; };
    // Underscores become blanks, each word's first letter goes to upper case and the rest to
    // lower: BEATS gives Beats. Some literals are cut in two after a \x escape because the next
    // letter, such as b or e, is a hex digit and would be read as part of the escape.
    for (Case c : {Case{"one_dimentional_conductivity", "One Dimentional Conductivity"},
                   {"Beats_2", "Beats 2"}, {"BEATS", "Beats"}, {"two_bodies_in_space", "Two Bodies In Space"},
                   {"", ""},
                   // Letters beyond ASCII, in UTF-8 and in a Windows-1252 name.
                   {"\xC3\xBC" "ber_stra\xC3\x9F" "e", "\xC3\x9C" "ber Stra\xC3\x9F" "e"},
                   {"\xCE\xB1\xCE\x9B\xCE\xA6\xCE\x91_\xD0\xB6", "\xCE\x91\xCE\xBB\xCF\x86\xCE\xB1 \xD0\x96"},
                   {"\xE9t\xC9_\x9Ar", "\xC9t\xE9 \x8Ar"},
                   // Bytes the code page leaves free stay what they were.
                   {"a\x81_b\x9D", "A\x81 B\x9D"}}) {
        ArticleLocation loc;
        // No other field is set, so the caption has to come from the folder's name.
        loc.FolderName = c.folder;
        EXPECT_EQ(FolderTitle(loc, d), c.caption);
    }
}

}  // namespace
}  // namespace vantrel
