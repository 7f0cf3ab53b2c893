/*
 * Checks how RowsInUse joins the parameter table, the declarations of a model, the article texts
 * and the values of the last run into rows for display. The first test compares whole rows,
 * including the source of a value and its marks; the second leaves out the declarations and gets
 * the bare table. No window is needed, since everything is passed in as plain values.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "params/parameter_table.h"
#include "ui/parameters_in_use.h"

namespace vantrel {
namespace {

using Marks = std::vector<std::string>;

// Rows are expected in the order of the declarations, not of the table. "Model ID" is in the table
// but not declared, so it gets no row; WB is declared but not in the table, so it gets one with an
// empty value and kMissing.
TEST(ParametersInUse, EachRowTellsTheReadItsSourceAndWhatIsWrong) {
    const std::vector<ParameterDeclaration> declared = {
        {"WG", ParameterType::Float64, "first frequency, Hz"},
        {"WB", ParameterType::Float64, "second frequency, Hz"},
        {"beats_number", ParameterType::Integer32, "beats"},
        {"horizontal_nodes", ParameterType::Integer32, "samples"},
        {"title", ParameterType::Text, "title"},
        {"view", ParameterType::Integer16, "node"},
        {"old", ParameterType::Float64, "a value from an earlier article"},
    };
    ArticleTexts articles;
    articles.model = "<!computer:> Model ID = BEATS; title = Beats; WG = 3; <!.>";
    // A comma begins the units, so "1,5" gives the value 1 with the units "5", which earns
    // kNumberUnits. WG is also in the model article as 3, but the problem article holds the value
    // in use and is named as the source.
    articles.problem = "<!computer:> WG = 1,5; beats_number = 1e12; horizontal_nodes = abc; view = 2; <!.>";
    articles.shown = articles.problem;
    ParameterTable t;
    // The table differs from the articles on purpose: view is 7 here and 2 in the problem article,
    // so its source is an applied edit; old is in neither article, so it is marked kLineDeleted as
    // well.
    for (auto [n, v, u] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"Model ID", "BEATS", ""}, {"title", "Beats", ""}, {"WG", "1", "5"}, {"beats_number", "1e12", ""},
             {"horizontal_nodes", "abc", ""}, {"view", "7", ""}, {"old", "9.5", "s"}})
        t.par_Add(n, v, u);
    const std::map<std::string, std::string> lastRun = {{"WG", "1"}};

    const ParametersInUse in = RowsInUse(t, &declared, articles, lastRun);
    EXPECT_EQ(in.note, "");
    struct Want {
        std::string name, value, units, readAs, source;
        Marks marks;
        std::string lastRun;
    };
    // The start shared by the expected texts for a missing value and for one that is no number.
    // 1e12 is a number but too large for a 32-bit integer, so beats_number gets the overflow text
    // instead.
    const std::string mismatch = "13 Type mismatch\r\nexception when reading and converting to type \"";
    const std::vector<Want> want = {
        {"WG", "1", "5", "1", "problem article", {mark::kNumberUnits}, "1"},
        {"WB", "", "", mismatch + "Double\" \r\nWB ... \r\npossibly from user input ... ", "", {mark::kMissing}, ""},
        {"beats_number", "1e12", "", "6 Overflow\r\nexception when reading and converting to type \"Long\" \r\nbeats_number ... \r\npossibly from user input ... ",
         "problem article", {mark::kOutOfRange}, ""},
        {"horizontal_nodes", "abc", "", mismatch + "Long\" \r\nhorizontal_nodes ... \r\npossibly from user input ... ",
         "problem article", {mark::kNoNumber}, ""},
        {"title", "Beats", "", "Beats", "model article", {}, ""},
        {"view", "7", "", "7", "applied edit", {}, ""},
        {"old", "9.5", "s", "9.5", "applied edit", {mark::kLineDeleted}, ""},
    };
    ASSERT_EQ(in.rows.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const ParameterRow& r = in.rows[i];
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(r.name, want[i].name);
        EXPECT_EQ(r.value, want[i].value);
        EXPECT_EQ(r.units, want[i].units);
        EXPECT_EQ(r.readAs, want[i].readAs);
        EXPECT_EQ(r.source, want[i].source);
        EXPECT_EQ(r.marks, want[i].marks);
        EXPECT_EQ(r.lastRun, want[i].lastRun);
    }
}

// A null declaration list stands for an unknown model ID. The name "a" is added twice and must
// give one row with the later value, 2. The note joins two sentences, the one on unapplied edits
// first.
TEST(ParametersInUse, WithoutSuchAModelTheTableIsListedAsItIs) {
    ParameterTable t;
    t.par_Add("Model ID", "NOTHING", "");
    t.par_Add("a", "1", "m");
    t.par_Add("a", "2", "m");
    ArticleTexts articles;
    articles.unappliedEdits = true;
    const ParametersInUse in = RowsInUse(t, nullptr, articles, {});
    EXPECT_EQ(in.note,
              "The text pane holds edits that are not applied yet; the model reads the values below. "
              "There is no model with the ID \"NOTHING\": the table as it is.");
    ASSERT_EQ(in.rows.size(), 2u);
    EXPECT_EQ(in.rows[0].name, "Model ID");
    EXPECT_EQ(in.rows[1].name, "a");
    EXPECT_EQ(in.rows[1].value, "2");
}

}  // namespace
}  // namespace vantrel
