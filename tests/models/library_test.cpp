// The shipped library: every article parses into the parameters its model
// reads, and every problem runs to its last step without a message (except
// the one that is meant to overflow), drawing inside the window and, but for
// what the user hides the control panel to see, above the panel.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "library/paths.h"
#include "support/location_of.h"
#include "models/builtin_models.h"
#include "models/conductivity.h"
#include "models/model_parameters.h"
#include "models/model_registry.h"
#include "params/parameter_table.h"
#include "ui/run_button.h"
#include "support/core_window.h"
#include "ui/article_pane.h"

namespace vantrel {
namespace {
namespace fs = std::filesystem;

enum class Read { D, L, I, S };
using Reads = std::vector<std::pair<std::string, Read>>;

// The expected reads are written out by hand, so they can disagree with what the models declare.
// The keys are the "Model ID" texts and the names are matched letter by letter, so a spelling
// changed only here makes the lookups fail. The order within a list counts too, because the lists
// are compared as vectors.
const std::map<std::string, Reads>& ModelReads() {
    static const std::map<std::string, Reads> reads = {
        {"BEATS",
         {{"fist_graph_position", Read::L}, {"graph_width", Read::L}, {"graph_hight", Read::L},
          {"y_min", Read::D}, {"y_max", Read::D}, {"graph_distance", Read::L}, {"graph_color", Read::L},
          {"horizontal_nodes", Read::L}, {"WG", Read::D}, {"WB", Read::D}, {"beats_number", Read::L}}},
        {"ONE DIMENTIONAL CONDUCTIVITY",
         {{"x_max", Read::L}, {"t_max", Read::L}, {"length", Read::D}, {"time_length", Read::D},
          {"conductivity", Read::D}, {"beginning_conductivity", Read::D}, {"end_conductivity", Read::D},
          {"potential", Read::D}, {"distributed_charge", Read::D}, {"first_charge", Read::D},
          {"G_min", Read::D}, {"G_max", Read::D}, {"G_color", Read::L}, {"G_title", Read::S},
          {"J_min", Read::D}, {"J_max", Read::D}, {"J_color", Read::L}, {"view_at_number", Read::I},
          {"J_title", Read::S}, {"Q_min", Read::D}, {"Q_max", Read::D}, {"Q_color", Read::L},
          {"Q_title", Read::S}, {"E_min", Read::D}, {"E_max", Read::D}, {"E_color", Read::L},
          {"E_title", Read::S}, {"P_min", Read::D}, {"P_max", Read::D}, {"Potential_color", Read::L},
          {"Potential_title", Read::S}}},
        {"TWO BODIES IN SPACE",
         {{"G", Read::D}, {"Earth_Sun_Distance", Read::D}, {"MSun", Read::D}, {"MEarth", Read::D},
          {"tau", Read::D}, {"m", Read::D}, {"x", Read::D}, {"y", Read::D}, {"z", Read::D}, {"Vx", Read::D},
          {"Vy", Read::D}, {"Vz", Read::D}, {"t_max", Read::D}, {"x_center", Read::L}, {"y_center", Read::L},
          {"scale_r", Read::D}, {"sun_color", Read::L}}},
    };
    return reads;
}

using test::LocationOf;

struct Problem {
    std::string model, problem;
};

// This lists the library folder itself, not the copy a window works on. Each entry under Models
// must hold a Problems folder, because directory_iterator throws on a path that does not exist.
std::vector<Problem> ShippedProblems() {
    std::vector<Problem> out;
    const fs::path models = fs::path(VANTREL_LIBRARY_DIR) / "Models";
    for (const auto& m : fs::directory_iterator(models))
        for (const auto& p : fs::directory_iterator(m.path() / "Problems"))
            out.push_back({m.path().filename().string(), p.path().filename().string()});
    // directory_iterator promises no order, so sorting by "model/problem" keeps the order of the
    // runs and of any failures the same everywhere.
    std::sort(out.begin(), out.end(), [](const Problem& a, const Problem& b) {
        return a.model + "/" + a.problem < b.model + "/" + b.problem;
    });
    return out;
}

// The core window on a copy of the shipped library, showing one problem.
struct LibraryWindow : test::CoreWindow {
    explicit LibraryWindow(const Problem& p) {
        // The files are copied before Start, so the window finds the whole library in place when
        // it starts.
        fs::copy(fs::path(VANTREL_LIBRARY_DIR), folder.Path(), fs::copy_options::recursive);
        Start();
        s().CurrentModel = LocationOf(ModelsFolder() + "/" + p.model + "/index.htm");
        // The model is started before the problem is chosen: this call empties the table, so
        // values read from a problem earlier would be lost.
        window->Article().CleanAndStartModel();
        s().CurrentProblem = LocationOf(ModelsFolder() + "/" + p.model + "/Problems/" + p.problem + "/index.htm");
        // The state names the model article as the one shown, so the toggle below moves to the
        // problem and reads its values on top of the table.
        s().SourceState = "MODEL";
        window->Article().cmdToggleModelProblem_Click();
    }
};

TEST(ModelDeclarations, NameWhatEachModelReadsInItsOrderAndType) {
    const std::map<ParameterType, Read> kinds = {{ParameterType::Float64, Read::D},
                                                 {ParameterType::Integer32, Read::L},
                                                 {ParameterType::Integer16, Read::I},
                                                 {ParameterType::Text, Read::S}};
    ModelRegistry models;
    ConductivityState conductivity;
    AddBuiltInModels(models, conductivity);
    for (const auto& [id, reads] : ModelReads()) {
        const std::vector<ParameterDeclaration>* declared = models.Reads(id);
        // The check must stop the test here, because the loop below dereferences the pointer.
        ASSERT_NE(declared, nullptr) << id;
        Reads got;
        for (const ParameterDeclaration& d : *declared) {
            // A declared type absent from kinds makes at() throw, so a further type needs its own
            // entry there and a matching Read.
            got.push_back({d.name, kinds.at(d.type)});
            EXPECT_FALSE(d.meaning.empty()) << id << ": " << d.name;
        }
        // One comparison covers names, types and order: a missing, extra or swapped parameter
        // fails it.
        EXPECT_EQ(got, reads) << id;
    }
}

TEST(ShippedLibrary, HoldsThreeModelsWithFourProblemsEach) {
    std::map<std::string, int> problems;
    // The count starts from zero for a new model name. A model without problems never gets an
    // entry, so it shows up as a wrong number of models in the next check.
    for (const Problem& p : ShippedProblems()) ++problems[p.model];
    EXPECT_EQ(problems.size(), 3u);
    // Four is the least allowed; a model with five problems passes, while a fourth model would
    // fail the check above.
    for (const auto& [model, n] : problems) EXPECT_GE(n, 4) << model;
}

TEST(ShippedLibrary, EveryArticleGivesEachParameterItsModelReads) {
    for (const Problem& p : ShippedProblems()) {
        // A new window for each problem keeps values read from one article from filling a gap in
        // the next.
        LibraryWindow w(p);
        ParameterTable& t = w.window->Params();
        EXPECT_TRUE(w.desktop.boxes.empty()) << p.problem;
        const std::string id = t.par_ValueOf("Model ID");
        // An unknown id has to end the test here, since ModelReads().at(id) further down would
        // throw on it.
        ASSERT_TRUE(ModelReads().count(id)) << p.model << "/" << p.problem << ": Model ID '" << id << "'";
        EXPECT_FALSE(t.par_ValueOf("title").empty()) << p.problem;
        const std::vector<ParameterDeclaration>* declared = w.window->Models().Reads(id);
        ASSERT_NE(declared, nullptr) << id;
        EXPECT_EQ(RunButton::DecimalCommaWarning(t, *declared), "") << p.model << "/" << p.problem;
        for (const auto& [name, kind] : ModelReads().at(id)) {
            SCOPED_TRACE(p.model + "/" + p.problem + ": " + name);
            // Only the conversion matters, so the numbers read are dropped. Catching AppError
            // inside the loop turns a bad value into one failure and lets the remaining parameters
            // be checked.
            try {
                switch (kind) {
                case Read::D: t.par_DValueOf(name); break;
                case Read::L: t.par_LValueOf(name); break;
                case Read::I: t.par_IValueOf(name); break;
                // Text needs no conversion that could fail, so an empty value is what counts as a
                // failure.
                case Read::S: EXPECT_FALSE(t.par_ValueOf(name).empty()); break;
                }
            } catch (const AppError& e) {
                ADD_FAILURE() << e.Description();
            }
        }
    }
}

// How many steps the two-bodies loop makes: t grows by tau from 0 and the
// loop runs while t < t_max, at least once.
long TwoBodiesSteps(double tau, double tMax) {
    long steps = 0;
    double t = 0;
    do {
        ++steps;
        // The sum is built by repeated addition instead of dividing tMax by tau, so it rounds as
        // the described loop does. With tau 86400 and tMax 864000, t reaches 864000 on the tenth
        // pass and the result is 10; with tMax 0 it is 1. When tMax is above zero, tau must be
        // too, or the loop does not end.
        t += tau;
    } while (t < tMax);
    return steps;
}

TEST(ShippedLibrary, EveryProblemRunsToItsLastStepInsideTheWindow) {
    for (const Problem& p : ShippedProblems()) {
        SCOPED_TRACE(p.model + "/" + p.problem);
        LibraryWindow w(p);
        ParameterTable& t = w.window->Params();
        ASSERT_TRUE(w.c().cmdRun0.Enabled());
        // Whatever was drawn or shown while the articles loaded is dropped, so the checks below
        // see only what the run itself produces.
        w.mainSurface.ClearLog();
        w.desktop.boxes.clear();
        w.c().cmdRun0.Click();

        const std::string id = t.par_ValueOf("Model ID");
        if (p.problem == "unstable_time_step") {
            // Meant to overflow: the run ends with the model's message.
            ASSERT_EQ(w.desktop.boxes.size(), 1u);
            // rfind with position 0 can match only at the start, so this tests the beginning of
            // the prompt and leaves the rest of the message free.
            EXPECT_EQ(w.desktop.boxes[0].prompt.rfind("exception 6\r\n", 0), 0u) << w.desktop.boxes[0].prompt;
            continue;
        }
        EXPECT_TRUE(w.desktop.boxes.empty()) << (w.desktop.boxes.empty() ? "" : w.desktop.boxes[0].prompt);

        std::vector<std::string> lastLines;
        long circles = 0;
        for (const test::SurfaceOp& op : w.mainSurface.Ops()) {
            // Despite its name, the list gathers each non-empty text printed during the run, in
            // order.
            if (op.kind == test::SurfaceOp::Print && !op.text.empty()) lastLines.push_back(op.text);
            if (op.kind == test::SurfaceOp::Circle) {
                ++circles;
                // For a circle only the centre is checked against the 13350 by 8880 area; its
                // radius is not looked at.
                EXPECT_TRUE(op.a >= 0 && op.a <= 13350 && op.b >= 0 && op.b <= 8880)
                    << "circle at " << op.a << "," << op.b;
            }
            if (op.kind == test::SurfaceOp::Line) {
                // Both ends of a line must lie inside: a and c are held to the width, b and d to
                // the height.
                EXPECT_TRUE(op.a >= 0 && op.a <= 13350 && op.c >= 0 && op.c <= 13350 && op.b >= 0 &&
                            op.b <= 8880 && op.d >= 0 && op.d <= 8880)
                    << "line " << op.ToString();
            }
        }
        if (id == "BEATS") {
            // The exact count guards the index below and also fails if the run prints a further
            // line.
            ASSERT_EQ(lastLines.size(), 3u);
            EXPECT_EQ(lastLines[2], "Sum of Harmonics 1 and 2.");
        } else if (id == "ONE DIMENTIONAL CONDUCTIVITY") {
            // Only the last step prints the titles on the main window.
            for (const char* title : {"J_title", "Q_title", "E_title", "Potential_title"})
                EXPECT_NE(std::find(lastLines.begin(), lastLines.end(), t.par_ValueOf(title)), lastLines.end())
                    << title;
        } else {
            // One circle is expected besides one for each step, so a run of 10 steps must leave
            // 11. The steps are worked out from the problem's own tau and t_max, so an article may
            // change them without touching this test.
            EXPECT_EQ(circles, 1 + TwoBodiesSteps(t.par_DValueOf("tau"), t.par_DValueOf("t_max")));
        }
    }
}


// Where the drawing of a run ends at the foot of the main area, in twips: the
// lowest point of each colour's lines and circles, and the printed lines of
// text whose foot lies lower than `panelTop`.
struct DrawnDepth {
    std::map<Color, double> lowest;
    std::vector<std::string> textBelow;
};

DrawnDepth DepthOf(const test::RecordingSurface& surface, double panelTop) {
    DrawnDepth d;
    Color fore = 0;
    auto reach = [&d](Color c, double y) {
        auto [at, added] = d.lowest.try_emplace(c, y);
        if (!added) at->second = std::max(at->second, y);
    };
    for (const test::SurfaceOp& op : surface.Ops()) {
        switch (op.kind) {
        case test::SurfaceOp::ForeColor: fore = op.color; break;
        case test::SurfaceOp::Line: reach(op.color, std::max(op.b, op.d)); break;
        case test::SurfaceOp::Circle: reach(op.color, op.b + op.c); break;
        case test::SurfaceOp::Print:
            if (op.text.empty()) break;
            reach(fore, op.atY + test::RecordingSurface::kLineHeight);
            if (op.atY + test::RecordingSurface::kLineHeight > panelTop) d.textBelow.push_back(op.text);
            break;
        default: break;
        }
    }
    return d;
}

// The control panel lies over the foot of the main area, from its top as the
// window lays it out. Beats and the two bodies draw wholly above it; the
// conductivity draws its current, conductivity and potential above it and
// its charge and field, with their titles, lower: the user hides the panel
// to see them.
TEST(ShippedLibrary, EveryProblemDrawsAboveThePanelTopButTheChargeAndTheField) {
    for (const Problem& p : ShippedProblems()) {
        SCOPED_TRACE(p.model + "/" + p.problem);
        LibraryWindow w(p);
        ParameterTable& t = w.window->Params();
        ASSERT_TRUE(w.c().fraMain.Visible());
        const double panelTop = w.c().fraMain.Top();
        ASSERT_EQ(panelTop, w.c().frmMain.Height() - w.c().fraMain.Height() - 820);
        w.mainSurface.ClearLog();
        w.c().cmdRun0.Click();
        const DrawnDepth d = DepthOf(w.mainSurface, panelTop);
        ASSERT_FALSE(d.lowest.empty());

        if (t.par_ValueOf("Model ID") != "ONE DIMENTIONAL CONDUCTIVITY") {
            for (const auto& [colour, lowest] : d.lowest)
                EXPECT_LE(lowest, panelTop) << "colour " << std::hex << colour;
            EXPECT_EQ(d.textBelow, std::vector<std::string>{});
            continue;
        }
        // Each quantity in its colour as the layout draws it.
        auto lowestOf = [&](const char* colourParameter) {
            const Color drawn = static_cast<Color>(t.par_LValueOf(colourParameter)) & 0xEFFFFFu;
            const auto at = d.lowest.find(drawn);
            return at == d.lowest.end() ? -1.0 : at->second;
        };
        for (const char* above : {"J_color", "G_color", "Potential_color"}) {
            EXPECT_GT(lowestOf(above), 0) << above;
            EXPECT_LE(lowestOf(above), panelTop) << above;
        }
        EXPECT_GT(lowestOf("Q_color"), panelTop);
        // Meant to overflow: the run ends before the field reaches so low.
        if (p.problem == "unstable_time_step") continue;
        EXPECT_GT(lowestOf("E_color"), panelTop);
        EXPECT_EQ(d.textBelow, (std::vector<std::string>{t.par_ValueOf("Q_title"), t.par_ValueOf("E_title")}));
    }
}

}  // namespace
}  // namespace vantrel
