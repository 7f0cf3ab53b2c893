#include "run/run_control.h"

#include "platform/controls.h"
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/app_error.h"
#include "platform/controls.h"
#include "platform/desktop.h"

namespace vantrel {

RunControl::RunControl(RunControls controls, Desktop& desktop) : m_c(controls), m_desktop(desktop) {}

namespace {
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double RunSeconds(RunControl::Pace pace) {
    switch (pace) {
    case RunControl::Pace::Fast: return 5;
    case RunControl::Pace::Normal: return 20;
    case RunControl::Pace::Slow: return 60;
    case RunControl::Pace::Full: break;
    }
    return 0;
}
}  // namespace

void RunControl::SetTotalSteps(std::int64_t steps) {
    m_steps = steps > 0 ? steps : 0;
    m_due = 0;
}

double RunControl::Now() const { return m_clock ? m_clock() : SteadySeconds(); }

namespace {
std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s < 0 ? 0.0 : s);
    return text;
}
}  // namespace

void RunControl::BeginRunStatus(const std::string& model) {
    m_model = model;
    m_failure.clear();
    m_failureNumber = 0;
    m_polls = 0;
    m_started = Now();
    m_shown = -1;
    ShowProgress(true);
}

void RunControl::NoteFailure(const AppError& e) {
    m_failure = e.Description();
    m_failureNumber = e.Number();
}

void RunControl::ShowProgress(bool always) {
    const double now = Now();
    // A few times a second is enough to follow, and costs a run nothing.
    if (!always && m_shown >= 0 && now - m_shown < 0.1) return;
    m_shown = now;
    std::string text = m_model + ": step " + std::to_string(m_polls);
    if (m_steps > 0) text += " of " + std::to_string(m_steps);
    text += ", " + Seconds(now - m_started);
    if (SuspendFlagSet) text += ", Suspended";
    m_c.lblRunStatus.SetCaption(text);
}

void RunControl::EndRunStatus() {
    const double elapsed = Now() - m_started;
    std::string text;
    const std::string of = m_steps > 0 ? " of " + std::to_string(m_steps) : std::string();
    if (!m_failure.empty()) {
        // The description's first line names the failure.
        const std::string what = m_failure.substr(0, m_failure.find('\r'));
        text = m_polls == 0 ? "Ended before its first step: " + what
                            : "Ended at step " + std::to_string(m_polls) + ": " + what;
    } else if (StopFlagSet) {
        text = "Stopped at step " + std::to_string(m_polls) + of;
    } else {
        text = "Finished: " + std::to_string(m_polls) + (m_polls == 1 ? " step in " : " steps in ") + Seconds(elapsed);
    }
    m_c.lblRunStatus.SetCaption(text);
}

bool RunControl::WaitForPace() {
    if (m_pace == Pace::Full || m_steps <= 0) return false;
    const double now = m_clock ? m_clock() : SteadySeconds();
    const double interval = RunSeconds(m_pace) / static_cast<double>(m_steps);
    if (m_due == 0 || interval != m_interval || m_due > now + interval) m_due = now;
    m_interval = interval;
    for (;;) {
        const double left = m_due - (m_clock ? m_clock() : SteadySeconds());
        if (left <= 0) break;
        // Never more than a twentieth of a second, so that Suspend, Step,
        // Stop and End are seen at once.
        m_desktop.WaitForEventsFor(static_cast<int>(std::min(left * 1000, 50.0)) + 1);
        if (StopFlagSet) return true;
        if (SuspendFlagSet || m_pace == Pace::Full) break;
    }
    m_due += m_interval;
    return false;
}

bool RunControl::Exit_Suspend_Step_Stop() {
    ShowProgress(false);
    m_desktop.DoEvents();
    if (StopFlagSet) return true;
    if (!SuspendFlagSet && WaitForPace()) return true;
    // The status line counts the steps that were let through.
    if (!SuspendFlagSet) return ++m_polls, false;
    ShowProgress(true);
    for (;;) {
        m_desktop.WaitForEvents();
        if (StopFlagSet) {
            // A Resume in the same yield has already ended the suspension.
            if (SuspendFlagSet) cmd_Suspend_Click();
            return true;
        }
        if (!SuspendFlagSet) return ++m_polls, false;
        if (DoStep) {
            DoStep = false;
            ++m_polls;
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
