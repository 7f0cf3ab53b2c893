/*
 * Wraps a press of the run button in bookkeeping: the replay is told first, the record is emptied
 * and takes the parameters, and only then does the click go on to the button. The end is handled
 * alike whether the click returns or throws an AppError, which still reaches the caller.
 */
#include "run/run_keeper.h"

#include "app/app_state.h"
#include "platform/app_error.h"
#include "platform/desktop.h"
#include "run/run_button.h"
#include "run/run_control.h"
#include "run/run_record.h"
#include "run/slide_replay.h"

namespace vantrel {

RunKeeper::RunKeeper(RunButton& button, RunControl& run, RunRecord& record, SlideReplay& replay,
                     const ParameterTable& params, const AppState& state, Desktop& desktop)
    : m_button(button),
      m_run(run),
      m_record(record),
      m_replay(replay),
      m_params(params),
      m_state(state),
      m_desktop(desktop) {}

void RunKeeper::cmdRun_Click() {
    // Pressed during a run, the button does nothing; the running run keeps
    // its data.
    if (m_run.Running()) {
        m_button.cmdRun_Click();
        return;
    }
    m_replay.RunStarts();
    m_record.BeginRun(m_params, m_state.CurrentProblem.FolderName);
    try {
        m_button.cmdRun_Click();
    } catch (const AppError&) {
        RunEnded();
        throw;
    }
    RunEnded();
}

void RunKeeper::RunEnded() {
    // The refusal outlives EndRun, since the record clears it only in its next BeginRun.
    m_record.EndRun();
    m_replay.RunEnded();
    if (m_record.Refused()) m_desktop.MsgBox(m_record.RefusalMessage());
}

}  // namespace vantrel
