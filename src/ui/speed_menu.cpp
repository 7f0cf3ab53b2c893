/*
 * Brings a pace, whether picked in the menu, read from the settings or named by an article, to the
 * run and to the ticks of the menu. Both are set together in Show, so they agree. The user's own
 * choice is held apart from an article's pace, which goes to Show without replacing it, so a later
 * problem that names none falls back to that choice. Until Keep has supplied the settings, picks
 * are not stored and articles have no effect.
 */
#include "ui/speed_menu.h"

#include <cctype>

#include "params/parameter_table.h"
#include "platform/controls.h"
#include "platform/settings.h"

namespace vantrel {

SpeedMenu::SpeedMenu(SpeedControls controls, RunControl& run) : m_c(controls), m_run(run) {
    const std::pair<MenuItem*, RunControl::Pace> paces[] = {{&m_c.mnuSpeedFull, RunControl::Pace::Full},
                                                            {&m_c.mnuSpeedFast, RunControl::Pace::Fast},
                                                            {&m_c.mnuSpeedNormal, RunControl::Pace::Normal},
                                                            {&m_c.mnuSpeedSlow, RunControl::Pace::Slow}};
    // Each handler holds this object's address, so the menu must stay in place while its items can
    // be clicked.
    for (const auto& [item, pace] : paces) item->onClick = [this, pace = pace] { Choose(pace); };
}

namespace {
std::string Lower(std::string text) {
    // The cast to unsigned char matters: tolower has undefined behaviour for a negative char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // For "  fast " the first kept index is 2 and the last 5, so 4 characters remain. Tabs are not
    // trimmed.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The value a read would find, looked up as bookkeeping: the pace is no
// model's parameter, and its look-up is no model's read.
std::optional<std::string> LastValue(const ParameterTable& params, const std::string& name) {
    // Entries count from 1; searching backwards lets the last of several equal names win.
    for (int k = params.Count(); k >= 1; --k)
        if (params.Name(k) == name) return params.Value(k);
    return std::nullopt;
}
}  // namespace

std::optional<RunControl::Pace> SpeedMenu::PaceNamed(const std::string& text) {
    const std::string name = Lower(Trimmed(text));
    if (name == "full" || name == "full speed") return RunControl::Pace::Full;
    if (name == "fast") return RunControl::Pace::Fast;
    if (name == "normal") return RunControl::Pace::Normal;
    if (name == "slow") return RunControl::Pace::Slow;
    return std::nullopt;
}

const char* SpeedMenu::NameOf(RunControl::Pace pace) {
    switch (pace) {
        case RunControl::Pace::Fast:
            return "Fast";
        case RunControl::Pace::Normal:
            return "Normal";
        case RunControl::Pace::Slow:
            return "Slow";
        case RunControl::Pace::Full:
            break;
    }
    return "Full";
}

void SpeedMenu::Show(RunControl::Pace pace) {
    m_run.SetPace(pace);
    m_c.mnuSpeedFull.SetChecked(pace == RunControl::Pace::Full);
    m_c.mnuSpeedFast.SetChecked(pace == RunControl::Pace::Fast);
    m_c.mnuSpeedNormal.SetChecked(pace == RunControl::Pace::Normal);
    m_c.mnuSpeedSlow.SetChecked(pace == RunControl::Pace::Slow);
}

void SpeedMenu::Choose(RunControl::Pace pace) {
    m_chosen = pace;
    Show(pace);
    if (m_settings) m_settings->SetValue(kSettingsKey, NameOf(pace));
}

void SpeedMenu::Keep(Settings& settings) {
    m_settings = &settings;
    // A kept text this program does not know leaves the pace as it is.
    if (const auto kept = PaceNamed(settings.Value(kSettingsKey))) {
        m_chosen = *kept;
        Show(*kept);
    }
}

void SpeedMenu::ProblemShown(const ParameterTable& params, const std::string& problem) {
    if (!m_settings) return;
    const std::optional<std::string> named = LastValue(params, kPaceParameter);
    const std::optional<RunControl::Pace> pace = named ? PaceNamed(*named) : std::nullopt;
    // The flag makes the first showing count as new even if its name is empty, as m_problem is at
    // the start.
    const bool another = !m_seenArticle || problem != m_problem;
    m_seenArticle = true;
    if (another) {
        m_problem = problem;
        m_articlePace = pace;
        Show(pace ? *pace : m_chosen);
    } else if (pace && pace != m_articlePace) {
        // The same problem, its pace edited and applied.
        m_articlePace = pace;
        // The comparison is with the pace the article named before, not the one in force. If it
        // named Fast and the user picked Slow, showing it again with Fast keeps Slow; editing it
        // to Normal switches.
        Show(*pace);
    }
}

}  // namespace vantrel
