#include "run/run_control.h"

#include <charconv>
#include <iterator>

#include <time.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/numbers.h"
#include "params/read_failure.h"
#include "platform/app_error.h"
#include "platform/controls.h"
#include "platform/desktop.h"

namespace vantrel {

RunControl::RunControl(RunControls controls, Desktop& desktop)
    : m_c(controls), m_desktop(desktop), m_modelDesktop(desktop, *this) {}

namespace {
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double RunSeconds(RunControl::Pace pace) {
    switch (pace) {
        case RunControl::Pace::Fast:
            return 5;
        case RunControl::Pace::Normal:
            return 20;
        case RunControl::Pace::Slow:
            return 60;
        case RunControl::Pace::Full:
            break;
    }
    return 0;
}
}  // namespace

void RunControl::SetTotalSteps(double steps) {
    m_steps = steps > 0 ? steps : 0;
    m_due = 0;
}

namespace {
// Every whole number up to here is a double of its own.
constexpr double kWholeDoubles = 9007199254740992.0;

// A number too large for fixed digits (or beyond the double range) as the
// program writes floats.
std::string LargeNumber(double value) {
    if (std::isfinite(value)) return GeneralNumber(value);
    return "more than " + GeneralNumber(std::numeric_limits<double>::max());
}
}  // namespace

std::string RunControl::TotalStepsText(double steps) {
    if (!(steps > 0)) return "0";
    if (steps <= kWholeDoubles) return std::to_string(static_cast<std::int64_t>(std::ceil(steps)));
    return LargeNumber(steps);
}

double RunControl::Now() const {
    return m_clock ? m_clock() : SteadySeconds();
}

double RunControl::HoldClock() const {
    if (m_clock) return m_clock();
#ifdef CLOCK_MONOTONIC_COARSE
    // A few milliseconds fine, which a hold of a quarter second needs, at a
    // fraction of the cost of the steady clock.
    timespec t{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &t) == 0)
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
#endif
    return SteadySeconds();
}

void RunControl::NoteHeld(double seconds) {
    if (seconds <= 0) return;
    m_held += seconds;
    // The pace stands still while the run is held.
    if (m_due != 0) m_due += seconds;
}

namespace {
std::string Seconds(double s) {
    if (!(s > 0)) s = 0;
    // Tenths while they fit the text; a clock that says more is written as
    // the program writes any large float.
    if (s >= 1e15) return LargeNumber(s) + " s";
    // With a point whatever the user's locale, as every number the program
    // writes.
    char text[32];
    const auto end = std::to_chars(std::begin(text), std::end(text), s, std::chars_format::fixed, 1).ptr;
    return std::string(text, end) + " s";
}
}  // namespace

void RunControl::BeginRunStatus(const std::string& model, const ParameterTable* params) {
    m_model = model;
    m_params = params;
    m_failure.clear();
    m_failureNumber = 0;
    m_failureWords.clear();
    m_wordsNameValue = false;
    m_endingWords.clear();
    m_ended = false;
    m_hasTime = m_hasNextTime = false;
    m_polls = 0;
    m_started = Now();
    m_held = 0;
    m_holdStart = -1;
    m_holdDepth = 0;  // a hold that an earlier run left by an error is over
    m_shown = -1;
    ShowProgress(true);
}

void RunControl::SetModelTime(double t, const std::string& units) {
    m_hasNextTime = true;
    m_nextTime = t;
    m_nextTimeUnits = units;
}

void RunControl::StepLetThrough() {
    ++m_polls;
    m_hasTime = m_hasNextTime;
    m_time = m_nextTime;
    m_timeUnits = m_nextTimeUnits;
}

std::string RunControl::ModelTimeText() const {
    // A time beyond the double range says nothing to a reader.
    if (!m_hasTime || !std::isfinite(m_time)) return {};
    std::string text = "t = " + GeneralNumber(m_time);
    if (!m_timeUnits.empty()) text += " " + m_timeUnits;
    return text;
}

