#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "run/held_desktop.h"

namespace vantrel {

class AppError;
class Button;
class Desktop;
class Label;
class MenuItem;
class ParameterTable;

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

    // The desktop a model yields through: the time its yields and boxes take
    // is held time, left out of the pace and the elapsed time.
    Desktop& ModelDesktop() { return m_modelDesktop; }

    // For the model's desktop: a yield that took longer than this ran a
    // command that held the run (a question, a display); a shorter one
    // repainted and is part of running.
    static constexpr double kLongYield = 0.25;
    // A clock cheap enough to read around every yield of a model (seconds;
    // the test clock when one is set).
    double HoldClock() const;
    // Seconds the run was held outside its polls.
    void NoteHeld(double seconds);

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
    // unknown, and the run is not paced). Every run starts unknown. A total
    // worked out from the parameters may lie beyond any counter: it is kept
    // as a double, and an infinity stands for one beyond the double range.
    void SetTotalSteps(double steps);
    // The total as the status line writes it after "of": digits while a
    // double holds every whole number up to it (2^53), then 15 significant
    // digits ("1E+20"), beyond the double range "more than" the largest.
    static std::string TotalStepsText(double steps);
    // Seconds; the steady clock unless a test sets another.
    void SetClock(std::function<double()> clock) { m_clock = std::move(clock); }

    // The status line's account of a run: it begins (with the model's
    // name), its polls count its steps, a failure shown by the model is
    // noted, and it ends. With the table the run reads, a failed read is
    // told in plain words with the parameter's name and the text read.
    void BeginRunStatus(const std::string& model, const ParameterTable* params = nullptr);
    // Each note shows the run's end on the status line at once, so that the
    // box the model shows next has no stale step behind it.
    void NoteFailure(const AppError& e);
    // A value the model refused itself, in plain words ("n = 5 is below 10.").
    void NoteRefusedValue(const std::string& words);
    // The model ended its run itself, for a reason in plain words ("the
    // body reached the centre, where the force has no direction."): no
    // failure of the run's report, but the status line says why.
    void NoteEnding(const std::string& words);
    void EndRunStatus();
    // Before a box shown during a run: the status line tells the step the run
    // is at, or how it ended, whatever its last refresh showed.
    void ShowBeforeBox();

    // The model's own time at the step that its next poll lets through, and
    // its units ("s"). A model without a time never tells it, and the status
    // line counts its steps alone. Told only for the line: nothing of the run
    // depends on it.
    void SetModelTime(double t, const std::string& units);
    // "t = 3 s" at the last step let through; empty when the model told none.
    std::string ModelTimeText() const;
    // The plain words for the box of the failure, the refusal or the ending
    // just noted: what happened, at which step and model time, and what to
    // try (`advice`, in the model's words; a failed read of a parameter
    // has advice of its own when the model gives none).
    std::string FailureWords(const std::string& advice) const;
    std::int64_t StepsPolled() const { return m_polls; }
    // What ended the last run, as its model caught it: the error's number
    // and description; 0 and the empty text when nothing failed.
    int FailureNumber() const { return m_failureNumber; }
    const std::string& Failure() const { return m_failure; }

private:
    void ShowProgress(bool always);
    // The status line's texts: while the run goes, and how it ended. Every
    // text the line shows goes through SetStatus.
    std::string ProgressText() const;
    std::string EndText(double elapsed) const;
    // "at step 72 of 200 (t = 36000 s)", or "before its first step".
    std::string WhereText() const;
    void SetStatus(const std::string& text);
    // A poll lets one more step through.
    void StepLetThrough();
    double Now() const;

    // Waits at a poll until the pace's next step is due; true when Stop was
    // pressed meanwhile. Suspend ends the wait (the poll then waits for it).
    bool WaitForPace();
    // Seconds the run has been running: without its holds (suspended, or
    // yielding at a poll to a command that may ask a question).
    double Elapsed() const;
    // A hold begins and ends; the pace stands still while it lasts. One
    // shorter than `minimum` seconds was no hold (a yield that repainted).
    void HoldBegins();
    void HoldEnds(double minimum = 0);


    RunControls m_c;
    Desktop& m_desktop;
    HeldDesktop m_modelDesktop;
    bool m_running = false;
    Pace m_pace = Pace::Full;
    double m_interval = 0;  // seconds between steps at the pace in force
    double m_due = 0;       // when the next step may start
    double m_steps = 0;
    std::function<double()> m_clock;
    std::string m_model;
    std::string m_failure;
    int m_failureNumber = 0;
    const ParameterTable* m_params = nullptr;
    std::string m_failureWords;    // the failure in plain words, when known
    bool m_wordsNameValue = false;  // they name a parameter and its value
    std::int64_t m_polls = 0;
    double m_started = 0;
    double m_held = 0;        // seconds held so far in this run
    double m_holdStart = -1;  // when the hold under way began, -1: none
    int m_holdDepth = 0;      // holds begun and not ended (a box in a yield)
    double m_shown = -1;  // when the progress was last shown
    std::string m_endingWords;  // why the model ended its run itself
    bool m_ended = false;       // a failure, refusal or ending was noted
    // The model's time at the last step let through, and at the next.
    bool m_hasTime = false, m_hasNextTime = false;
    double m_time = 0, m_nextTime = 0;
    std::string m_timeUnits, m_nextTimeUnits;
};

}  // namespace vantrel
