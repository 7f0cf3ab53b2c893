#include "run/run_control.h"

#include "platform/controls.h"
#include <algorithm>
#include <chrono>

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
    m_desktop.DoEvents();
    if (StopFlagSet) return true;
    if (!SuspendFlagSet && WaitForPace()) return true;
    if (!SuspendFlagSet) return false;
    for (;;) {
        m_desktop.WaitForEvents();
        if (StopFlagSet) {
            // A Resume in the same yield has already ended the suspension.
            if (SuspendFlagSet) cmd_Suspend_Click();
            return true;
        }
        if (!SuspendFlagSet) return false;
        if (DoStep) {
            DoStep = false;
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
