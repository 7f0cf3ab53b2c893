// The values beside the article: a value typed there changes exactly its
// characters in the article's text and is an edit like one typed in the text
// pane (Apply applies it, Run asks about it, nothing is saved); what the
// model cannot read is written all the same and said in plain words; the
// article gives up the right part of its place while the form shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "params/parameter_table.h"
#include "support/core_window.h"
#include "ui/main_window.h"
#include "ui/values_form.h"

namespace vantrel {
namespace {

const std::string crlf = "\r\n";

struct Window {
    test::CoreWindow w;
    std::string problemPath;
    Window() {
        w.AddModel("beats", "Model ID = BEATS; WG = 20, Hz; WB = 22, Hz;");
        problemPath = w.AddProblem("beats", "first", "Model ID = BEATS; WG = 30, Hz;");
        w.Start();
    }
    ValuesForm& form() { return w.window->Values(); }
    MainControls& c() { return w.c(); }
    ValuesFormRow Row(const std::string& name) {
        for (const ValuesFormRow& r : form().View().rows)
            if (r.name == name) return r;
        ADD_FAILURE() << "no row " << name;
        return {};
    }
};

TEST(ValuesForm, AValueTypedIsWrittenInPlaceNotAppliedAndSaidInPlainWords) {
    struct Case {
        const char* name;
        const char* typed;
        const char* inText;  // what stands in the problem's block after it ("" when refused)
        const char* reads;
        bool marked;
        const char* refused;
    };
    for (const Case& k : {
             Case{"WG", "33.5", "Model ID = BEATS; WG = 33.5, Hz;", "The model reads 33.5 once applied.", false, ""},
             // Refused by nothing: it stands in the text, and the row says what will not do.
             Case{"WG", "20x15", "Model ID = BEATS; WG = 20x15, Hz;", "WG = 20x15 is not a number.", true, ""},
             Case{"horizontal_nodes", "5", "Model ID = BEATS; WG = 30, Hz; horizontal_nodes = 5; ",
                  "horizontal_nodes = 5 is below 10.", true, ""},
             // What the text cannot hold as typed is refused, and the text stays.
             Case{"WG", "one; two", "", "The model reads 30.", false,
                  "The value of \"WG\" cannot be written as typed: \";\" ends an assignment."},
         }) {
        SCOPED_TRACE(std::string(k.name) + " = " + k.typed);
        Window t;
        const std::string before = t.c().txtProblemText.Text();
        EXPECT_EQ(t.form().View().note,
                  "Type a value and press Enter. Apply Parameters makes the model use it; Run asks first.");
        EXPECT_EQ(t.form().Edit(k.name, k.typed), k.refused);
        const bool written = std::string(k.refused).empty();
        std::string expected = test::Article("first", written ? k.inText : "Model ID = BEATS; WG = 30, Hz;");
        if (std::string(k.name) == "horizontal_nodes") {
            expected = test::Article("first", "Model ID = BEATS; WG = 30, Hz;");
            expected.insert(expected.find("<!.>"), " horizontal_nodes = 5; ");
        }
        EXPECT_EQ(t.c().txtProblemText.Text(), written ? expected : before);
        const ValuesFormRow row = t.Row(k.name);
        EXPECT_EQ(row.value, written ? k.typed : "30");
        EXPECT_EQ(row.reads, k.reads);
        EXPECT_EQ(row.marked, k.marked);
        EXPECT_EQ(row.unapplied, written);
        EXPECT_EQ(t.form().View().note,
                  written ? "Values typed are not applied yet: Apply Parameters makes the model use them; Run asks first."
                          : "Type a value and press Enter. Apply Parameters makes the model use it; Run asks first.");
        // The model reads the old value until it is applied; nothing is saved.
        EXPECT_EQ(t.w.window->Params().par_ValueOf("WG"), "30");
        EXPECT_EQ(test::ReadFileBytes(t.problemPath), test::Article("first", "Model ID = BEATS; WG = 30, Hz;"));
        // An edit like any other of the text: Save and Apply are offered.
        EXPECT_EQ(t.c().cmdApply0.Enabled(), written);
        EXPECT_EQ(t.c().cmdSaveSilently0.Enabled(), written);
    }
}

TEST(ValuesForm, ApplyAppliesItInEitherViewAndRunAsksAboutIt) {
    for (const char* view : {"BROWSER", "TEXT"}) {
        SCOPED_TRACE(view);
        Window t;
        if (std::string(view) == "TEXT") t.c().mnuText.Click();
        ASSERT_EQ(t.w.s().ViewerState, view);
        ASSERT_EQ(t.form().Edit("WG", "33.5"), "");
        t.c().cmdApply0.Click();
        EXPECT_EQ(t.w.window->Params().par_ValueOf("WG"), "33.5");
        EXPECT_FALSE(t.c().cmdApply0.Enabled());
        EXPECT_EQ(t.Row("WG").reads, "The model reads 33.5.");
        EXPECT_FALSE(t.Row("WG").unapplied);
    }

    Window t;
    ASSERT_EQ(t.form().Edit("WB", "25"), "");
    t.w.desktop.questionAnswers.push_back("Cancel");
    t.c().cmdRun0.Click();
    ASSERT_EQ(t.w.desktop.questions.size(), 1u);
    EXPECT_EQ(t.w.desktop.questions[0].prompt,
              "The article" + crlf + t.problemPath + crlf +
                  "has edits in the text pane that are not applied; the run would not see them:" + crlf +
                  "WB = 25 (the run would read 22, Hz)");
    EXPECT_EQ(t.w.window->Params().par_ValueOf("WB"), "22");

    // Choosing another article asks about it as about any edit not saved.
    t.w.desktop.questionAnswers.push_back("Cancel");
    t.c().cmdToggleModelProblem.Click();
    ASSERT_EQ(t.w.desktop.questions.size(), 2u);
    EXPECT_EQ(t.w.desktop.questions[1].buttons, (std::vector<std::string>{"Save", "Discard", "Cancel"}));
    EXPECT_EQ(t.w.s().SourceState, "PROBLEM");
}

TEST(ValuesForm, TheProblemsOwnValuesComeFirstInItsOrderThenTheModelsInTheModelsOrder) {
    struct Case {
        std::vector<std::string> problem;  // the names the problem's article sets, in its order
        std::vector<std::string> rows;
    };
    for (const Case& k : {
             Case{{"d", "b"}, {"d", "b", "a", "c", "e"}},
             Case{{"b", "d"}, {"b", "d", "a", "c", "e"}},
             // Names the model does not read, and a name set twice, take no row.
             Case{{"Model ID", "title", "e", "x", "a", "e"}, {"e", "a", "b", "c", "d"}},
             Case{{}, {"a", "b", "c", "d", "e"}},
         }) {
        std::vector<ValuesFormRow> model;
        for (const char* name : {"a", "b", "c", "d", "e"})
            model.push_back({name, std::string("value of ") + name, "Hz", std::string("reads ") + name, false, false});
        std::vector<std::string> names;
        for (const ValuesFormRow& row : ValuesForm::ProblemFirst(model, k.problem)) {
            names.push_back(row.name);
            // Each row keeps its own content.
            EXPECT_EQ(row.value, "value of " + row.name);
            EXPECT_EQ(row.reads, "reads " + row.name);
        }
        EXPECT_EQ(names, k.rows);
    }

    // Through the form: the problem's article on disk decides, not a value
    // the form adds to the text.
    test::CoreWindow w;
    w.AddModel("beats", "Model ID = BEATS; WG = 20, Hz; WB = 22, Hz;");
    w.AddProblem("beats", "first", "Model ID = BEATS; WB = 25, Hz; WG = 30, Hz;");
    w.Start();
    ValuesForm& form = w.window->Values();
    ASSERT_EQ(form.Edit("beats_number", "3"), "");
    const std::vector<ValuesFormRow> rows = form.View().rows;
    std::vector<std::string> names;
    for (const ValuesFormRow& row : rows) names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<std::string>{"WB", "WG", "fist_graph_position", "graph_width", "graph_hight", "y_min",
                                               "y_max", "graph_distance", "graph_color", "horizontal_nodes",
                                               "beats_number"}));
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0].value, "25");
    EXPECT_EQ(rows[0].units, "Hz");
    EXPECT_EQ(rows[0].reads, "The model reads 25.");
    EXPECT_EQ(rows[10].value, "3");
    EXPECT_EQ(rows[10].reads, "The model reads 3 once applied.");
}

