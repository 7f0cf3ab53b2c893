// Runs of one problem draw over each other, to be compared; a run of another
// problem, as of another model, starts on clean graphs; and the status line
// says how many runs the picture holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "models/model_context.h"
#include "models/model_registry.h"
#include "params/parameter_table.h"
#include "platform/folder_dialog.h"
#include "support/core_window.h"
#include "ui/main_window.h"
#include "ui/picture_runs.h"
#include "ui/problems_menu.h"

namespace vantrel {
namespace {

using test::CoreWindow;

TEST(PictureRuns, WordsForTheRunsThePictureHolds) {
    // Zero runs give no words at all, and the label is expected to be hidden whenever its words
    // are empty.
    EXPECT_EQ(PictureRuns::Words(0), "");
    EXPECT_EQ(PictureRuns::Words(1), "1 run in the picture");
    EXPECT_EQ(PictureRuns::Words(2), "2 runs in the picture");
    EXPECT_EQ(PictureRuns::Words(12), "12 runs in the picture");
}

// The steps run in one window and build on each other: the count and the problem last drawn carry
// over, so moving or removing a step changes what the later ones must expect.
TEST(PictureRuns, AnotherProblemStartsOnCleanGraphsTheSameProblemDrawsOver) {
    CoreWindow w;
    w.AddModel("steps", "Model ID = STEPS;");
    w.AddProblem("steps", "first", "Model ID = STEPS; n = 1;");
    w.AddProblem("steps", "second", "Model ID = STEPS; n = 2;");
    w.AddModel("tracks", "Model ID = TRACKS;");
    w.AddProblem("tracks", "only", "Model ID = TRACKS;");
    w.Start();
    // The streamed message is evaluated only when the assertion fails, and then boxes[0] exists.
    ASSERT_TRUE(w.desktop.boxes.empty()) << w.desktop.boxes[0].prompt;
    EXPECT_FALSE(w.c().lblPictureRuns.Visible());
    // Both models are stand-alone drawings of a single line, so the number of lines on the surface
    // tells how many runs drew. The ids match the Model ID of the articles above.
    for (const char* id : {"STEPS", "TRACKS"})
        w.window->Models().Add(id, [](ModelContext& c) { c.frmMain.Line(0, 0, 100, 100, 0xFF); });
    const std::string m = w.ModelsFolder();
    // The two folder actions, setting the path and accepting, are queued before the click that
    // opens the dialog. `folder` is captured by value because the returned function outlives the
    // call that made it.
    auto byChooser = [&w](const std::string& folder) {
        return [&w, folder] {
            w.desktop.folderActions.push_back([folder](FolderDialog& d) { d.Dir1.SetPath(folder); });
            w.desktop.folderActions.push_back([](FolderDialog& d) { d.cmdAccept.Click(); });
            w.c().cmdSelectProblem0.Click();
        };
    };
    auto byMenu = [&w](const std::string& folder) { return [&w, folder] { w.window->Problems().Choose(folder); }; };
    // `cleaned` covers the whole step, so it is true whether `before` or the run itself cleared
    // the graphs.
    struct Step {
        std::string what;
        std::function<void()> before;  // then Run is pressed, unless `run` is false
        bool run;
        bool cleaned;  // the graphs were cleaned on the way
        std::string words;
    };
    // Choosing a problem leaves the picture alone; the next run decides. After three runs of the
    // first problem, choosing the second still reads 3, and its run clears and starts again at 1.
    // A changed parameter value does not make another problem, so that run counts on from 2 to 3.
    // After Clean Graphs the count is gone, and the next run draws without clearing again.
    const std::vector<Step> steps{
        {"the first run, on graphs cleaned for it", [] {}, true, true, "1 run in the picture"},
        {"the same problem again", [] {}, true, false, "2 runs in the picture"},
        {"the same problem with another value", [&w] { w.window->Params().par_Set("n", "5", ""); }, true, false,
         "3 runs in the picture"},
        {"another problem is chosen: nothing is cleaned before its run", byMenu(m + "/steps/Problems/second"), false,
         false, "3 runs in the picture"},
        {"its run", [] {}, true, true, "1 run in the picture"},
        {"back to the first by Problem:", byChooser(m + "/steps/Problems/first"), true, true, "1 run in the picture"},
        {"the same again", [] {}, true, false, "2 runs in the picture"},
        {"Clean Graphs", [&w] { w.c().cmdCleanUp0.Click(); }, false, true, ""},
        {"a run after Clean Graphs", [] {}, true, false, "1 run in the picture"},
        {"a problem of another model", byMenu(m + "/tracks/Problems/only"), true, true, "1 run in the picture"},
        {"Clean up Graphs", [&w] { w.c().mnuCleanUp.Click(); }, false, true, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Emptied before `before` runs, so the counts below belong to this step alone, including
        // any clearing done by a choice or a button.
        w.mainSurface.ClearLog();
        step.before();
        if (step.run) w.c().cmdRun0.Click();
        ASSERT_TRUE(w.desktop.boxes.empty()) << w.desktop.boxes[0].prompt;
        EXPECT_EQ(w.mainSurface.CountOf(test::SurfaceOp::Cls) > 0, step.cleaned);
        // Exactly one line for a step with a run also shows that the run did draw, not just that
        // the label changed.
        EXPECT_EQ(w.mainSurface.CountOf(test::SurfaceOp::Line), step.run ? 1u : 0u);
        EXPECT_EQ(w.c().lblPictureRuns.Caption(), step.words);
        EXPECT_EQ(w.c().lblPictureRuns.Visible(), !step.words.empty());
    }
}

// A run that fails before it keeps anything draws nothing: the picture holds
// the runs it held before.
TEST(PictureRuns, ARunThatFailsBeforeItDrawsIsNotCounted) {
    CoreWindow w;
    w.AddModel("beats", "Model ID = BEATS; fist_graph_position = 2100; graph_width = 12800; graph_hight = 2000; "
                        "y_min = -2; y_max = 2; graph_distance = 2000; graph_color = 65535; horizontal_nodes = 200; "
                        "WG = 100; WB = 110; beats_number = 2;");
    // The problem's article gives just the Model ID; the values the run needs stand in the model's
    // article.
    w.AddProblem("beats", "first", "Model ID = BEATS;");
    w.Start();
    w.c().cmdRun0.Click();
    ASSERT_TRUE(w.desktop.boxes.empty()) << w.desktop.boxes[0].prompt;
    ASSERT_EQ(w.c().lblPictureRuns.Caption(), "1 run in the picture");
    // Two equal tones: the model divides by zero before its first sample.
    w.window->Params().par_Set("WB", "100", "");
    w.c().cmdRun0.Click();
    // The failure is reported in exactly one box. Boxes are not cleared afterwards, so this one
    // remains in the list during the last run.
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    EXPECT_EQ(w.c().lblPictureRuns.Caption(), "1 run in the picture");
    w.window->Params().par_Set("WB", "110", "");
    w.c().cmdRun0.Click();
    // Two, not one: the failed run neither added to the count nor cleared the picture, and the
    // repaired value still belongs to the same problem.
    EXPECT_EQ(w.c().lblPictureRuns.Caption(), "2 runs in the picture");
}

}  // namespace
}  // namespace vantrel
