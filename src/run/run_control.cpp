#include "run/run_control.h"

#include "platform/controls.h"
#include "platform/desktop.h"

namespace vantrel {

RunControl::RunControl(RunControls controls, Desktop& desktop) : m_c(controls), m_desktop(desktop) {}

bool RunControl::Exit_Suspend_Step_Stop() {
    m_desktop.DoEvents();
    if (StopFlagSet) return true;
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