TEST(ValuesForm, WithoutAnArticleNothingIsWrittenAndTheFieldsSaySo) {
    Window t;
    t.c().mnuReadme.Click();
    ASSERT_TRUE(t.w.s().TextPaneArticle.empty());
    const std::string help = t.c().txtProblemText.Text();
    EXPECT_FALSE(t.form().View().editable);
    EXPECT_EQ(t.form().View().note, "The text pane holds no article whose values can be changed.");
    EXPECT_EQ(t.form().Edit("WG", "40"), "The text pane holds no article whose values can be changed.");
    EXPECT_EQ(t.c().txtProblemText.Text(), help);
}

TEST(ValuesForm, TheArticleGivesUpTheRightOfItsPlaceWhileTheFormShows) {
    Window t;
    MainControls& c = t.c();
    c.frmMain.SetWidth(15360);
    c.frmMain.SetHeight(11520);
    t.w.window->Form_Resize();
    const int w = 15360 - 350, h = 11520 - 1150 - c.fraMain.Height();
    ASSERT_TRUE(t.w.viewer.Visible());
    EXPECT_FALSE(c.fraValues.Visible());
    EXPECT_FALSE(c.mnuValues.Checked());
    EXPECT_EQ(c.mnuValues.Caption(), "Value&s Beside the Article");
    EXPECT_EQ(c.mnuValues.Shortcut(), "Alt+K");

    c.mnuValues.Click();
    EXPECT_TRUE(c.mnuValues.Checked());
    EXPECT_TRUE(c.fraValues.Visible());
    const int form = 5400;
    for (const Control* pane : {static_cast<const Control*>(&t.w.viewer), static_cast<const Control*>(&c.txtProblemText)}) {
        EXPECT_EQ(pane->Left(), 120);
        EXPECT_EQ(pane->Width(), w - form - ValuesForm::kGap);
    }
    EXPECT_EQ(c.fraValues.Left(), 120 + w - form);
    EXPECT_EQ(c.fraValues.Top(), 200);
    EXPECT_EQ(c.fraValues.Width(), form);
    EXPECT_EQ(c.fraValues.Height(), h);
    // The graphs' panes keep the whole width.
    EXPECT_EQ(c.fraSnapShot.Width(), w);

    // Beside the article only: hidden with it, back with it.
    c.cmdHideArticles.Click();
    EXPECT_FALSE(c.fraValues.Visible());
    c.cmdHideArticles.Click();
    EXPECT_TRUE(c.fraValues.Visible());

    c.mnuValues.Click();
    EXPECT_FALSE(c.fraValues.Visible());
    EXPECT_EQ(t.w.viewer.Width(), w);
    EXPECT_EQ(c.txtProblemText.Width(), w);

    // A narrow window keeps the article the larger part.
    EXPECT_EQ(ValuesForm::FormWidth(13000), 5200);
    EXPECT_EQ(ValuesForm::FormWidth(6000), 3300);
}

}  // namespace
}  // namespace vantrel
