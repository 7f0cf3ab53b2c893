#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/surface.h"
#include "platform/viewer.h"

namespace vantrel {

// What the toolkit supplies to the main window: the services and the
// controls that are more than plain state (surfaces, the viewer).
struct PlatformParts {
    Desktop& desktop;
    Surface& frmMainSurface;  // the main area's own drawing surface
    Viewer& txtProblem;
    Surface& picSnapShot;
    Surface& picEnlarged0;
};

// Every control of the main window, named as the program names them.
// Element 0 of a control array carries the (0) of its name as the suffix 0.
struct MainControls {
    Form frmMain;  // outer geometry of the window, caption, enabled

    Frame fraMain;
    Frame fraEditor0;
    Button cmdSelectModel0;
    Label lblCurrentModel0;
    Button cmdToggleModelProblem;
    Button cmdSelectProblem0;
    Label lblCurrentProblem0;
    Button cmdApply0;
    Button cmdEditOrView;
    Button cmdSelectViewer;
    Button cmdSaveSilently0;
    Button cmdSaveProblem0;
    Button cmdHideArticles;
    Label lblState;
    // Below the control panel: a run's progress, and how the last run ended.
    Label lblRunStatus;
    // Beside it: the model and problem of the run the status line tells of.
    Label lblRunOf;
    // And how many runs the graphs hold, drawn over each other.
    Label lblPictureRuns;
    CheckBox chkAutoRedraw;

    Frame fraControl0;
    Frame fraSimulate0;
    Button cmdSnapTab0;
    Button cmdDisplaySnapShot0;
    Button cmdCleanUp0;
    Button cmdSuspend;
    Button cmdStep;
    Button cmdRun0;
    Button cmdStop;
    Button cmdEnd0;

    TextPane txtProblemText;
    // Beside the article: its values, one row each (View, Values Beside the Article).
    Frame fraValues;
    Frame fraSnapShot;
    TabStrip SSTab1;
    // Over the slide and the enlarged tabs, for a model that draws neither.
    Label lblNoSlide, lblNoEnlarged;
    CommonDialog CommonDialog1;

    MenuItem mnuFile, mnuSelectModel, mnuSelectProblem, mnuSaveFromText, mnuSaveAs;
    MenuItem mnuView, mnuText, mnuBrowser, mnuHideArticles, mnuHideControlPanel,
        mnuHideDisplayEnlarged, mnuHideDisplaySlide, mnuCleanUp;
    MenuItem mnuValues;
    MenuItem mnuWork, mnuEditor, mnuUser, mnuApply, mnuParametersInUse;
    // Work's list of the library's models by title.
    MenuItem mnuModels;
    MenuItem mnuRunReport, mnuRestoreLibraryVersion;
    MenuItem mnuSpeed, mnuSpeedFull, mnuSpeedFast, mnuSpeedNormal, mnuSpeedSlow;
    MenuItem mnuRun, mnuStep;
    MenuItem mnuHelp, mnuReadme, mnuAddModelAProblems, mnuBriefInstruction, mnuHowToEditProblem, mnuAbout;
    MenuItem mnuEnd;

    // Sets every caption, tool tip and initial state as the window is designed.
    void InitDesignState();
};

// The Display button's tool tip: which article a click shows, by the source
// word the toggle reads ("MODEL" shows the problem next, any other the model).
const char* DisplayToggleToolTip(const std::string& sourceState);

}  // namespace vantrel
