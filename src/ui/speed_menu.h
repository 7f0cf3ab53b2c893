#pragma once

#include <optional>
#include <string>

#include "run/run_control.h"

namespace vantrel {

class MenuItem;
class ParameterTable;
class Settings;

// The four items of the Speed menu.
struct SpeedControls {
    MenuItem& mnuSpeedFull;
    MenuItem& mnuSpeedFast;
    MenuItem& mnuSpeedNormal;
    MenuItem& mnuSpeedSlow;
};

// The Speed menu: one of four paces, ticked. The user's choice is kept
// across starts; an article may name the pace its problems are meant to be
// watched at (the parameter "pace", a problem's replacing its model's),
// which holds while that problem is open, until the user chooses another.
// A window that keeps no settings (a test's) stays at the pace it is given:
// no article makes it wait.
class SpeedMenu {
public:
    SpeedMenu(SpeedControls controls, RunControl& run);

    static constexpr const char* kPaceParameter = "pace";
    static constexpr const char* kSettingsKey = "Speed";

    // The user picked an item: it is the pace now, and kept.
    void Choose(RunControl::Pace pace);
    // Where the user's choice is kept; the one kept there applies now.
    void Keep(Settings& settings);
    // A problem's article was shown, and `params` hold what it runs: a
    // problem whose values name a pace opens at it, one that names none at
    // the user's choice. Another showing of the same problem leaves the pace
    // as the user left it, unless its pace changed.
    void ProblemShown(const ParameterTable& params, const std::string& problem);

    // "Full", "Fast", "Normal" or "Slow" (also "Full Speed"), in any letter
    // case; nothing for any other text.
    static std::optional<RunControl::Pace> PaceNamed(const std::string& text);
    static const char* NameOf(RunControl::Pace pace);

private:
    void Show(RunControl::Pace pace);

    SpeedControls m_c;
    RunControl& m_run;
    Settings* m_settings = nullptr;
    RunControl::Pace m_chosen = RunControl::Pace::Full;  // the user's own choice
    bool m_seenArticle = false;
    std::string m_problem;                          // the problem last shown
    std::optional<RunControl::Pace> m_articlePace;  // the pace it named
};

}  // namespace vantrel
