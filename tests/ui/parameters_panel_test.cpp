/*
 * Edits parameters through ParametersPanel in a started window and checks the text pane, the table
 * and the saved file afterwards. EditValue returns an empty string on success or the reason for a
 * refusal; on success it changes the pane's text and hands it to the apply function, which parses
 * it into the table, while the file stays as it was until the save button is clicked. The later
 * tests repeat this for articles in several encodings, for values that an article could not give
 * back, and for the listener that hears of changed rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/windows_1252.h"
#include "params/article_encoding.h"
#include "params/parameter_table.h"
#include "params/problem_parser.h"
#include "support/core_window.h"
#include "ui/parameters_panel.h"

namespace vantrel {
namespace {

// A window with one model, BEATS, and one problem article, plus a panel built on the window's own
// state, text pane and table. The lambda given to SetApply holds this, so the object must stay
// where it was built.
struct PanelWindow {
    test::CoreWindow w;
    std::string problemPath;
    // Declared after w, so it is destroyed first, while the pane and the table it refers to still
    // exist.
    std::unique_ptr<ParametersPanel> panel;
    // Wraps the block in a complete article; the unused int of the other constructor only tells
    // the two overloads apart.
    explicit PanelWindow(const std::string& problemBlock) : PanelWindow(test::Article("first", problemBlock), 0) {}
    // The problem article's file holds exactly these bytes.
    PanelWindow(const std::string& problemBytes, int) {
        w.AddModel("beats", "Model ID = BEATS; WG = 20, Hz; WB = 22, Hz;");
        problemPath = w.folder.Write("Models/beats/Problems/first/index.htm", problemBytes);
        // The articles have to be on disk before this, because the startup loads them into the
        // pane and the table.
        w.Start();
        panel = std::make_unique<ParametersPanel>(w.s(), w.c().txtProblemText, w.window->Params(),
                                                  w.window->Models());
        // Applies an edit by parsing the text into the table and then recording it as the text
        // last parsed, so that the pane does not count as holding unapplied edits.
        panel->SetApply([this](const std::string& text) {
            ParseProblem(text, w.window->Params(), w.desktop);
            w.s().TextPaneParsed = text;
        });
    }
    const ParameterRow& Row(const std::string& name) {
        // Static so that the returned reference outlives the call. It stays valid until the next
        // Row(), which overwrites the rows, even when called for another window.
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
    // 7 is the length of "WG = 30"; the units after it must survive the edit.
    expected.replace(expected.find("WG = 30"), 7, "WG = 33.5");
    EXPECT_EQ(p.w.c().txtProblemText.Text(), expected);
    EXPECT_EQ(p.w.window->Params().par_DValueOf("WG"), 33.5);
    EXPECT_EQ(p.Row("WG").source, "applied edit");
    EXPECT_EQ(p.Row("WG").readAs, "33.5");
    // Nothing is saved until the user saves.
    EXPECT_EQ(test::ReadFileBytes(p.problemPath), test::Article("first", "Model ID = BEATS; WG = 30, Hz;"));
    EXPECT_TRUE(p.w.c().cmdSaveSilently0.Enabled());
}

// WB comes from the model's article, so the edit must not touch that article: it adds an
// assignment just before the end mark of the problem's block, where it takes precedence over the
// model's 22.
TEST(ParametersPanel, AValueFromTheModelIsAddedToTheProblemsBlock) {
    PanelWindow p("Model ID = BEATS; WG = 30, Hz;");
    ASSERT_EQ(p.Row("WB").source, "model article");
    EXPECT_EQ(p.panel->EditValue("WB", "25"), "");
    std::string expected = test::Article("first", "Model ID = BEATS; WG = 30, Hz;");
    expected.insert(expected.find("<!.>"), " WB = 25; ");
    EXPECT_EQ(p.w.c().txtProblemText.Text(), expected);
    EXPECT_EQ(p.w.window->Params().par_ValueOf("WB"), "25");
}

// The first two refusals are the messages the model's own typed read would give, the third
// concerns the way an article is written. beats_number is in neither article, yet its declared
// type is still checked. A refusal leaves both pane and table alone.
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
    // The table still holds the value parsed before the typing.
    EXPECT_EQ(p.Row("WG").value, "30");

    // Reads between BeginRun() and EndRun() are recorded with the value they had then. WB is set
    // to 23 before its read, so 23 is noted; WG becomes 40 after the run, which changes its
    // current value but not the 30 of the last run.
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

// An article's text (UTF-8 here) as its file holds it, and as the text pane
// holds it: Windows-1252 bytes, UTF-8, or UTF-8 for UTF-16 and UTF-32.
struct Encoded {
    const char* name;
    bool codePage;
    // Used only when codePage is false.
    FileEncoding encoding;
    // The code page conversion yields no value for a character Windows-1252 lacks, and the result
    // is dereferenced unchecked, so the texts used here must fit the code page.
    std::string File(const std::string& text) const {
        return codePage ? *Utf8ToWindows1252(text) : EncodeArticleFile(text, encoding);
    }
    std::string Pane(const std::string& text) const { return codePage ? *Utf8ToWindows1252(text) : text; }
};
const Encoded kEncodings[] = {{"Windows-1252", true, FileEncoding::Bytes},
                              {"UTF-8", false, FileEncoding::Bytes},
                              {"UTF-16LE", false, FileEncoding::Utf16LE},
                              {"UTF-16BE", false, FileEncoding::Utf16BE},
                              {"UTF-32LE", false, FileEncoding::Utf32LE},
                              {"UTF-32BE", false, FileEncoding::Utf32BE}};

const std::string kLaenge = "L\xC3\xA4nge", kCafe = "caf\xC3\xA9";
const std::string kBlock = "Model ID = BEATS; WG = 30, Hz; " + kLaenge + " = 2, m; title = " + kCafe + ";";

// Replaces the first occurrence. The text must contain it: otherwise find() gives npos and
// replace() throws std::out_of_range.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Three edits run through six encodings: the value of a name with an umlaut, a value with an
// accent, and a name the article does not have yet. Names and values are passed in UTF-8, whatever
// the article holds.
TEST(ParametersPanel, NamesAndValuesAreMatchedAndWrittenInTheArticlesOwnEncoding) {
    const std::string article = test::Article("first", kBlock);
    struct Edit {
        std::string name, value, edited;
    };
    // The literal is split because "e" is a hexadecimal digit and would otherwise become part of
    // the escape before it.
    const std::string groesse = "Gr\xC3\xB6\xC3\x9F" "e";
    for (const Edit& e : {Edit{kLaenge, "3", Replaced(article, kLaenge + " = 2", kLaenge + " = 3")},
                          Edit{"title", "Th\xC3\xA9", Replaced(article, kCafe, "Th\xC3\xA9")},
                          Edit{groesse, "5", Replaced(article, "\r\n<!.>", "\r\n " + groesse + " = 5; <!.>")}}) {
        for (const Encoded& enc : kEncodings) {
            const std::string label = std::string(enc.name) + ", " + e.name;
            PanelWindow p(enc.File(article), 0);
            // Makes sure that the file was decoded as intended before anything is edited.
            ASSERT_EQ(p.w.c().txtProblemText.Text(), enc.Pane(article)) << label;
            EXPECT_EQ(p.panel->EditValue(e.name, e.value), "") << label;
            EXPECT_EQ(p.w.c().txtProblemText.Text(), enc.Pane(e.edited)) << label;
            // One entry of the name, in the article's bytes, with the value.
            const ParameterTable& t = p.w.window->Params();
            // Counting shows that the edit replaced the entry and did not add a second one under
            // another spelling of the name. Table entries are numbered from 1.
            int named = 0;
            for (int k = 1; k <= t.Count(); ++k) {
                if (t.Name(k) != enc.Pane(e.name)) continue;
                ++named;
                EXPECT_EQ(t.Value(k), enc.Pane(e.value)) << label;
            }
            EXPECT_EQ(named, 1) << label;
            // True only for the code page article with a name outside ASCII: there the UTF-8
            // spelling must find nothing, as the table holds the Windows-1252 bytes.
            if (enc.Pane(e.name) != e.name) {
                EXPECT_EQ(t.par_ValueOf(e.name), "") << label;
            }
            // Saved, the file is the edited text in its own encoding.
            p.w.c().cmdSaveSilently0.Click();
            EXPECT_EQ(test::ReadFileBytes(p.problemPath), enc.File(e.edited)) << label;
        }
    }
}

// Each value would come back from the article changed or cut short: a letter the code page lacks,
// a semicolon that ends the assignment, a comma that begins the units, and "&lt", which is read as
// an entity even without its semicolon.
TEST(ParametersPanel, AnEditTheArticleWouldNotReadBackIsRefusedNamingTheParameterAndWhy) {
    struct Case {
        bool codePage;
        std::string name, value, refusal;
    };
    const std::string as = "\" cannot be written as typed: ";
    for (const Case& c : {Case{true, "title", "\xCE\xB1",
                               "The value of \"title" + as + "the article's code page, Windows-1252, has no \"\xCE\xB1\"."},
                          Case{true, kLaenge, "3;4", "The value of \"" + kLaenge + as + "\";\" ends an assignment."},
                          Case{false, "title", "1,5", "The value of \"title" + as + "\",\" begins the units."},
                          Case{false, "title", "&lt", "The value of \"title" + as + "the article would read it as \"<\"."},
                          Case{true, "title", "\xC3\xA9&lt",
                               "The value of \"title" + as + "the article would read it as \"\xC3\xA9<\"."}}) {
        const Encoded& enc = kEncodings[c.codePage ? 0 : 1];
        PanelWindow p(enc.File(test::Article("first", kBlock)), 0);
        const std::string before = p.w.c().txtProblemText.Text();
        EXPECT_EQ(p.panel->EditValue(c.name, c.value), c.refusal) << c.value;
        EXPECT_EQ(p.w.c().txtProblemText.Text(), before) << c.value;
        // The table must still hold the values of kBlock, in the article's encoding: the title, or
        // 2 for the other name.
        EXPECT_EQ(p.w.window->Params().par_ValueOf(enc.Pane(c.name)), enc.Pane(c.name == "title" ? kCafe : "2"))
            << c.value;
    }
}

// The untouched "&amp;" stays as written when "AT&T" becomes "AT&T Inc". A cleared value is
// written as one blank and read back as one. In the last case the addition goes into the first
// block, the later "WG = 40" stays in the text, and the table must give 45.
TEST(ParametersPanel, ClearedEntityAndSkippedBlockValuesAreReadBackAsTyped) {
    struct Case {
        const char* name;
        std::string block, parameter, value, edited, read;
    };
    for (const Case& c : {Case{"written with an entity", "Model ID = BEATS; title = AT&amp;T;", "title", "AT&T Inc",
                               "Model ID = BEATS; title = AT&amp;T Inc;", "AT&T Inc"},
                          Case{"cleared", "Model ID = BEATS; title=Foo;", "title", "", "Model ID = BEATS; title= ;",
                               " "},
                          Case{"after an empty block", "Model ID = BEATS;\r\n<!.><!computer:><!.><!computer:> WG = 40;",
                               "WG", "45", "Model ID = BEATS;\r\n WG = 45; <!.><!computer:><!.><!computer:> WG = 40;",
                               "45"}}) {
        PanelWindow p(c.block);
        ASSERT_EQ(p.panel->EditValue(c.parameter, c.value), "") << c.name;
        EXPECT_EQ(p.w.c().txtProblemText.Text(), test::Article("first", c.edited)) << c.name;
        EXPECT_EQ(p.w.window->Params().par_ValueOf(c.parameter), c.read) << c.name;
        // Edited again: the value the window shows is the one found.
        ASSERT_EQ(p.panel->EditValue(c.parameter, "7"), "") << c.name;
        EXPECT_EQ(p.w.window->Params().par_ValueOf(c.parameter), "7") << c.name;
    }
}

// For an article without a block the pane shows a remark after the text. The new block has to go
// before that remark, and the save has to leave the remark out.
TEST(ParametersPanel, AValueAddedToAnArticleWithoutBlocksIsSavedWithoutTheRemarkThePaneAdds) {
    PanelWindow p("<html>No block yet.</html>", 0);
    ASSERT_EQ(p.w.c().txtProblemText.Text(), "<html>No block yet.</html>\r\nexception when reading source");
    ASSERT_EQ(p.panel->EditValue("WG", "4"), "");
    EXPECT_EQ(p.w.c().txtProblemText.Text(),
              "<html>No block yet.</html><!computer:> WG = 4; <!.>\r\n\r\nexception when reading source");
    p.w.c().cmdSaveSilently0.Click();
    // The pane ends in two line breaks and the remark. The second break belongs to the remark and
    // goes with it; the first was added with the block and stays.
    EXPECT_EQ(test::ReadFileBytes(p.problemPath), "<html>No block yet.</html><!computer:> WG = 4; <!.>\r\n");
}

TEST(ParametersPanel, ARowsNameIsFoundByItsOwnBytesInAWindows1252Article) {
    // "\xC3\xA9" is two Windows-1252 letters here, though the bytes alone
    // would read as UTF-8.
    const std::string article = test::Article("first", "Model ID = BEATS; title = caf\xE9; \xC3\xA9 = 1;");
    PanelWindow p(article, 0);
    ASSERT_EQ(p.panel->EditValue("\xC3\xA9", "2"), "");
    EXPECT_EQ(p.w.c().txtProblemText.Text(), Replaced(article, "\xC3\xA9 = 1", "\xC3\xA9 = 2"));
}

// The window that shows the rows is told after each change of what they are
// made of, and of nothing else; the pane and the table outlive the panel.
TEST(ParametersPanel, ItsListenerHearsEachChangeOfWhatTheRowsAreMadeOf) {
    PanelWindow p("Model ID = BEATS; WG = 30, Hz;");
    int told = 0;
    p.panel->SetRowsChangedListener([&] { ++told; });
    // The state words are plain strings that announce nothing, so the panel listens to the label
    // that displays them.
    p.panel->Follow(p.w.c().lblState);
    const std::string text = p.w.c().txtProblemText.Text();
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"the user types in the pane", [&] { p.w.c().txtProblemText.SetUserText(text + " ", false); }},
        {"the program sets the pane", [&] { p.w.c().txtProblemText.SetText(text); }},
        {"a value is set in the table", [&] { p.w.window->Params().par_Set("WG", "31", "Hz"); }},
        {"the table is parsed anew", [&] { ParseProblem(text, p.w.window->Params(), p.w.desktop); }},
        {"the table is cleared", [&] { p.w.window->Params().par_Clear(); }},
        {"a run starts", [&] { p.panel->BeginRun(); }},
        {"a run ends", [&] { p.panel->EndRun(); }},
        {"a state word shows", [&] { p.w.c().lblState.SetCaption("  Source: other"); }},
        {"a value is edited in the window", [&] { EXPECT_EQ(p.panel->EditValue("WG", "32"), ""); }},
    };
    // The cases run in order on one window, so the last edit starts from the table cleared
    // earlier. At least one call is asked for, not exactly one, as a single edit changes both the
    // pane and the table.
    for (const auto& c : cases) {
        told = 0;
        c.change();
        EXPECT_GE(told, 1) << c.what;
    }
    // Reads and looking at the rows change nothing.
    told = 0;
    (void)p.panel->Rows();
    (void)p.w.window->Params().par_DValueOf("WG");
    (void)p.panel->FilesRead();
    EXPECT_EQ(told, 0);
    // The files the rows compare with: the problem's article, and the model's.
    const std::vector<std::string> files = p.panel->FilesRead();
    EXPECT_NE(std::find(files.begin(), files.end(), p.problemPath), files.end());
    EXPECT_EQ(files.size(), 2u);

    // An empty function takes the listener away, and a later change must pass without a call.
    p.panel->SetRowsChangedListener({});
    p.w.c().txtProblemText.SetText(text);
    EXPECT_EQ(told, 0);
    p.panel->SetRowsChangedListener([&] { ++told; });
    // The listener is set again before the panel goes, so silence afterwards shows that the panel
    // detached itself from the pane, the label and the table, and not merely that nobody was
    // listening.
    p.panel.reset();
    p.w.c().txtProblemText.SetText(text);
    p.w.c().lblState.SetCaption("  Source: again");
    p.w.window->Params().par_Clear();
    EXPECT_EQ(told, 0);
}

}  // namespace
}  // namespace vantrel
