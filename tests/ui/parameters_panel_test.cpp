#include <gtest/gtest.h>

#include <string>

#include "app/app_state.h"
#include "params/parameter_table.h"
#include "params/problem_parser.h"
#include "support/core_window.h"
#include "ui/parameters_panel.h"

namespace vantrel {
namespace {

struct PanelWindow {
    test::CoreWindow w;
    std::string problemPath;
    std::unique_ptr<ParametersPanel> panel;
    explicit PanelWindow(const std::string& problemBlock) {
        w.AddModel("beats", "Model ID = BEATS; WG = 20, Hz; WB = 22, Hz;");
        problemPath = w.AddProblem("beats", "first", problemBlock);
        w.Start();
        panel = std::make_unique<ParametersPanel>(w.s(), w.c().txtProblemText, w.window->Params(),
                                                  w.window->Models());
        panel->SetApply([this](const std::string& text) {
            ParseProblem(text, w.window->Params(), w.desktop);
            w.s().TextPaneParsed = text;
        });
    }
    const ParameterRow& Row(const std::string& name) {
        static ParametersInUse in;
        in = panel->Rows();
        for (const ParameterRow& r : in.rows)
            if (r.name == name) return r;
        throw std::runtime_error("no row " + name);
    }
};

TEST(ParametersPanel, AnEditChangesOnlyTheValueInThePaneAndAppliesIt) {
    PanelWindow p("Model ID = BEATS; WG = 30, Hz;");
    const std::string before = p.w.c().txtProblemText.Text();
    EXPECT_EQ(p.panel->EditValue("WG", "33.5"), "");
    std::string expected = before;
    expected.replace(expected.find("WG = 30"), 7, "WG = 33.5");
    EXPECT_EQ(p.w.c().txtProblemText.Text(), expected);
    EXPECT_EQ(p.w.window->Params().par_DValueOf("WG"), 33.5);
    EXPECT_EQ(p.Row("WG").source, "applied edit");
    EXPECT_EQ(p.Row("WG").readAs, "33.5");
    // Nothing is saved until the user saves.
    EXPECT_EQ(test::ReadFileBytes(p.problemPath), test::Article("first", "Model ID = BEATS; WG = 30, Hz;"));
    EXPECT_TRUE(p.w.c().cmdSaveSilently0.Enabled());
}

TEST(ParametersPanel, AValueFromTheModelIsAddedToTheProblemsBlock) {
    PanelWindow p("Model ID = BEATS; WG = 30, Hz;");
    ASSERT_EQ(p.Row("WB").source, "model article");
    EXPECT_EQ(p.panel->EditValue("WB", "25"), "");
    std::string expected = test::Article("first", "Model ID = BEATS; WG = 30, Hz;");
    expected.insert(expected.find("<!.>"), " WB = 25; ");
    EXPECT_EQ(p.w.c().txtProblemText.Text(), expected);
    EXPECT_EQ(p.w.window->Params().par_ValueOf("WB"), "25");
}

TEST(ParametersPanel, AValueTheModelCouldNotReadIsRefusedAndTheTextStays) {
    PanelWindow p("Model ID = BEATS; WG = 30, Hz;");
    const std::string before = p.w.c().txtProblemText.Text();
    EXPECT_EQ(p.panel->EditValue("WG", "fast"),
              "13 Type mismatch\r\nexception when reading and converting to type \"Double\" \r\nWG ... \r\n"
              "possibly from user input ... ");
    EXPECT_EQ(p.panel->EditValue("beats_number", "1e12"),
              "6 Overflow\r\nexception when reading and converting to type \"Long\" \r\nbeats_number ... \r\n"
              "possibly from user input ... ");
    EXPECT_EQ(p.panel->EditValue("title", "one; two"),
              "The value of \"title\" cannot be written as typed: \";\" ends an assignment.");
    EXPECT_EQ(p.w.c().txtProblemText.Text(), before);
    EXPECT_EQ(p.w.window->Params().par_ValueOf("WG"), "30");
}

TEST(ParametersPanel, UnappliedEditsAreNotedAndARunsReadsAreShown) {
    PanelWindow p("Model ID = BEATS; WG = 30, Hz;");
    EXPECT_EQ(p.panel->Rows().note, "");
    p.w.c().cmdEditOrView.Click();
    p.w.c().txtProblemText.SetUserText(test::Article("first", "Model ID = BEATS; WG = 31, Hz;"), false);
    EXPECT_EQ(p.panel->Rows().note,
              "The text pane holds edits that are not applied yet; the model reads the values below.");
    EXPECT_EQ(p.Row("WG").value, "30");

    p.panel->BeginRun();
    p.w.window->Params().par_DValueOf("WG");
    p.w.window->Params().par_Set("WB", "23", "Hz");
    p.w.window->Params().par_DValueOf("WB");
    p.panel->EndRun();
    p.w.window->Params().par_Set("WG", "40", "Hz");
    EXPECT_EQ(p.Row("WG").lastRun, "30");
    EXPECT_EQ(p.Row("WB").lastRun, "23");
    EXPECT_EQ(p.Row("WG").value, "40");
}

}  // namespace
}  // namespace vantrel
