#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "models/conductivity.h"
#include "models/small_runs.h"
#include "models/two_bodies.h"
#include "platform/memory.h"
#include "graphs/graph_export.h"
#include "run/run_report.h"
#include "run/run_control.h"
#include "graphs/run_record.h"
#include "graphs/slide_replay.h"
#include "support/fake_pictures.h"

namespace vantrel {
namespace {

using test::CsvCells;
using test::CsvValue;
using test::FakePictures;
using test::ModelWindow;
using test::Parameters;
using test::ReadFileBytes;
using test::SurfaceOp;

const GraphTarget kMain{GraphTarget::Kind::Main, 0};
const GraphTarget kSlide{GraphTarget::Kind::Slide, 0};
GraphTarget Tab(int i) {
    return {GraphTarget::Kind::Enlarged, i};
}

// A model window whose tables are saved into a Documents folder of its own.
struct KeptRun : ModelWindow {
    // The base is built first, so its folder and window exist when the body uses them. Every
    // KeptRun gets folders of its own, which keeps the files of different cases apart.
    explicit KeptRun(const Parameters& parameters) : ModelWindow(parameters) {
        pictures.documentsFolder = folder.MakeFolder("Documents");
        pictures.picturesFolder = folder.MakeFolder("Pictures");
        window->SetGraphPictures(&pictures);
    }
    GraphExport& Export() { return window->Export(); }
    // Saves the data of the target under `name` in the Documents folder.
    void SaveData(const GraphTarget& target, const std::string& name) {
        // The answer has to be queued before the call, since the dialog is answered while
        // SaveDataAs runs.
        desktop.dialogAnswers.push_back(pictures.documentsFolder + "/" + name);
        Export().SaveDataAs(target);
    }
    // A saved table, without the run's report that heads it as comments.
    std::string Document(const std::string& name) {
        // Leading lines that start with "# " are cut one at a time up to and including their CRLF,
        // so "# a", "# b" and then "node,..." leaves the text from "node," on.
        std::string text = ReadFileBytes(pictures.documentsFolder + "/" + name);
        while (text.rfind("# ", 0) == 0) text.erase(0, text.find("\r\n") + 2);
        return text;
    }
    std::string Comments(const std::string& name) {
        const std::string text = ReadFileBytes(pictures.documentsFolder + "/" + name);
        // The table is the tail of the file, so whatever Document cut off is the comment block.
        return text.substr(0, text.size() - Document(name).size());
    }
    FakePictures pictures;
};

// The arrays of the conductivity model after each step, as the model holds them.
struct Step {
    std::vector<double> J, Q, E, P;
};

// Runs the model and returns copies of its four arrays, keyed by time node. Polls during the run
// supply all steps but the last.
std::map<int, Step> RunKeepingTheModelsArrays(KeptRun& w) {
    std::map<int, Step> steps;
    // A reference to the live state: its values change while the model runs, which is why take
    // copies the vectors.
    const ConductivityState& s = w.window->Conductivity();
    auto take = [&](int t) { steps[t] = {s.Current, s.Charge, s.Field, s.Potential}; };
    // The poll of step t comes after the graphs of step t - 1.
    w.desktop.onEveryYield = [&](long) {
        // At TimeNode 2 the arrays still hold step 1, and so on. Later polls of the same step are
        // ignored by the count check, because by then the model may have begun to overwrite the
        // arrays.
        if (w.window->Run().Running() && s.TimeNode >= 2 && !steps.count(s.TimeNode - 1))
            take(s.TimeNode - 1);
    };
    w.Run();
    // No poll follows the last step, so its arrays are read after the run. With ten steps, the
    // polls give 1 to 9 and this line gives 10.
    take(s.TMax);
    return steps;
}

TEST(KeptData, ConductivityTablesHoldEveryDrawnQuantityOfEveryStepAsTheModelComputedIt) {
    KeptRun w(test::kSmallConductor);
    const std::map<int, Step> steps = RunKeepingTheModelsArrays(w);
    ASSERT_TRUE(w.desktop.boxes.empty()) << w.desktop.boxes[0].prompt;
    ASSERT_EQ(steps.size(), 10u);

    // One chosen name yields one file per quantity: run.csv becomes run-current.csv,
    // run-charge.csv and so on.
    w.SaveData(kMain, "run.csv");
    ASSERT_EQ(w.desktop.dialogs.size(), 1u);
    EXPECT_EQ(w.desktop.dialogs[0].kind, "save");
    EXPECT_EQ(w.desktop.dialogs[0].fileName, w.pictures.documentsFolder + "/problem-main.csv");
    EXPECT_EQ(w.desktop.dialogs[0].filter, "CSV table (*.csv)");
    EXPECT_TRUE(w.desktop.boxes.empty()) << w.desktop.boxes[0].prompt;

    struct Quantity {
        const char* file;
        int tab;
        const char* header;  // the column of the first step drawn
        std::vector<int> drawn;
        // A pointer to member selects which of Step's arrays a file is compared with, so one loop
        // serves the four quantities.
        std::vector<double> Step::*values;
    };
    std::vector<int> all;
    for (int t = 1; t <= 10; ++t) all.push_back(t);
    // Current, charge and field are drawn at every step. The potential is drawn at 4, 8 and the
    // last step, so its table has three value columns and its first header names node 4.
    const Quantity quantities[] = {
        {"run-current.csv", 0, "J (A/m^2) at time node 1 (t = 1E-10 s)", all, &Step::J},
        {"run-charge.csv", 1, "Q (C/m^3) at time node 1 (t = 1E-10 s)", all, &Step::Q},
        {"run-field.csv", 2, "E (V/m) at time node 1 (t = 1E-10 s)", all, &Step::E},
        {"run-potential.csv", 4, "P (V) at time node 4 (t = 4E-10 s)", {4, 8, 10}, &Step::P},
    };
    for (const Quantity& q : quantities) {
        SCOPED_TRACE(q.file);
        const std::string text = w.Document(q.file);
        const auto rows = CsvCells(text);
        // Twenty cells have 21 nodes, and the header row makes 22.
        ASSERT_EQ(rows.size(), 22u);
        ASSERT_EQ(rows[0].size(), q.drawn.size() + 1);
        EXPECT_EQ(rows[0][0], "node");
        EXPECT_EQ(rows[0][1], q.header);
        for (std::size_t c = 0; c < q.drawn.size(); ++c) {
            const int t = q.drawn[c];
            // Including " (t = " after the number keeps node 1 from matching the header of node
            // 10.
            EXPECT_NE(rows[0][c + 1].find(" at time node " + std::to_string(t) + " (t = "),
                      std::string::npos);
            const std::vector<double>& model = steps.at(t).*q.values;
            for (std::size_t i = 0; i <= 20; ++i) {
                ASSERT_EQ(rows[i + 1][0], std::to_string(i));
                // The comparison is exact, so the table must write enough digits for the double to
                // be read back unchanged.
                ASSERT_EQ(CsvValue(rows[i + 1][c + 1]), model[i]) << "step " << t << " node " << i;
            }
        }
        EXPECT_EQ(rows[0].back().substr(rows[0].back().find(" at")), " at time node 10 (t = 1E-09 s)");
        // The quantity's enlarged tab holds the same table.
        EXPECT_EQ(w.Export().DataFiles(Tab(q.tab)).at(0).text, text);
    }

    // The conductivity belongs to the whole run, so its table has a single value column and its
    // header names no time node.
    const auto g = CsvCells(w.Document("run-conductivity.csv"));
    ASSERT_EQ(g.size(), 22u);
    EXPECT_EQ(g[0], (std::vector<std::string>{"node", "G (S/m)"}));
    for (std::size_t i = 0; i <= 20; ++i)
        EXPECT_EQ(CsvValue(g[i + 1][1]), w.window->Conductivity().Conductivity[i]) << i;
    EXPECT_EQ(w.Export().DataFiles(Tab(3)).at(0).text, w.Document("run-conductivity.csv"));
}

// The slide's node decides the columns: step 5 has no potential, step 8 adds it, and step 11 lies
// beyond the ten steps of the run.
TEST(KeptData, SlideTableHoldsTheQuantitiesOfTheSlidesTimeNode) {
    struct Case {
        const char* view;
        std::vector<std::string> header;
    };
    const Case cases[] = {
        {"5",
         {"node", "G (S/m)", "J (A/m^2) at time node 5 (t = 5E-10 s)",
          "Q (C/m^3) at time node 5 (t = 5E-10 s)", "E (V/m) at time node 5 (t = 5E-10 s)"}},
        {"8",
         {"node", "G (S/m)", "J (A/m^2) at time node 8 (t = 8E-10 s)",
          "Q (C/m^3) at time node 8 (t = 8E-10 s)", "E (V/m) at time node 8 (t = 8E-10 s)",
          "P (V) at time node 8 (t = 8E-10 s)"}},
        // A slide node the run never reached shows the conductivity alone.
        {"11", {"node", "G (S/m)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        KeptRun w(test::kSmallConductor);
        // The slide's node is a parameter of the run, so it has to be set before the run starts.
        w.Set("view_at_number", c.view);
        const std::map<int, Step> steps = RunKeepingTheModelsArrays(w);
        w.SaveData(kSlide, "slide.csv");
        EXPECT_EQ(w.desktop.dialogs.at(0).fileName, w.pictures.documentsFolder + "/problem-slide.csv");
        const auto rows = CsvCells(w.Document("slide.csv"));
        ASSERT_EQ(rows.size(), 22u);
        EXPECT_EQ(rows[0], c.header);
        // The case of node 11 has two columns and nothing more to compare. Going on would also
        // fail, since steps holds no entry 11.
        if (c.header.size() < 5) continue;
        const Step& s = steps.at(std::stoi(c.view));
        for (std::size_t i = 0; i <= 20; ++i) {
            // Columns 0 and 1 are the node and the conductivity, so current, charge and field
            // start at column 2.
            EXPECT_EQ(CsvValue(rows[i + 1][2]), s.J[i]);
            EXPECT_EQ(CsvValue(rows[i + 1][3]), s.Q[i]);
            EXPECT_EQ(CsvValue(rows[i + 1][4]), s.E[i]);
        }
    }
}

// The unit after the comma reappears in the table's headers: "100, Hz" gives "WG = 100 Hz", and
// the amplitude unit of y_min and y_max labels the value columns.
const Parameters kBeats = {
    {"Model ID", "BEATS"},       {"fist_graph_position", "2000, twips"},
    {"graph_width", "1000"},     {"graph_hight", "2000"},
    {"y_min", "-2, amplitude"},  {"y_max", "2, amplitude"},
    {"graph_distance", "2200"},  {"graph_color", "65535"},
    {"horizontal_nodes", "200"}, {"WG", "100, Hz"},
    {"WB", "110, Hz"},           {"beats_number", "2, envelope periods"},
};

TEST(KeptData, ASavedTableBeginsWithTheRunsReportAsComments) {
    KeptRun w(kBeats);
    w.Run();
    w.SaveData(kMain, "beats.csv");
    const RunReport& report = w.window->LastRunReport();
    ASSERT_FALSE(report.Empty());
    std::string expected;
    // The expected block is rebuilt from the report itself, so the test follows its wording. Each
    // line gets "# " in front and a CRLF behind.
    for (const std::string& line : report.Lines()) expected += "# " + line + "\r\n";
    EXPECT_EQ(w.Comments("beats.csv"), expected);
    // rfind with position 0 can match only at the start of the text, so a result of 0 means
    // "begins with".
    EXPECT_EQ(w.Comments("beats.csv").rfind("# Run Report: Beats\r\n# Samples per period of the faster harmonic", 0), 0u);
    EXPECT_EQ(w.Document("beats.csv").rfind("sample,", 0), 0u);
}

TEST(KeptData, BeatsTableHoldsItsThreeArrays) {
    KeptRun w(kBeats);
    w.Run();
    ASSERT_TRUE(w.desktop.boxes.empty());
    EXPECT_EQ(w.Export().MenuItems(kMain),
              (std::vector<std::string>{"Copy Picture", "Save Picture As...", "Save Picture as SVG...",
                                        "Save Data As...", "Copy Values"}));
    w.SaveData(kMain, "beats");  // the extension is added
    const auto rows = CsvCells(w.Document("beats.csv"));
    ASSERT_EQ(rows.size(), 202u);
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"sample", "harmonic 1 at WG = 100 Hz (amplitude)",
                                        "harmonic 2 at WB = 110 Hz (amplitude)", "sum (amplitude)"}));
    // The table holds the series the run kept, bit for bit; the sum is the
    // sum of the two harmonics to the last bit: each number is written
    // whole, as a table cut to fewer digits would not give it.
    const std::vector<RunRecord::Series>& kept = w.window->Record().SeriesKept();
    ASSERT_EQ(kept.size(), 3u);
    ASSERT_EQ(kept[0].values.size(), 201u);
    for (int i = 0; i <= 200; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const auto& r = rows[at + 1];
        ASSERT_EQ(r[0], std::to_string(i));
        for (std::size_t g = 0; g < 3; ++g) ASSERT_EQ(CsvValue(r[g + 1]), kept[g].values[at]) << i;
        ASSERT_EQ(CsvValue(r[3]), CsvValue(r[1]) + CsvValue(r[2])) << i;
    }
    // Two beats of 100 Hz against 110 Hz fill 2 / ((110 - 100) / 2) = 0.4 s:
    // sample i of 200 is at t = 2 ms * i. The values there, worked out by hand
    // with the exact pi: sin(2 pi 100 Hz t), sin(2 pi 110 Hz t) and the beat
    // 2 cos(pi 10 Hz t) sin(2 pi 105 Hz t). The model counts with pi =
    // 3.1415926, which moves the phase at 0.4 s by 5e-6 at most.
    struct Sample {
        int i;
        double h1, h2, sum;
    };
    for (const Sample& k : {
             Sample{0, 0, 0, 0},
             Sample{1, 0.9510565, 0.9822873, 1.9333438},      // t = 2 ms
             Sample{7, 0.5877853, -0.2486899, 0.3390954},     // t = 14 ms
             Sample{25, 0, 0, 0},                             // t = 50 ms: the envelope cos(pi / 2) is 0
             Sample{123, -0.5877853, 0.3681246, -0.2196607},  // t = 246 ms
             Sample{199, -0.9510565, -0.9822873, -1.9333438}, // t = 398 ms
         }) {
        const auto& r = rows[static_cast<std::size_t>(k.i) + 1];
        EXPECT_NEAR(CsvValue(r[1]), k.h1, 1e-5) << k.i;
        EXPECT_NEAR(CsvValue(r[2]), k.h2, 1e-5) << k.i;
        EXPECT_NEAR(CsvValue(r[3]), k.sum, 1e-5) << k.i;
    }
    // Beats draws on the main window only.
    EXPECT_EQ(w.Export().MenuItems(kSlide), (std::vector<std::string>{"Copy Picture", "Save Picture As..."}));
    EXPECT_EQ(w.Export().MenuItems(Tab(0)), (std::vector<std::string>{"Copy Picture", "Save Picture As..."}));
}

// Ten steps of 86400 s fill the 864000 s. The start 1e9 m off the plane gives the z columns values
// other than zero to compare.
const Parameters kOrbit = {
    {"Model ID", "TWO BODIES IN SPACE"},
    {"G", "6.67e-11, N m^2/kg^2"},
    {"Earth_Sun_Distance", "1.5e11, m"},
    {"MSun", "2e30, kg"},
    {"MEarth", "6e24, kg"},
    {"tau", "86400, s"},
    {"m", "6e24, kg"},
    {"x", "1.5e11, m"},
    {"y", "0, m"},
    {"z", "1e9, m"},
    {"Vx", "0, m/s"},
    {"Vy", "29780, m/s"},
    {"Vz", "0, m/s"},
    {"t_max", "864000, s"},
    {"x_center", "6000, twips"},
    {"y_center", "4000, twips"},
    {"scale_r", "3000, twips"},
    {"sun_color", "65535"},
};

TEST(KeptData, TwoBodiesTableHoldsTheBodyAtEveryDrawnStep) {
    KeptRun w(kOrbit);
    w.Run();
    ASSERT_TRUE(w.desktop.boxes.empty());
    w.SaveData(kMain, "orbit.CSV");  // any case of the extension will do
    const auto rows = CsvCells(w.Document("orbit.CSV"));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], (std::vector<std::string>{"t (s)", "x (m)", "y (m)", "z (m)", "Vx (m/s)", "Vy (m/s)",
                                                 "Vz (m/s)"}));
    // The circles counted on the main surface tell how many steps were drawn, and the table must
    // have exactly one row for each.
    std::size_t circles = 0;
    for (const SurfaceOp& op : w.mainSurface.Ops())
        if (op.kind == SurfaceOp::Circle && op.c == 15) ++circles;
    ASSERT_EQ(circles, 10u);
    ASSERT_EQ(rows.size(), circles + 1);
    // The body starts from the x, z and Vy of kOrbit; the remaining fields keep their initial
    // values, matching the parameters given there as 0.
    BodyMotion b;
    b.x = 1.5e11;
    b.z = 1e9;
    b.Vy = 29780;
    // A row is compared before the body is advanced, so row 1 holds the starting state and the
    // state after the last step is not compared.
    for (std::size_t step = 0; step < circles; ++step) {
        const auto& r = rows[step + 1];
        const double expected[] = {b.t, b.x, b.y, b.z, b.Vx, b.Vy, b.Vz};
        for (std::size_t c = 0; c < 7; ++c) ASSERT_EQ(CsvValue(r[c]), expected[c]) << step << " " << c;
        // The distance is taken before the step changes the position. The root is written as
        // pow(r2, 0.5), since another way of taking it could differ in the last bit and break the
        // exact comparison.
        const double r2 = SquaredDistance(b);
        TwoBodiesStep(b, 6.67e-11, 6e24, 2e30, 86400, r2, std::pow(r2, 0.5));
    }
}

