#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vantrel {

class AppError;
class Button;
class Desktop;
class Label;
class MenuItem;

// What the run flags show: Suspend's caption and whether Step can be pressed.
struct RunControls {
    Button& cmdSuspend;
    Button& cmdStep;
    MenuItem& mnuStep;
    // The status line: the run's progress while it runs, how it ended after.
    Label& lblRunStatus;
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

    // The pace of a run, so that a class can follow it: Full Speed never
    // waits; the others spread the run's steps over about 5, 20 or 60
    // seconds, waiting only at the polls. What a model computes never
    // depends on it.
    enum class Pace { Full, Fast, Normal, Slow };
    void SetPace(Pace pace) { m_pace = pace; }
    Pace GetPace() const { return m_pace; }
    // Told by a model when it starts: how many polls its run will make (0:
    // unknown, and the run is not paced). Every run starts unknown.
    void SetTotalSteps(std::int64_t steps);
    // Seconds; the steady clock unless a test sets another.
    void SetClock(std::function<double()> clock) { m_clock = std::move(clock); }

    // The status line's account of a run: it begins (with the model's
    // name), its polls count its steps, a failure shown by the model is
    // noted, and it ends.
    void BeginRunStatus(const std::string& model);
    void NoteFailure(const AppError& e);
    void EndRunStatus();
    std::int64_t StepsPolled() const { return m_polls; }
    // What ended the last run, as its model caught it: the error's number
    // and description; 0 and the empty text when nothing failed.
    int FailureNumber() const { return m_failureNumber; }
    const std::string& Failure() const { return m_failure; }

private:
    void ShowProgress(bool always);
    double Now() const;

    // Waits at a poll until the pace's next step is due; true when Stop was
    // pressed meanwhile. Suspend ends the wait (the poll then waits for it).
    bool WaitForPace();

    RunControls m_c;
    Desktop& m_desktop;
    bool m_running = false;
    Pace m_pace = Pace::Full;
    double m_interval = 0;  // seconds between steps at the pace in force
    double m_due = 0;       // when the next step may start
    std::int64_t m_steps = 0;
    std::function<double()> m_clock;
    std::string m_model;
    std::string m_failure;
    int m_failureNumber = 0;
    std::int64_t m_polls = 0;
    double m_started = 0;
    double m_shown = -1;  // when the progress was last shown
};

}  // namespace vantrel
