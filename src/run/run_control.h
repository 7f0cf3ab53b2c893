#pragma once

namespace vantrel {

class Button;
class Desktop;
class MenuItem;

// What the run flags show: Suspend's caption and whether Step can be pressed.
struct RunControls {
    Button& cmdSuspend;
    Button& cmdStep;
    MenuItem& mnuStep;
};

// The run flags and the poll through which a running model yields, waits
// while suspended, lets one step pass on Step and learns that Stop was
// pressed. The buttons only set flags; the model reads them at its next poll.
class RunControl {
public:
    RunControl(RunControls controls, Desktop& desktop);

    bool StopFlagSet = false;
    bool SuspendFlagSet = false;
    bool DoStep = false;

    // True: the model must leave its run at once.
    bool Exit_Suspend_Step_Stop();
    void cmd_Suspend_Click();
    void cmdStep_Click() { DoStep = true; }
    void cmdStop_Click() { StopFlagSet = true; }

    // One run at a time: true while a model runs (also inside its yields).
    bool Running() const { return m_running; }
    void SetRunning(bool running) { m_running = running; }

private:
    RunControls m_c;
    Desktop& m_desktop;
    bool m_running = false;
};

}  // namespace vantrel