double RunControl::Elapsed() const {
    const double now = Now();
    return now - m_started - m_held - (m_holdStart >= 0 ? HoldClock() - m_holdStart : 0.0);
}

void RunControl::HoldBegins() {
    if (m_holdDepth++ == 0) m_holdStart = HoldClock();
}

void RunControl::HoldEnds(double minimum) {
    if (m_holdDepth == 0 || --m_holdDepth > 0) return;
    const double held = HoldClock() - m_holdStart;
    m_holdStart = -1;
    if (held >= minimum) NoteHeld(held);
}

void RunControl::NoteFailure(const AppError& e) {
    m_failure = e.Description();
    m_failureNumber = e.Number();
    m_failureWords = m_params ? ReadFailureWords(e, *m_params) : std::string();
    m_wordsNameValue = !m_failureWords.empty();
    if (m_failureWords.empty()) m_failureWords = ComputationFailureWords(e);
    m_ended = true;
    ShowBeforeBox();
}

void RunControl::NoteRefusedValue(const std::string& words) {
    m_failure = words;
    m_failureWords = words;
    m_wordsNameValue = true;
    m_ended = true;
    ShowBeforeBox();
}

void RunControl::NoteEnding(const std::string& words) {
    m_endingWords = words;
    m_ended = true;
    ShowBeforeBox();
}

void RunControl::ShowBeforeBox() {
    if (!m_running) return;
    if (m_ended) return SetStatus(EndText(Elapsed()));
    ShowProgress(true);
}

void RunControl::SetStatus(const std::string& text) {
    m_c.lblRunStatus.SetCaption(text);
}

std::string RunControl::ProgressText() const {
    // The model's own time leads: that is what a watcher reads. The clock's
    // seconds come only with the end of the run.
    std::string text = m_model + ": ";
    const std::string time = ModelTimeText();
    if (!time.empty()) text += time + ", ";
    text += "step " + std::to_string(m_polls);
    if (m_steps > 0) text += " of " + TotalStepsText(m_steps);
    if (SuspendFlagSet) text += ", Suspended";
    return text;
}

void RunControl::ShowProgress(bool always) {
    // Asked at every step: the coarse clock tells a tenth of a second well.
    const double now = HoldClock();
    // A few times a second is enough to follow, and costs a run nothing.
    if (!always && m_shown >= 0 && now - m_shown < 0.1) return;
    m_shown = now;
    SetStatus(ProgressText());
}

std::string RunControl::WhereText() const {
    if (m_polls == 0) return "before its first step";
    std::string text = "at step " + std::to_string(m_polls);
    if (m_steps > 0) text += " of " + TotalStepsText(m_steps);
    const std::string time = ModelTimeText();
    if (!time.empty()) text += " (" + time + ")";
    return text;
}

std::string RunControl::EndText(double elapsed) const {
    const std::string of = m_steps > 0 ? " of " + TotalStepsText(m_steps) : std::string();
    const std::string time = ModelTimeText();
    const std::string at = time.empty() ? std::string() : " (" + time + ")";
    if (!m_failureWords.empty() && m_wordsNameValue && m_polls == 0) {
        // A value refused before the run began: the words say it all.
        return m_failureWords;
    }
    if (!m_failure.empty() || !m_endingWords.empty()) {
        // The description's first line names the failure.
        std::string what = m_endingWords;
        if (what.empty())
            what = m_failureWords.empty() ? m_failure.substr(0, m_failure.find('\r')) : m_failureWords;
        return m_polls == 0 ? "Ended before its first step: " + what
                            : "Ended at step " + std::to_string(m_polls) + at + ": " + what;
    }
    if (StopFlagSet)
        return "Stopped at step " + std::to_string(m_polls) + of + (time.empty() ? "" : ", " + time);
    return "Finished: " + std::to_string(m_polls) + (m_polls == 1 ? " step in " : " steps in ") +
           Seconds(elapsed);
}

