/*
 * Puts the main window's controls into the state they have before any article is chosen or model
 * run. Two small helpers give captioned controls and menu items their caption, visibility and
 * enabled state, and the long method applies them group by group, then adds the tool tips. The
 * Display button's tip comes from a separate function, so that its text at the start and after a
 * toggle has one source.
 */
#include "ui/main_controls.h"

namespace vantrel {

namespace {
// The defaults suit a control that is shown and usable from the start. The flags are positional,
// visible before enabled, so a control that is shown but disabled must pass both, as Apply and
// Step do.
void Init(Captioned& c, const char* caption, bool visible = true, bool enabled = true) {
    c.SetCaption(caption);
    c.SetVisible(visible);
    c.SetEnabled(enabled);
}
// Sets every item enabled and visible, so an item that should start otherwise needs its own call
// after this one. No parent is passed: the nesting of the menus is not decided here.
void InitMenu(MenuItem& m, const char* caption, const char* shortcut = "") {
    m.SetCaption(caption);
    m.SetShortcut(shortcut);
    m.SetEnabled(true);
    m.SetVisible(true);
}
}  // namespace

// Sets state outright and reads none, so a second call would put start captions such as "current
// model" back over live ones. The run status labels and the labels over the slide and the enlarged
// tabs are not touched here; a control added to the struct gets its start state only if it is
// given a line here.
void MainControls::InitDesignState() {
    Init(frmMain, "Vantrel");
    frmMain.SetGeometry(450, 1620, 13350, 8880);

    Init(fraMain, "");
    fraMain.SetGeometry(120, 0, 13095, 1815);
    Init(fraEditor0, "Editor ");
    Init(cmdSelectModel0, "Model:");
    Init(lblCurrentModel0, "current model");
    lblCurrentModel0.SetForeColor(0xFFFF00);
    lblCurrentModel0.SetBackColor(0x800000);
    Init(cmdToggleModelProblem, "Display");
    Init(cmdSelectProblem0, "Problem:");
    Init(lblCurrentProblem0, "current problem");
    lblCurrentProblem0.SetForeColor(0xFFFF00);
    lblCurrentProblem0.SetBackColor(0x404000);
    // The model's label and the Display button share the top 240 and so line up in one row; the
    // problem's label sits 360 lower, at 600.
    lblCurrentModel0.SetTop(240);
    lblCurrentProblem0.SetTop(600);
    cmdToggleModelProblem.SetTop(240);
    // Starts disabled because nothing has been edited yet; an edit of the article is what enables
    // it.
    Init(cmdApply0, "Apply Parameters", true, false);
    Init(cmdEditOrView, "Edit");
    Init(cmdSelectViewer, "In Browser");
    Init(cmdSaveSilently0, "Save From Text");
    Init(cmdSaveProblem0, "Save As");
    Init(cmdHideArticles, "Hide");
    Init(lblState, "state");
    lblState.SetForeColor(0xFFFF00);
    lblState.SetBackColor(0x000000);
    Init(chkAutoRedraw, "AutoRedraw (slow)");
    chkAutoRedraw.SetValue(1);

    Init(fraControl0, "");
    Init(fraSimulate0, "Run Model");
    Init(cmdSnapTab0, "Display Enlarged");
    Init(cmdDisplaySnapShot0, "Display Slide");
    Init(cmdCleanUp0, "Clean Graphs");
    Init(cmdSuspend, "Suspend");
    // Shown but disabled, since stepping has a meaning only while a model is paused.
    Init(cmdStep, "Step", true, false);
    Init(cmdRun0, "&Run");
    Init(cmdStop, "Stop");
    Init(cmdEnd0, "&End");

    txtProblemText.SetVisible(false);
    // Locked as well as hidden, so that showing the pane does not by itself make the text
    // editable.
    txtProblemText.SetLocked(true);
    // The single false is the visible flag. The frame stays enabled, so making it visible is
    // enough to use it.
    Init(fraValues, "Values", false);
    Init(fraSnapShot, "Snap Shot", false);
    SSTab1.SetVisible(false);

    InitMenu(mnuFile, "&File");
    InitMenu(mnuSelectModel, "Select &Model", "Ctrl+M");
    InitMenu(mnuSelectProblem, "Select &Problem", "Ctrl+P");
    InitMenu(mnuSaveFromText, "&Save From Text", "F2");
    InitMenu(mnuSaveAs, "Save From Text of Browser &As", "F3");
    InitMenu(mnuView, "&View");
    InitMenu(mnuText, "In &Text", "Ctrl+T");
    InitMenu(mnuBrowser, "In &Browser");
    InitMenu(mnuHideArticles, "Hide/Display Articles");
    InitMenu(mnuValues, "Value&s Beside the Article", "Alt+K");
    mnuValues.SetCheckable(true);
    InitMenu(mnuHideControlPanel, "&Hide/Display Control Panel");
    InitMenu(mnuHideDisplayEnlarged, "Hide/Display Enlarged");
    InitMenu(mnuHideDisplaySlide, "Hide/Display Slide");
    InitMenu(mnuCleanUp, "&Clean up Graphs");
    InitMenu(mnuWork, "&Work");
    InitMenu(mnuEditor, "as Article &Editor");
    InitMenu(mnuUser, "as &User");
    InitMenu(mnuApply, "Apply Parameters");
    InitMenu(mnuParametersInUse, "Parameters &in Use...", "Ctrl+U");
    InitMenu(mnuModels, "&Models");
    InitMenu(mnuRunReport, "Run Re&port...", "Ctrl+R");
    // Enabled here like every other item; LibraryVersion::UpdateEnabled later decides it by the
    // article in the text pane.
    InitMenu(mnuRestoreLibraryVersion, "Restore the Library's &Version");
    InitMenu(mnuRun, "&Run");
    InitMenu(mnuStep, "&Step");
    InitMenu(mnuSpeed, "Spee&d");
    InitMenu(mnuSpeedFull, "&Full Speed");
    InitMenu(mnuSpeedFast, "F&ast");
    InitMenu(mnuSpeedNormal, "&Normal");
    InitMenu(mnuSpeedSlow, "S&low");
    // The four speeds are made checkable one by one, and nothing here ties them into a group. Full
    // Speed alone is ticked as the starting choice, so code that changes the speed has to see that
    // the old tick goes when the new one comes.
    for (MenuItem* pace : {&mnuSpeedFull, &mnuSpeedFast, &mnuSpeedNormal, &mnuSpeedSlow}) pace->SetCheckable(true);
    mnuSpeedFull.SetChecked(true);
    InitMenu(mnuHelp, "&Help");
    InitMenu(mnuReadme, "Readme");
    InitMenu(mnuAddModelAProblems, "How To Add Model and Problems");
    InitMenu(mnuBriefInstruction, "Brief Instructions", "F1");
    InitMenu(mnuHowToEditProblem, "How to Edit Article", "F4");
    InitMenu(mnuAbout, "About Vantrel");
    InitMenu(mnuEnd, "&End");

    // A toggle's tip names both of its actions, whichever its caption offers.
    cmdSelectModel0.SetToolTip("Chooses another model from the library and shows its article.");
    cmdToggleModelProblem.SetToolTip(DisplayToggleToolTip(""));
    cmdSelectProblem0.SetToolTip("Chooses another problem from the library and shows its article.");
    cmdApply0.SetToolTip("Makes the model use the parameters as edited in the text.");
    cmdEditOrView.SetToolTip("Switches the article between editing it and only reading it.");
    cmdSelectViewer.SetToolTip("Switches the article between the web page and its plain text.");
    cmdSaveSilently0.SetToolTip("Writes the edited text back into the article's own file.");
    cmdSaveProblem0.SetToolTip("Saves the edited article in a file that you choose.");
    cmdHideArticles.SetToolTip("Hides the article, or shows it again.");
    chkAutoRedraw.SetToolTip("Keeps the graphs on the window when they are covered, but draws more slowly.");
    cmdSnapTab0.SetToolTip("Shows or hides the enlarged graphs, one tab for each quantity.");
    cmdDisplaySnapShot0.SetToolTip(
        "Shows or hides the slide: every graph at one chosen time step, with its values.");
    cmdCleanUp0.SetToolTip("Clears the graphs on the window, on the slide and on the enlarged tabs.");
    cmdSuspend.SetToolTip("Pauses the running model, or lets a paused one go on.");
    cmdStep.SetToolTip("Lets the paused model compute one more step.");
    cmdRun0.SetToolTip("Runs the model named in the problem, with the parameters in use.");
    cmdStop.SetToolTip("Ends the running model at its next step.");
    cmdEnd0.SetToolTip("Closes the program, asking first about any edits not saved.");
}

// The match is exact, so "PROBLEM", or a word in another case such as "Model", gives the tip for
// the model's article. Both results are string literals: the pointer stays valid and the caller
// must not free it.
const char* DisplayToggleToolTip(const std::string& sourceState) {
    return sourceState == "MODEL" ? "Shows the problem's article." : "Shows the model's article.";
}

}  // namespace vantrel
