#pragma once

namespace vantrel {

struct AppState;
class Desktop;
class ParameterTable;
class RunButton;
class RunControl;
class RunRecord;
class SlideReplay;

// The Run button as the window wires it: every run it starts keeps its data
// in the record, and when the run has ended the slide offers its time nodes.
// Data refused for their size are told of once the run has ended, so that
// the run itself is not held up by a message.
class RunKeeper {
public:
    RunKeeper(RunButton& button, RunControl& run, RunRecord& record, SlideReplay& replay,
              const ParameterTable& params, const AppState& state, Desktop& desktop);

    void cmdRun_Click();

private:
    void RunEnded();

    RunButton& m_button;
    RunControl& m_run;
    RunRecord& m_record;
    SlideReplay& m_replay;
    const ParameterTable& m_params;
    const AppState& m_state;
    Desktop& m_desktop;
};

}  // namespace vantrel