void RunControl::EndRunStatus() {
    SetStatus(EndText(Elapsed()));
}

std::string RunControl::FailureWords(const std::string& advice) const {
    std::string what = m_endingWords;
    if (what.empty())
        what = m_failureWords.empty() ? m_failure.substr(0, m_failure.find('\r')) : m_failureWords;
    if (!what.empty() && what.back() != '.') what += '.';
    std::string text = "The run stopped " + WhereText() + ": " + what;
    std::string tryThis = advice;
    if (tryThis.empty() && m_wordsNameValue)
        tryThis = "Correct the value in the problem's parameter block, press Apply Parameters and run again.";
    if (!tryThis.empty()) text += std::string("\r\n\r\n") + "What to try: " + tryThis;
    return text;
}

bool RunControl::WaitForPace() {
    if (m_pace == Pace::Full || m_steps <= 0) return false;
    const double now = Now();
    const double interval = RunSeconds(m_pace) / m_steps;
    // A poll that comes late (a slow step, a model's own yield that showed
    // a question) lets its step go now and counts the next from now: the
    // pace never spends the time it lost by running steps back to back.
    if (m_due == 0 || interval != m_interval || m_due > now + interval || m_due < now) m_due = now;
    m_interval = interval;
    for (;;) {
        const double left = m_due - Now();
        if (left <= 0) break;
        // Never more than a twentieth of a second, so that Suspend, Step,
        // Stop and End are seen at once.
        const int ms = static_cast<int>(std::min(left * 1000, 50.0)) + 1;
        const double before = Now();
        m_desktop.WaitForEventsFor(ms);
        // The wait never sleeps longer than it was told: what it took beyond
        // went to a command that held the run, when it was long.
        const double beyond = Now() - before - ms / 1000.0;
        if (beyond >= kLongYield) {
            m_held += beyond;
            m_due += beyond;
        }
        if (StopFlagSet) return true;
        if (SuspendFlagSet || m_pace == Pace::Full) break;
    }
    m_due += m_interval;
    return false;
}

bool RunControl::Exit_Suspend_Step_Stop() {
    ShowProgress(false);
    // The commands that run in this yield hold the run (a question waits
    // for its answer); their time is not the run's.
    HoldBegins();
    m_desktop.DoEvents();
    HoldEnds(kLongYield);
    if (StopFlagSet) return true;
    if (!SuspendFlagSet && WaitForPace()) return true;
    // The status line counts the steps that were let through.
    if (!SuspendFlagSet) return StepLetThrough(), false;
    HoldBegins();
    ShowProgress(true);
    for (;;) {
        m_desktop.WaitForEvents();
        if (StopFlagSet) {
            // A Resume in the same yield has already ended the suspension.
            if (SuspendFlagSet) cmd_Suspend_Click();
            HoldEnds();
            return true;
        }
        if (!SuspendFlagSet) {
            HoldEnds();
            // Resumed: this step goes now, the next one a whole interval on.
            if (m_due != 0) m_due = Now() + m_interval;
            return StepLetThrough(), false;
        }
        if (DoStep) {
            DoStep = false;
            HoldEnds();
            StepLetThrough();
            ShowProgress(true);
            return false;
        }
    }
}

void RunControl::cmd_Suspend_Click() {
    if (SuspendFlagSet) {
        SuspendFlagSet = false;
        m_c.cmdSuspend.SetCaption("Suspend");
        m_c.cmdStep.SetEnabled(false);
        m_c.mnuStep.SetEnabled(false);
    } else {
        SuspendFlagSet = true;
        m_c.cmdStep.SetEnabled(true);
        m_c.mnuStep.SetEnabled(true);
        m_c.cmdSuspend.SetCaption("Resume");
    }
}

}  // namespace vantrel
