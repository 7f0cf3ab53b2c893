// The shipped articles ask only what the window allows. Run works only while
// a problem is shown, so each model article names a problem of its own that
// runs the model article's values; a problem runs the values its article
// gives whichever problem was shown before it; and no article sends the
// student to the model article to run it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "library/paths.h"
#include "support/location_of.h"
#include "params/folder_title.h"
#include "params/parameter_table.h"
#include "support/core_window.h"
#include "ui/article_pane.h"

namespace vantrel {
namespace {
namespace fs = std::filesystem;

fs::path ShippedModels() { return fs::path(VANTREL_LIBRARY_DIR) / "Models"; }

std::vector<std::string> SortedFolders(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_directory()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

using test::LocationOf;

using Values = std::map<std::string, std::string>;

// The core window on a copy of the shipped library; models and problems are
// chosen as the Model: and Problem: commands choose them.
struct Library : test::CoreWindow {
    Library() {
        fs::copy(fs::path(VANTREL_LIBRARY_DIR), folder.Path(), fs::copy_options::recursive);
        Start();
    }
    std::string ModelPath(const std::string& model) const { return ModelsFolder() + "/" + model; }
    // A model chosen: the table emptied, the model article shown.
    void ChooseModel(const std::string& model) {
        s().CurrentModel = LocationOf(ModelPath(model) + "/index.htm");
        window->Article().CleanAndStartModel();
    }
    // A problem chosen: its article shown and read on top of the table.
    void ChooseProblem(const std::string& model, const std::string& problem) {
        s().CurrentProblem = LocationOf(ModelPath(model) + "/Problems/" + problem + "/index.htm");
        s().SourceState = "MODEL";
        window->Article().cmdToggleModelProblem_Click();
    }
    std::string Caption(const std::string& model, const std::string& problem) {
        return FolderTitle(LocationOf(ModelPath(model) + "/Problems/" + problem + "/index.htm"), desktop);
    }
    Values InUse() const {
        ParameterTable& t = window->Params();
        Values v;
        for (int k = 1; k <= t.Count(); ++k) v[t.Name(k)] = t.par_ValueOf(t.Name(k));
        return v;
    }
};

TEST(ShippedArticles, EveryProblemRunsItsOwnValuesWhicheverProblemWasShownBefore) {
    Library w;
    for (const std::string& model : SortedFolders(ShippedModels())) {
        const std::vector<std::string> problems = SortedFolders(ShippedModels() / model / "Problems");
        for (const std::string& shown : problems) {
            w.ChooseModel(model);
            w.ChooseProblem(model, shown);
            const Values own = w.InUse();
            for (const std::string& before : problems) {
                if (before == shown) continue;
                w.ChooseModel(model);
                w.ChooseProblem(model, before);
                w.ChooseProblem(model, shown);
                EXPECT_EQ(w.InUse(), own) << model << ": " << shown << " shown after " << before;
            }
        }
    }
    EXPECT_TRUE(w.desktop.boxes.empty());
}

TEST(ShippedArticles, EachModelArticleNamesAProblemThatRunsTheModelArticlesValues) {
    Library w;
    for (const std::string& model : SortedFolders(ShippedModels())) {
        SCOPED_TRACE(model);
        w.ChooseModel(model);
        EXPECT_FALSE(w.c().cmdRun0.Enabled());
        const Values modelValues = w.InUse();
        const std::string article = ReadWhole(ShippedModels() / model / "index.htm");
        std::vector<std::string> runningTheModel, named;
        for (const std::string& problem : SortedFolders(ShippedModels() / model / "Problems")) {
            w.ChooseModel(model);
            w.ChooseProblem(model, problem);
            if (w.InUse() != modelValues) continue;
            EXPECT_TRUE(w.c().cmdRun0.Enabled()) << problem;
            const std::string caption = w.Caption(model, problem);
            runningTheModel.push_back(caption);
            if (article.find(caption) != std::string::npos) named.push_back(caption);
        }
        EXPECT_FALSE(runningTheModel.empty()) << "no problem runs the values of the model article";
        EXPECT_FALSE(named.empty()) << "the model article names none of the problems that run its values";
    }
}

// The prose of an article, sentence by sentence: parameter blocks, the head
// and tags left out, entities read as blanks.
std::vector<std::string> Sentences(std::string html) {
    const auto cut = [&html](const std::string& open, const std::string& close) {
        for (std::size_t a; (a = html.find(open)) != std::string::npos;) {
            const std::size_t b = html.find(close, a);
            html.erase(a, b == std::string::npos ? std::string::npos : b + close.size() - a);
        }
    };
    cut("<head>", "</head>");
    cut("<!computer:>", "<!.>");
    html = std::regex_replace(html, std::regex("<[^>]*>"), " ");
    html = std::regex_replace(html, std::regex("&[#a-zA-Z0-9]+;"), " ");
    html = std::regex_replace(html, std::regex("\\s+"), " ");
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const bool end = (html[i] == '.' || html[i] == '!' || html[i] == '?') &&
                         (i + 1 == html.size() || html[i + 1] == ' ');
        if (!end) continue;
        out.push_back(html.substr(start, i + 1 - start));
        start = i + 1;
    }
    if (start < html.size()) out.push_back(html.substr(start));
    return out;
}

// Whether a sentence sends the reader to the model article to run it there,
// which the window does not allow.
bool SendsToRunTheModelArticle(const std::string& sentence) {
    static const std::regex go(
        R"(\b(open|show|display|choose|select|switch to|go back to|return to)\b.*\bmodel('s)? article\b.*\brun\b)",
        std::regex::icase);
    static const std::regex runThere(R"(\brun\b.*\b(in|from|on) the model('s)? article\b)", std::regex::icase);
    return std::regex_search(sentence, go) || std::regex_search(sentence, runThere);
}

TEST(ShippedArticles, TheSentenceCheckFindsARunSentToTheModelArticle) {
    struct Case {
        const char* sentence;
        bool sends;
    };
    for (const Case& c : {
             Case{"Without pressing Clean Graphs, open the model article and run the Earth: two circles.", true},
             Case{"Show the model's article and Run it.", true},
             Case{"Run the defaults in the model article.", true},
             Case{"Choose the problem The Earth Around The Sun and run it.", false},
             Case{"This problem runs the model article's own values.", false},
             Case{"Look at the formula for k in the model article.", false},
             Case{"The two boundaries charge as in the model article, but within the first 20 steps.", false},
         })
        EXPECT_EQ(SendsToRunTheModelArticle(c.sentence), c.sends) << c.sentence;
    EXPECT_EQ(Sentences("<head><title>t</title></head><p>One&nbsp;two.</p><!computer:>x = 1;<!.><li>Open it</li>"),
              (std::vector<std::string>{" One two.", " Open it "}));
}

TEST(ShippedArticles, NoArticleSendsTheStudentToTheModelArticleToRunIt) {
    int articles = 0;
    for (const auto& e : fs::recursive_directory_iterator(ShippedModels())) {
        if (e.path().filename() != "index.htm") continue;
        ++articles;
        for (const std::string& sentence : Sentences(ReadWhole(e.path())))
            EXPECT_FALSE(SendsToRunTheModelArticle(sentence))
                << fs::relative(e.path(), ShippedModels()).string() << ":" << sentence;
    }
    EXPECT_GT(articles, 3);
}

}  // namespace
}  // namespace vantrel
