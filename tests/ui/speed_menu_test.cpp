#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/settings.h"
#include "run/run_control.h"
#include "support/core_window.h"
#include "support/location_of.h"
#include "ui/article_pane.h"

namespace vantrel {
namespace {

// The user's settings, in memory: what a second start of the program finds.
struct MemorySettings : Settings {
    std::map<std::string, std::string> values;
    std::string Value(const std::string& key) const override {
        const auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
    void SetValue(const std::string& key, const std::string& value) override { values[key] = value; }
};

// One start of the program on a library of a model whose article names no
// pace, and one whose article names Normal, with a problem that adds nothing
// and one that names its own pace. The first model's first problem shows at
// start.
struct Start : test::CoreWindow {
    explicit Start(MemorySettings* settings) {
        AddModel("a_unpaced", "Model ID = UNPACED;");
        AddProblem("a_unpaced", "plain", "title = Plain;");
        AddProblem("a_unpaced", "unknown", "title = Unknown; pace = Warp;");
        AddModel("b_paced", "Model ID = PACED; pace = Normal;");
        AddProblem("b_paced", "slow", "title = Slow; pace = slow;");
        AddProblem("b_paced", "watched", "title = Watched;");
        Create();
        if (settings) window->SetSettings(*settings);
        window->Form_Load();
    }
    // As choosing them does: a model of its own first, then the problem.
    void Show(const std::string& where) {
        const std::string model = where.substr(0, where.find('/'));
        if (s().CurrentModel.FullPath != ModelsFolder() + "/" + model + "/index.htm") {
            s().CurrentModel = test::LocationOf(ModelsFolder() + "/" + model + "/index.htm");
            window->Article().CleanAndStartModel();
        }
        s().CurrentProblem = test::LocationOf(ModelsFolder() + "/" + model + "/Problems/" +
                                              where.substr(where.find('/') + 1) + "/index.htm");
        s().SourceState = "MODEL";
        window->Article().cmdToggleModelProblem_Click();
    }
    // The ticked item, as the menu shows it; the run control must agree.
    std::string Ticked() {
        const std::pair<MenuItem*, RunControl::Pace> items[] = {{&c().mnuSpeedFull, RunControl::Pace::Full},
                                                                {&c().mnuSpeedFast, RunControl::Pace::Fast},
                                                                {&c().mnuSpeedNormal, RunControl::Pace::Normal},
                                                                {&c().mnuSpeedSlow, RunControl::Pace::Slow}};
        std::string ticked;
        for (const auto& [item, pace] : items) {
            if (!item->Checked()) continue;
            ticked += ticked.empty() ? item->Caption() : " and " + item->Caption();
            EXPECT_EQ(window->Run().GetPace(), pace) << item->Caption();
        }
        return ticked;
    }
};

// Speed keeps the user's last choice from one start to the next; a problem
// that names its pace opens at it without changing that choice, and the
// user's choice holds again for a problem that names none.
TEST(SpeedMenu, KeepsTheUsersChoiceAcrossStartsAndOpensAProblemAtItsOwnPace) {
    MemorySettings settings;
    struct Step {
        const char* action;  // "start", "show <problem>", "choose <item>"
        std::string ticked;
        std::string kept;
    };
    const Step steps[] = {
        {"start", "&Full Speed", ""},
        {"choose S&low", "S&low", "Slow"},
        {"start", "S&low", "Slow"},
        {"show b_paced/watched", "&Normal", "Slow"},
        {"choose F&ast", "F&ast", "Fast"},
        // The same problem shown again: the user's choice holds.
        {"show b_paced/watched", "F&ast", "Fast"},
        {"show a_unpaced/plain", "F&ast", "Fast"},
        // A problem's pace replaces its model's, in any letter case.
        {"show b_paced/slow", "S&low", "Fast"},
        // A pace the program does not know is none.
        {"show a_unpaced/unknown", "F&ast", "Fast"},
        {"start", "F&ast", "Fast"},
    };
    std::unique_ptr<Start> start;
    for (const Step& step : steps) {
        const std::string action = step.action;
        SCOPED_TRACE(action);
        if (action == "start") {
            start = std::make_unique<Start>(&settings);
        } else if (action.rfind("show ", 0) == 0) {
            start->Show(action.substr(5));
        } else {
            const std::string caption = action.substr(7);
            for (MenuItem* item : {&start->c().mnuSpeedFull, &start->c().mnuSpeedFast, &start->c().mnuSpeedNormal,
                                   &start->c().mnuSpeedSlow})
                if (item->Caption() == caption) item->Click();
        }
        EXPECT_EQ(start->Ticked(), step.ticked);
        EXPECT_EQ(settings.Value("Speed"), step.kept);
    }
}

// A kept pace is read as an article's is; any other text leaves Full Speed.
TEST(SpeedMenu, AKeptPaceIsReadInAnyLetterCaseAndAnyOtherTextLeavesFullSpeed) {
    for (const char* kept : {"", "Warp", "normal ", "FAST"}) {
        SCOPED_TRACE(kept);
        MemorySettings settings;
        settings.values["Speed"] = kept;
        Start start(&settings);
        const std::string expected = std::string(kept) == "normal " ? "&Normal"
                                     : std::string(kept) == "FAST"  ? "F&ast"
                                                                    : "&Full Speed";
        EXPECT_EQ(start.Ticked(), expected);
    }
}

// A window that keeps no settings (a test's) is never slowed by an article.
TEST(SpeedMenu, AWindowThatKeepsNoSettingsStaysAtThePaceItIsGiven) {
    Start start(nullptr);
    start.Show("b_paced/watched");
    EXPECT_EQ(start.Ticked(), "&Full Speed");
    start.c().mnuSpeedSlow.Click();
    start.Show("b_paced/slow");
    start.Show("a_unpaced/plain");
    EXPECT_EQ(start.Ticked(), "S&low");
}

}  // namespace
}  // namespace vantrel
