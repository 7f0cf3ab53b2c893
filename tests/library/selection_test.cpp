/*
 * Drives the choosing of a model or a problem through a scripted window, from the button click by
 * way of the folder chooser to the captions, parameter table, viewer address and message boxes
 * that result. Chooser actions are queued before the click, because the click runs the dialogs to
 * their end and the checks follow at once. An empty queue cancels a dialog. Tests of refusals and
 * cancellations take a snapshot before the click and compare it afterwards. One test calls the
 * location rules directly, on paths that need not exist.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "ui/selection.h"
#include "params/parameter_table.h"
#include "platform/folder_dialog.h"
#include "support/core_window.h"

namespace vantrel {
namespace {

using test::CoreWindow;

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values other than EOF, which a plain char above 127 may be.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// What a refused or cancelled choice must leave as it was.
struct Seen {
    // Seven strings in a row: two of them swapped here or in See would still compile, and a
    // failure would then be reported under the wrong name.
    std::string model, problem, modelCaption, problemCaption, source, viewerState, text;
    int params;
    std::size_t navigations;
    std::vector<bool> enabled;  // Run, Save As, Save From Text, Apply, the window
    // Compares member by member, so a field added to the struct takes part in the comparison
    // without further work, provided See fills it.
    bool operator==(const Seen&) const = default;
};

// The values are matched to the members of Seen by position, so both lists must keep the same
// order. Navigations are counted rather than compared by address, so that loading the same page
// again shows as a change.
Seen See(CoreWindow& w) {
    return {w.s().CurrentModel.FullPath,
            w.s().CurrentProblem.FullPath,
            w.c().lblCurrentModel0.Caption(),
            w.c().lblCurrentProblem0.Caption(),
            w.s().SourceState,
            w.s().ViewerState,
            w.c().txtProblemText.Text(),
            w.window->Params().Count(),
            w.viewer.navigations.size(),
            {w.c().cmdRun0.Enabled(), w.c().cmdSaveProblem0.Enabled(), w.c().cmdSaveSilently0.Enabled(),
             w.c().cmdApply0.Enabled(), w.c().frmMain.Enabled()}};
}

// A library of two models, beats with two problems and two_bodies with one;
// started, so that beats and its first problem are shown.
class SelectionTest : public ::testing::Test {
protected:
    // The values of WG tell which article was read last: 100 is the model beats, 110 its first
    // problem, 120 its second. After Start the table holds 110. No message may be left over from
    // the start, since many tests expect an empty list of boxes or exactly one message.
    void SetUp() override {
        w.AddModel("beats", "Model ID = BEATS; WG = 100; shared = model;");
        w.AddProblem("beats", "ten_percent", "Model ID = BEATS; WG = 110;");
        w.AddProblem("beats", "z_second", "Model ID = BEATS; WG = 120;");
        w.AddModel("two_bodies", "Model ID = TWO BODIES IN SPACE; mass = 5;");
        w.AddProblem("two_bodies", "circle", "Model ID = TWO BODIES IN SPACE; mass = 6;");
        w.Start();
        ASSERT_TRUE(w.desktop.boxes.empty());
    }
    // The user opens `folder` in the chooser and accepts it.
    void Pick(const std::string& folder) {
        // Two actions serve one dialog: the first moves the chooser, the second closes it. The
        // folder is captured by value because the action runs after Pick has returned, when a
        // reference to its argument could be dangling.
        w.desktop.folderActions.push_back([folder](FolderDialog& d) { d.Dir1.SetPath(folder); });
        w.desktop.folderActions.push_back([](FolderDialog& d) { d.cmdAccept.Click(); });
    }
    std::string M() const { return w.ModelsFolder(); }

    // Google Test builds a new fixture for each test, so a test may delete folders or disable
    // buttons without affecting the next one.
    CoreWindow w;
};

TEST_F(SelectionTest, ModelDirectlyInModelsIsShownAndItsFirstProblemNamed) {
    Pick(M() + "/two_bodies");
    w.c().cmdSelectModel0.Click();

    EXPECT_TRUE(w.desktop.boxes.empty());
    // Pick queued actions for one chooser. A second one would mean that the program had asked for
    // the problem.
    EXPECT_EQ(w.desktop.folderDialogsShown, 1);  // the problem was found without asking
    EXPECT_EQ(w.s().CurrentModel.FullPath, M() + "/two_bodies/index.htm");
    EXPECT_EQ(w.c().lblCurrentModel0.Caption(), "Two Bodies");
    EXPECT_EQ(w.c().lblState.Caption(), "  Source: MODEL  View/Edit: VIEW  Viewer: BROWSER  Visible: YES");
    EXPECT_EQ(w.viewer.LastAddress(), "file://" + M() + "/two_bodies/index.htm");
    EXPECT_FALSE(w.c().cmdRun0.Enabled());
    EXPECT_TRUE(w.c().frmMain.Enabled());
    // The table was emptied before the model was parsed; the problem is only named.
    ParameterTable& p = w.window->Params();
    // Model ID and mass. Had the table kept what beats left in it, WG would make it three.
    EXPECT_EQ(p.Count(), 2);
    EXPECT_EQ(p.par_ValueOf("mass"), "5");
    // A name that is not in the table reads as the empty text, so this shows that WG is gone and
    // not merely changed.
    EXPECT_EQ(p.par_ValueOf("WG"), "");
    EXPECT_EQ(w.s().CurrentProblem.FullPath, M() + "/two_bodies/Problems/circle/index.htm");
    EXPECT_EQ(w.s().CurrentProblem.Found, "TRUE");
    EXPECT_EQ(w.c().lblCurrentProblem0.Caption(), "Circle");

    w.c().cmdToggleModelProblem.Click();  // Display: now the problem is read
    // The problem was named before but its values were not: mass goes from the model's 5 to the
    // problem's 6 when the problem is displayed.
    EXPECT_EQ(p.par_ValueOf("mass"), "6");
    EXPECT_TRUE(w.c().cmdRun0.Enabled());
}

// A plain TEST, since each case needs a library of its own in place before Start, and the fixture
// has already started with a complete one.
TEST(Selection, ChooserOpensWhereTheLoadedArticlesAre) {
    enum class Library { Complete, NoProblem, NoModel };
    struct Case {
        Library library;
        bool modelButton;
        std::string startBelowModels;  // the empty text: ModelsFolder itself
    };
    for (const Case& c :
         {Case{Library::Complete, true, "/beats"}, Case{Library::Complete, false, "/beats/Problems/first"},
          Case{Library::NoProblem, true, "/beats"}, Case{Library::NoProblem, false, "/beats/Problems"},
          Case{Library::NoModel, true, ""}, Case{Library::NoModel, false, ""}}) {
        CoreWindow w;
        // alpha sorts before beats and has no article. With it in place both buttons are expected
        // to open the chooser at ModelsFolder, although beats is a usable model.
        if (c.library == Library::NoModel) w.folder.MakeFolder("Models/alpha");
        w.AddModel("beats", "Model ID = BEATS;");
        if (c.library == Library::Complete)
            w.AddProblem("beats", "first", "Model ID = BEATS;");
        else
            w.folder.MakeFolder("Models/beats/Problems");
        w.Start();
        // Starting with an incomplete library may bring messages of its own; those of the click
        // are the ones checked below.
        w.desktop.boxes.clear();
        const Seen before = See(w);

        std::string openedAt;
        // Starts as true, and openedAt as empty, so that the checks on them fail if the chooser is
        // never shown and the action never runs.
        bool windowEnabled = true;
        // Captures by reference, which holds because the click below runs the action while these
        // variables are still alive. The action does not accept, so the dialog is left to be
        // cancelled.
        w.desktop.folderActions.push_back([&](FolderDialog& d) {
            openedAt = d.Dir1.Path();
            windowEnabled = w.c().frmMain.Enabled();
        });  // then the empty queue cancels
        (c.modelButton ? w.c().cmdSelectModel0 : w.c().cmdSelectProblem0).Click();

        const std::string what = c.startBelowModels + (c.modelButton ? " model" : " problem");
        EXPECT_EQ(openedAt, w.ModelsFolder() + c.startBelowModels) << what;
        EXPECT_FALSE(windowEnabled) << what;
        EXPECT_TRUE(w.desktop.boxes.empty()) << what;
        EXPECT_EQ(See(w), before) << what;
    }
}

TEST_F(SelectionTest, CancellingEitherDialogChangesNothing) {
    struct Case {
        bool modelButton;
        bool cancelOpenDialog;  // otherwise the chooser itself is cancelled
    };
    // Both folders lie where the rules allow them but hold no article. Accepting one therefore
    // leads on to the open dialog instead of a refusal, and that dialog is then cancelled.
    w.folder.MakeFolder("Models/no_article");
    w.folder.MakeFolder("Models/beats/Problems/no_article");
    for (Case c : {Case{true, false}, {false, false}, {true, true}, {false, true}}) {
        const Seen before = See(w);
        w.desktop.dialogs.clear();
        if (c.cancelOpenDialog)
            Pick(c.modelButton ? M() + "/no_article" : M() + "/beats/Problems/no_article");
        (c.modelButton ? w.c().cmdSelectModel0 : w.c().cmdSelectProblem0).Click();
        // The open dialog must have appeared once in the cases that cancel it, and not at all when
        // the chooser was cancelled. Without this check a case could pass by stopping one dialog
        // too early.
        EXPECT_EQ(w.desktop.dialogs.size(), c.cancelOpenDialog ? 1u : 0u);
        EXPECT_TRUE(w.desktop.boxes.empty());
        EXPECT_EQ(See(w), before);
    }
}

TEST_F(SelectionTest, FoldersOutsideTheLayoutAreRefusedWithTheirRule) {
    const std::string aboveModels = "Model cannot be located above " + M() + " folder.";
    struct Case {
        bool modelButton;
        std::string folder;  // below the program's folder; the empty text is the folder itself
        std::string message;
    };
    // Each wrong folder gets an article, so that the refusal comes from its place and not from a
    // missing file. The paths are written relative to the program's folder, hence the dropped
    // slash: "/ModelsOld" becomes "ModelsOld/index.htm". Models/beats has its article from SetUp.
    for (std::string f : {"", "/Models/group/beats", "/ModelsOld", "/Models/beats/Problems"})
        w.folder.Write(f.empty() ? "index.htm" : f.substr(1) + "/index.htm", test::Article("x", "WG = 9;"));
    const std::string problemsUpper = Upper(M() + "/beats/Problems");
    // ModelsOld begins with the text of Models without lying in it, so a comparison of prefixes
    // must include the separator. The program's folder chosen as a problem breaks both rules for
    // problems, and the expected message is the one about ModelsFolder. A path ending in /Problems
    // lacks the closing separator and names no problem.
    for (const Case& c : {
             Case{true, "", aboveModels},
             Case{false, "", aboveModels},
             Case{true, "/ModelsOld", aboveModels},
             Case{true, "/Models/group/beats",
                  "Model cannot be located below the first level of " + M() + " folder."},
             Case{false, "/Models/beats/Problems",
                  "Problem must include folder /Problems/ in own file system path.\r\nHowever the path is: " +
                      problemsUpper},
             Case{false, "/Models/beats",
                  "Problem must include folder /Problems/ in own file system path.\r\nHowever the path is: " +
                      Upper(M() + "/beats")},
         }) {
        w.desktop.boxes.clear();
        const Seen before = See(w);
        Pick(w.ProgramFolder() + c.folder);
        (c.modelButton ? w.c().cmdSelectModel0 : w.c().cmdSelectProblem0).Click();
        // Comparing the whole list also shows that a refusal gives one message and not a second
        // one from a later step.
        EXPECT_EQ(w.desktop.Prompts(), std::vector<std::string>{c.message}) << c.folder;
        EXPECT_EQ(See(w), before) << c.folder;
    }
}

TEST(SelectionRules, UpperCaseCopiesAreCompared) {
    test::ScriptedDesktop d;
    AppState s;
    s.InitCharConstants();
    s.ModelsFolder = "/opt/Vantrel/Models";
    // The messages about ModelsFolder show it as it was spelled, while the one about Problems
    // shows the upper case copy of the chosen path.
    const std::string above = "Model cannot be located above /opt/Vantrel/Models folder.";
    const std::string below = "Model cannot be located below the first level of /opt/Vantrel/Models folder.";
    auto noProblems = [](const std::string& u) {
        return "Problem must include folder /Problems/ in own file system path.\r\nHowever the path is: " + u;
    };
    struct Case {
        bool model;
        std::string folderPath;
        std::string message;  // the empty text: accepted
    };
    // Letter case is ignored, so /OPT/vantrel/models/Beats is accepted. A problem may lie deeper
    // than one folder below Problems. Models/Problems/first is refused although it contains
    // /Problems/, because no model folder stands between Models and Problems.
    // /srv/beats/Problems/first has the right shape but lies outside ModelsFolder, and gets that
    // message.
    for (const Case& c : {
             Case{true, "/opt/Vantrel/Models/beats", ""},
             Case{true, "/OPT/vantrel/models/Beats", ""},
             Case{true, "/opt/Vantrel/Models/group/beats", below},
             Case{true, "/opt/Vantrel", above},
             Case{true, "/opt/Vantrel/ModelsOld", above},
             Case{true, "/srv/Models/beats", above},
             Case{false, "/opt/Vantrel/Models/beats/Problems/first", ""},
             Case{false, "/opt/vantrel/models/beats/problems/first/deeper", ""},
             Case{false, "/opt/Vantrel/Models/two_bodies/Problems",
                  noProblems("/OPT/VANTREL/MODELS/TWO_BODIES/PROBLEMS")},
             Case{false, "/opt/Vantrel/Models/Problems/first",
                  noProblems("/OPT/VANTREL/MODELS/PROBLEMS/FIRST")},
             Case{false, "/srv/beats/Problems/first", above},
         }) {
        d.boxes.clear();
        ArticleLocation loc;
        loc.FolderPath = c.folderPath;
        // Set beforehand, so that a refusal has to turn it to FALSE and an acceptance has to leave
        // it alone.
        loc.Found = "TRUE";
        // A rule answers in three ways that must agree: the returned value, Found, and the message
        // shown.
        const bool kept = c.model ? ApplyModelRules(loc, s, d) : ApplyProblemRules(loc, s, d);
        EXPECT_EQ(kept, c.message.empty()) << c.folderPath;
        EXPECT_EQ(loc.Found, c.message.empty() ? "TRUE" : "FALSE") << c.folderPath;
        EXPECT_EQ(d.Prompts(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.folderPath;
    }
}

TEST_F(SelectionTest, PathDifferingOnlyInLetterCasePassesRuleA) {
    // On a file system that tells letter case apart, MODELS is a second folder next to Models. Its
    // path still equals ModelsFolder once both are in upper case.
    w.folder.Write("MODELS/shouting/index.htm", test::Article("shouting", "WG = 1;"));
    Pick(w.ProgramFolder() + "/MODELS/shouting");
    w.c().cmdSelectModel0.Click();
    // Its Problems folder does not exist: that is the only message.
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    EXPECT_NE(w.desktop.boxes[0].prompt.find("exception when selecting Location"), std::string::npos);
    // The model stays chosen in spite of the message, and its path keeps the spelling that was
    // picked.
    EXPECT_EQ(w.s().CurrentModel.FullPath, w.ProgramFolder() + "/MODELS/shouting/index.htm");
    EXPECT_EQ(w.c().lblCurrentModel0.Caption(), "Shouting");
}

TEST_F(SelectionTest, ProblemOfAnotherModelIsShownOverTheTable) {
    // The second pass chooses the same problem again, now with the text view on, so choosing what
    // is already current must work as well.
    for (bool inText : {false, true}) {
        if (inText) w.c().mnuText.Click();
        Pick(M() + "/two_bodies/Problems/circle");
        w.c().cmdSelectProblem0.Click();
        EXPECT_TRUE(w.desktop.boxes.empty());
        EXPECT_EQ(w.s().CurrentProblem.FullPath, M() + "/two_bodies/Problems/circle/index.htm");
        EXPECT_EQ(w.s().CurrentModel.FullPath, M() + "/beats/index.htm");
        EXPECT_EQ(w.c().lblCurrentProblem0.Caption(), "Circle");
        EXPECT_EQ(w.c().lblCurrentModel0.Caption(), "Beats");
        const std::string viewer = inText ? "TEXT" : "BROWSER";
        EXPECT_EQ(w.c().lblState.Caption(),
                  "  Source: PROBLEM  View/Edit: VIEW  Viewer: " + viewer + "  Visible: YES");
        EXPECT_EQ(w.c().txtProblemText.Visible(), inText);
        // The viewer is sent to the page in the text view too, not just while the browser is
        // showing.
        EXPECT_EQ(w.viewer.LastAddress(), "file://" + M() + "/two_bodies/Problems/circle/index.htm");
        // Parsed on top of the table: beats' names stay.
        ParameterTable& p = w.window->Params();
        // Three origins in one table: mass comes from circle, WG is left from ten_percent, and
        // Model ID was in both and now has the value of circle.
        EXPECT_EQ(p.par_ValueOf("mass"), "6");
        EXPECT_EQ(p.par_ValueOf("WG"), "110");
        EXPECT_EQ(p.par_ValueOf("Model ID"), "TWO BODIES IN SPACE");
        EXPECT_TRUE(w.c().cmdRun0.Enabled());
        EXPECT_TRUE(w.c().frmMain.Enabled());
    }
}

TEST_F(SelectionTest, ModelWhoseProblemsFolderIsEmptyOpensTheChooserThere) {
    w.AddModel("empty_problems", "Model ID = BEATS;");
    w.folder.MakeFolder("Models/empty_problems/Problems");
    Pick(M() + "/empty_problems");
    std::string openedAt;
    bool windowEnabled = true;
    // Pick's two actions are used up by the first chooser, which closes on accept. This third one
    // therefore runs in the second chooser, the one that asks for the problem.
    w.desktop.folderActions.push_back([&](FolderDialog& d) {
        openedAt = d.Dir1.Path();
        windowEnabled = w.c().frmMain.Enabled();
    });  // then cancelled
    w.c().cmdSelectModel0.Click();
    EXPECT_FALSE(windowEnabled);
    EXPECT_TRUE(w.c().frmMain.Enabled());

    EXPECT_EQ(w.desktop.folderDialogsShown, 2);
    EXPECT_EQ(openedAt, M() + "/empty_problems/Problems");
    EXPECT_TRUE(w.desktop.boxes.empty());
    EXPECT_EQ(w.c().lblCurrentModel0.Caption(), "Empty Problems");
    EXPECT_EQ(w.c().lblCurrentProblem0.Caption(), "");
    // Cancelling the second chooser empties the caption, but the stored path still names the
    // problem of beats. Code that reads the path cannot take the empty caption to mean that no
    // problem is stored.
    EXPECT_EQ(w.s().CurrentProblem.FullPath, M() + "/beats/Problems/ten_percent/index.htm");
}

TEST_F(SelectionTest, ProblemWhoseFolderWasDeletedOpensTheChooserAtTheNearestFolderLeft) {
    struct Case {
        const char* deleted;
        const char* openedAt;
    };
    // The order matters, as the folders deleted in the first case stay deleted in the second.
    // First ten_percent goes and Problems is the nearest folder left, although z_second is still
    // in it; then Problems goes and beats is left.
    for (const Case& c : {Case{"/beats/Problems/ten_percent", "/beats/Problems"},
                          Case{"/beats/Problems", "/beats"}}) {
        std::filesystem::remove_all(M() + c.deleted);
        std::string openedAt;
        w.desktop.folderActions.push_back([&](FolderDialog& d) { openedAt = d.Dir1.Path(); });  // then cancelled
        // The count runs on over both cases, so the check is on its increase.
        const int shown = w.desktop.folderDialogsShown;
        w.c().cmdSelectProblem0.Click();
        EXPECT_EQ(w.desktop.folderDialogsShown, shown + 1) << c.deleted;
        EXPECT_EQ(openedAt, M() + c.openedAt) << c.deleted;
        EXPECT_TRUE(w.desktop.boxes.empty()) << c.deleted;
        EXPECT_TRUE(w.c().frmMain.Enabled()) << c.deleted;
    }
}

TEST_F(SelectionTest, ModelWithoutProblemsFolderIsReportedAndTheProblemCaptionEmptied) {
    w.AddModel("lonely", "Model ID = BEATS; WG = 5;");
    Pick(M() + "/lonely");
    w.c().cmdSelectModel0.Click();

    // A missing Problems folder is an error with a message, whereas an existing but empty one
    // opens the chooser. The model was read before the error and stays, as the checks below show.
    EXPECT_EQ(w.desktop.Prompts(),
              std::vector<std::string>{"EXCEPTION 76\r\nPath not found: " + M() +
                                       "/lonely/Problems\r\nexception when selecting Location\r\n" + M() +
                                       "/lonely"});
    EXPECT_EQ(w.s().CurrentModel.FullPath, M() + "/lonely/index.htm");
    EXPECT_EQ(w.c().lblCurrentModel0.Caption(), "Lonely");
    EXPECT_EQ(w.c().lblCurrentProblem0.Caption(), "");
    EXPECT_EQ(w.window->Params().par_ValueOf("WG"), "5");
    EXPECT_TRUE(w.c().frmMain.Enabled());
}

TEST_F(SelectionTest, RechoosingTheCurrentModelKeepsItsProblem) {
    // No folder is set: the chooser opens at the current model, so accepting it at once chooses
    // that model again.
    w.desktop.folderActions.push_back([](FolderDialog& d) { d.cmdAccept.Click(); });
    w.c().cmdSelectModel0.Click();
    EXPECT_TRUE(w.desktop.boxes.empty());
    EXPECT_EQ(w.desktop.folderDialogsShown, 1);
    EXPECT_EQ(w.s().CurrentProblem.FullPath, M() + "/beats/Problems/ten_percent/index.htm");
    EXPECT_EQ(w.c().lblCurrentProblem0.Caption(), "Ten Percent");
    EXPECT_EQ(w.s().SourceState, "MODEL");
    // WG back from 110 to 100 shows that the model was really read again, although the current
    // problem was kept.
    EXPECT_EQ(w.window->Params().par_ValueOf("WG"), "100");
}

TEST_F(SelectionTest, ProblemOfAModelWithALongerNameIsNotTakenForOneOfThisModel) {
    w.AddModel("beats_2", "Model ID = BEATS;");
    w.AddProblem("beats_2", "other", "Model ID = BEATS;");
    // Makes a problem of beats_2 the current one, which is what the second choice needs.
    Pick(M() + "/beats_2");
    w.c().cmdSelectModel0.Click();
    EXPECT_EQ(w.s().CurrentProblem.FullPath, M() + "/beats_2/Problems/other/index.htm");
    EXPECT_EQ(w.c().lblCurrentProblem0.Caption(), "Other");

    // The path of beats is the beginning of the path of beats_2. If the current problem were
    // compared with the model's folder without a separator after it, the problem "other" would be
    // kept here.
    Pick(M() + "/beats");
    w.c().cmdSelectModel0.Click();
    EXPECT_TRUE(w.desktop.boxes.empty());
    EXPECT_EQ(w.s().CurrentProblem.FullPath, M() + "/beats/Problems/ten_percent/index.htm");
    EXPECT_EQ(w.c().lblCurrentProblem0.Caption(), "Ten Percent");
}

TEST_F(SelectionTest, ArticleThatCannotBeReadIsReportedAndTheWindowPutBack) {
    struct Case {
        bool modelButton;
        std::string article;
        std::string context;
    };
    // The returned path of the article is used both to delete the file and to build the expected
    // message.
    const std::string model = w.AddModel("fragile", "Model ID = BEATS;");
    w.folder.MakeFolder("Models/fragile/Problems");
    const std::string problem = w.AddProblem("beats", "fragile", "Model ID = BEATS;");
    for (const Case& c : {Case{true, model, "exception when selecting a Model\r\n" + model},
                          Case{false, problem, "in cmdSelectProblem"}}) {
        w.desktop.boxes.clear();
        const Seen before = See(w);
        const std::string text = w.c().txtProblemText.Text();
        // The article goes between its choice and its reading.
        w.desktop.onEveryYield = [path = c.article](long) { std::filesystem::remove(path); };
        Pick(std::filesystem::path(c.article).parent_path().string());
        (c.modelButton ? w.c().cmdSelectModel0 : w.c().cmdSelectProblem0).Click();
        // Ends the deleting before the checks, so that nothing more is removed while the window is
        // examined or the next case is set up.
        w.desktop.onEveryYield = nullptr;

        EXPECT_EQ(
            w.desktop.Prompts(),
            std::vector<std::string>{"EXCEPTION 53\r\nNo such file or directory\r\nerror opening file `" +
                                     c.article + "`\r\n" + c.context});
        Seen after = See(w);
        after.navigations = before.navigations;  // the viewer is sent back to the page it showed
        EXPECT_EQ(after, before) << c.article;
        // The snapshot holds the number of navigations and not the address, so the page that the
        // viewer was sent back to is checked here.
        EXPECT_EQ(w.viewer.LastAddress(), "file://" + w.s().CurrentProblem.FullPath);
        // Choosing a model empties the table before parsing, so 110 after a failed reading means
        // that the earlier values were put back.
        EXPECT_EQ(w.window->Params().par_ValueOf("WG"), "110");
        EXPECT_FALSE(w.c().mnuSaveFromText.Enabled());
    }
}

TEST_F(SelectionTest, MenuItemsRunTheButtonsEvenWhenTheyAreDisabled) {
    struct Case {
        // References, so that copying a Case in the loop still acts on the window's own controls.
        MenuItem& item;
        Button& button;
    };
    for (Case c : {Case{w.c().mnuSelectModel, w.c().cmdSelectModel0},
                   {w.c().mnuSelectProblem, w.c().cmdSelectProblem0}}) {
        const int shown = w.desktop.folderDialogsShown;
        // The menu item must open the chooser without relying on the button being enabled. No
        // action is queued, so the chooser is cancelled, but it still counts as shown.
        c.button.SetEnabled(false);
        c.item.Click();
        EXPECT_EQ(w.desktop.folderDialogsShown, shown + 1) << c.item.Caption();
    }
    EXPECT_EQ(w.c().mnuSelectModel.Caption(), "Select &Model");
    EXPECT_EQ(w.c().mnuSelectModel.Shortcut(), "Ctrl+M");
    EXPECT_EQ(w.c().mnuSelectProblem.Caption(), "Select &Problem");
    EXPECT_EQ(w.c().mnuSelectProblem.Shortcut(), "Ctrl+P");
    EXPECT_EQ(w.c().cmdSelectModel0.Caption(), "Model:");
    EXPECT_EQ(w.c().cmdSelectProblem0.Caption(), "Problem:");
}

}  // namespace
}  // namespace vantrel