// Prompts are compared as whole strings, so the wording and the CRLF have to match the program's
// message exactly.
const std::string kNotKept = std::string("The data of this run are not kept: they would take more memory ") +
                             "than this run may use.\r\nThe run and its graphs are not affected.";

TEST(KeptData, DataBeyondTheLimitAreLetGoAndTheRunGoesOnUndisturbed) {
    struct Case {
        const char* name;
        Parameters parameters;
        std::uint64_t budget;
    };
    const Case cases[] = {
        // The arrays take (7 * 21 + 11) doubles of it, and leave 4000 bytes.
        {"conductivity", test::kSmallConductor, (7 * 21 + 11) * 8 + 4000},
        // A point of the body's trail holds seven doubles: t, x, y, z, Vx, Vy, Vz.
        {"two bodies", kOrbit, 5 * 7 * sizeof(double)},
        {"beats", kBeats, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptRun unlimited(c.parameters);
        unlimited.Run();
        KeptRun w(c.parameters);
        // Half of what the program may use is the run's.
        w.window->Budget().SetMeasure([&c] { return 2 * c.budget; });
        bool toldDuringTheRun = false;
        w.desktop.onEveryYield = [&](long) {
            if (w.window->Run().Running() && !w.desktop.boxes.empty()) toldDuringTheRun = true;
        };
        w.Run();
        EXPECT_EQ(w.window->Budget().Total(), c.budget);
        // Told once, after the run, which drew all it draws without the limit.
        EXPECT_FALSE(toldDuringTheRun);
        EXPECT_EQ(w.desktop.Prompts(), (std::vector<std::string>{kNotKept}));
        EXPECT_EQ(w.mainSurface.DrawLog(), unlimited.mainSurface.DrawLog());
        EXPECT_EQ(w.snapShot.DrawLog(), unlimited.snapShot.DrawLog());
        EXPECT_FALSE(w.window->Record().HasData());
        EXPECT_EQ(w.Export().MenuItems(kMain),
                  (std::vector<std::string>{"Copy Picture", "Save Picture As..."}));
        EXPECT_FALSE(w.window->Replay().sldSnapShot.Visible());

        // The budget is measured again at every run: the next run, on this
        // machine's memory, keeps its data again, without a word.
        w.window->Budget().SetMeasure({});
        w.desktop.boxes.clear();
        w.Run();
        EXPECT_TRUE(w.desktop.boxes.empty());
        EXPECT_TRUE(w.window->Record().HasData());
        EXPECT_GT(w.window->Budget().Total(), c.budget);
    }
}

TEST(KeptData, TheArraysAndTheKeptDataShareOneBudget) {
    // 2000 cells and one step: the arrays take (7 * 2001 + 2) doubles, 112 kB,
    // and the five graphs kept of the run a little over 80 kB.
    Parameters wide = test::kSmallConductor;
    // The loop changes a copy, so the shared small conductor keeps its own x_max and t_max for the
    // other tests.
    for (auto& [name, value] : wide) {
        if (name == "x_max") value = "2000";
        if (name == "t_max") value = "1";
    }
    // That is 14009 doubles, or 112072 bytes.
    const std::uint64_t arrays = (7 * 2001 + 2) * 8;
    struct Case {
        std::uint64_t budget;
        bool kept;
    };
    // After the arrays, a budget of 150000 leaves 37928 bytes, too few for five graphs of 2001
    // doubles (80040 bytes). A budget of 250000 leaves 137928, which is enough.
    const Case cases[] = {
        {arrays, false},
        // Room for the arrays alone or for the kept data alone, not for both.
        {150'000, false},
        {250'000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        KeptRun w(wide);
        w.window->Budget().SetMeasure([&c] { return 2 * c.budget; });
        w.Run();
        // The model must finish its single step with full-sized arrays in all three cases, whether
        // or not the data are kept.
        EXPECT_EQ(w.window->Conductivity().TimeNode, 1);
        EXPECT_EQ(w.window->Conductivity().Conductivity.size(), 2001u);
        EXPECT_EQ(w.desktop.Prompts(),
                  c.kept ? std::vector<std::string>{} : std::vector<std::string>{kNotKept});
        EXPECT_EQ(w.window->Record().HasData(), c.kept);
        if (c.kept) {
            EXPECT_EQ(w.window->Record().Graphs().size(), 5u);
        }
    }
}

// Clicks Run from inside a yield at step 5, while the first run is under way. The click must
// neither open a message nor restart or clear the record.
TEST(KeptData, RunPressedDuringARunLeavesTheRunningRunsData) {
    KeptRun w(test::kSmallConductor);
    w.desktop.onEveryYield = [&](long) {
        if (w.window->Conductivity().TimeNode == 5) w.c().cmdRun0.Click();
    };
    w.Run();
    EXPECT_TRUE(w.desktop.boxes.empty());
    EXPECT_EQ(w.window->Record().LastTimeNode(), 10);
    // The node column and ten steps make 11 columns, so no step was lost before or after the
    // click.
    EXPECT_EQ(test::CsvCells(w.Export().DataFiles(Tab(0)).at(0).text)[0].size(), 11u);
    EXPECT_TRUE(w.window->Replay().sldSnapShot.Visible());
}

TEST(KeptData, ANewRunLetsTheLastRunsDataGo) {
    KeptRun w(test::kSmallConductor);
    w.Run();
    ASSERT_TRUE(w.window->Replay().sldSnapShot.Visible());
    // The second model runs in the same window, with its parameters written over or added to the
    // conductor's. The unit is cut off: "2000, twips" becomes "2000", and a value without a comma
    // is kept whole, because find then returns npos.
    for (const auto& [name, value] : kBeats)
        w.params().par_ChangeIfExist_AddIfNot(name, value.substr(0, value.find(',')), "");
    w.Run();
    ASSERT_TRUE(w.desktop.boxes.empty()) << w.desktop.boxes[0].prompt;
    const auto files = w.Export().DataFiles(kMain);
    // Beats saves a single table. A second file here would be left over from the conductor's run.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].text.substr(0, 7), "sample,");
    // All five enlarged tabs had tables after the first run, so each is checked to be empty now,
    // as are the slide and its slider.
    for (int tab = 0; tab < 5; ++tab) EXPECT_FALSE(w.Export().HasData(Tab(tab))) << tab;
    EXPECT_FALSE(w.Export().HasData(kSlide));
    EXPECT_FALSE(w.window->Replay().sldSnapShot.Visible());
}

}  // namespace
}  // namespace vantrel
