// A monkey at the window: at every yield of a run or a parse, and between
// them, a seeded random command of the window runs (every button and menu
// item, the tab strip, the check box, typing, the Model:/Problem: choice, the
// save dialogs, End). Afterwards and at every step: no exception but the end
// of the program escapes, the captions agree with the state, and no article
// changed unless a save command wrote it, and then only with its own text.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "run/run_control.h"
#include "support/core_window.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::CoreWindow;

// Small runs of each model: the monkey gets to every part of them quickly.
const char* const kBeats =
    "Model ID = BEATS; fist_graph_position = 2000; graph_width = 1000; graph_hight = 2000; y_min = -2;"
    " y_max = 2; graph_distance = 2200; graph_color = 65535; horizontal_nodes = 60; WG = 100; WB = 110;"
    " beats_number = 2; view_at_number = 3; title = Beats";
const char* const kTwoBodies =
    "Model ID = TWO BODIES IN SPACE; G = 6.67e-11; Earth_Sun_Distance = 1.496e11; MSun = 1.989e30;"
    " MEarth = 6e24; tau = 864000; m = 6e24; x = 1.496e11; y = 0; z = 0; Vx = 0; Vy = 29780; Vz = 0;"
    " t_max = 3.15e7; x_center = 6000; y_center = 4000; scale_r = 3000; sun_color = 65535";
const char* const kConductivity =
    "Model ID = ONE DIMENTIONAL CONDUCTIVITY; x_max = 20; t_max = 12; length = 0.2; time_length = 1e-9;"
    " conductivity = 1e-3; beginning_conductivity = 2e-3; end_conductivity = 5e-4; potential = 1;"
    " distributed_charge = 1e-12; first_charge = 5e-12; G_min = 0; G_max = 4e-3; G_color = 65280;"
    " G_title = Conductivity; J_min = -0.1; J_max = 0.1; J_color = 255; J_title = Current;"
    " Q_min = -1e-11; Q_max = 1e-11; Q_color = 65535; Q_title = Charge; E_min = -10; E_max = 10;"
    " E_color = 16711935; E_title = Field; P_min = 0; P_max = 2; Potential_color = 16776960;"
    " Potential_title = Potential; view_at_number = 5; title = Conductor";

struct ModelArticles {
    const char* folder;
    const char* block;
};
const ModelArticles kModels[] = {
    {"beats", kBeats}, {"one_dimentional_conductivity", kConductivity}, {"two_bodies_in_space", kTwoBodies}};

// The title is the article's mark: a file that changed must still carry its
// own and no other.
std::string Mark(const std::string& relative) { return "article " + relative; }

class Monkey {
public:
    Monkey(unsigned seed, const ModelArticles& model) : m_rng(seed), m_model(model) {
        for (const ModelArticles& m : kModels) {
            Add(std::string("Models/") + m.folder + "/index.htm", m.block);
            Add(std::string("Models/") + m.folder + "/Problems/first/index.htm", "");
            Add(std::string("Models/") + m.folder + "/Problems/second/index.htm", "title = second");
        }
        for (const char* help : {"Readme.txt", "problem_file_format.txt", "HowToAddModelAndProblems.txt"})
            w.folder.Write(std::string("Readme/") + help, std::string("help text ") + help + "\r\n");
        m_saves = w.folder.MakeFolder("saves");
        for (const auto& [path, bytes] : m_original) m_marks[path] = Mark(fs::relative(path, w.folder.Path()));
        w.desktop.nestedYieldActions = true;
        w.desktop.onEveryYield = [this](long) {
            CheckPanes("at a yield");
            Act();
        };
        Start();
    }

    // Random commands, Run more often than the others.
    void Play(int events) {
        while (m_events < events) {
            if (m_rng() % 4 == 0 && w.c().cmdRun0.Enabled())
                Guarded([&] { w.c().cmdRun0.Click(); });
            else
                Guarded([&] { Act(); });
        }
    }

    // What was written where, for the check of the library afterwards.
    void CheckLibrary() {
        if (!m_hidden.empty()) HideOrRestoreAnArticle();
        for (const auto& [path, original] : m_original) {
            const std::string now = test::ReadFileBytes(path);
            if (now == original) continue;
            EXPECT_TRUE(m_targets.count(path)) << path << " changed, but no save named it";
            EXPECT_NE(now, "");
            if (m_overwritten.count(path)) continue;
            for (const auto& [other, mark] : m_marks) {
                const bool own = other == path;
                EXPECT_EQ(now.find("<title>" + mark + "</title>") != std::string::npos, own)
                    << path << (own ? " lost its own title" : " holds the text of " + other);
            }
        }
        for (const auto& entry : fs::recursive_directory_iterator(w.folder.Path()))
            EXPECT_NE(entry.path().filename().string().rfind(".vantrel-", 0), 0u) << entry.path();
    }

    int Events() const { return m_events; }
    int Runs() const { return m_runs; }
    int Ends() const { return m_ends; }

private:
    void Add(const std::string& relative, const std::string& block) {
        const std::string text = test::Article(Mark(relative), block);
        m_original[w.folder.Write(relative, text)] = text;
    }

    // A new window on the monkey's model; the monkey acts during its startup
    // and the model's selection too, and may end it there.
    void Start() {
        for (;;) {
            w.desktop.ended = false;
            w.desktop.boxes.clear();
            w.window.reset();
            try {
                w.Start();
                const std::string folder = w.ModelsFolder() + "/" + m_model.folder;
                w.desktop.folderActions.push_back([folder](FolderDialog& d) { d.Dir1.SetPath(folder); });
                w.desktop.folderActions.push_back([](FolderDialog& d) { d.cmdAccept.Click(); });
                w.c().cmdSelectModel0.Click();
                w.desktop.folderActions.clear();
                return;
            } catch (const ProgramEnded&) {
                ++m_ends;
            }
        }
    }

    // One command at the top level: only the end of the program may leave it.
    void Guarded(const std::function<void()>& command) {
        try {
            command();
        } catch (const ProgramEnded&) {
            ++m_ends;
            Start();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "escaped the window: " << e.what();
            Start();
        }
        Check("after a command");
    }

    // A random folder of the library, or one outside it.
    std::string AnyFolder() {
        const ModelArticles& m = kModels[m_rng() % 3];
        const std::string base = w.ModelsFolder() + "/" + m.folder;
        switch (m_rng() % 5) {
        case 0: return base;
        case 1: return base + "/Problems/first";
        case 2: return base + "/Problems/second";
        case 3: return base + "/Problems";
        default: return m_saves;
        }
    }

    // One random command, as a user could give it now: enabled buttons and
    // menu items only, the tab strip while it shows.
    void Act() {
        ++m_events;
        MainControls& c = w.c();
        if (!c.frmMain.Enabled()) return;
        Button* buttons[] = {&c.cmdSelectModel0, &c.cmdToggleModelProblem, &c.cmdSelectProblem0, &c.cmdApply0,
                             &c.cmdEditOrView,  &c.cmdSelectViewer,       &c.cmdSaveSilently0,  &c.cmdSaveProblem0,
                             &c.cmdHideArticles, &c.cmdSnapTab0,          &c.cmdDisplaySnapShot0, &c.cmdCleanUp0,
                             &c.cmdSuspend,     &c.cmdStep,               &c.cmdRun0,           &c.cmdStop,
                             &c.cmdEnd0};
        MenuItem* menus[] = {&c.mnuSelectModel,   &c.mnuSelectProblem,     &c.mnuSaveFromText,
                             &c.mnuSaveAs,        &c.mnuText,              &c.mnuBrowser,
                             &c.mnuHideArticles,  &c.mnuHideControlPanel,  &c.mnuHideDisplayEnlarged,
                             &c.mnuHideDisplaySlide, &c.mnuCleanUp,        &c.mnuEditor,
                             &c.mnuUser,          &c.mnuApply,             &c.mnuRun,
                             &c.mnuStep,          &c.mnuReadme,            &c.mnuAddModelAProblems,
                             &c.mnuBriefInstruction, &c.mnuHowToEditProblem, &c.mnuEnd};
        const std::size_t nButtons = std::size(buttons), nMenus = std::size(menus);
        // Deep inside handlers started at yields, only the commands that set
        // run flags: they never yield, so the nesting stays bounded, and a
        // suspended run still gets its Resume, Step or Stop.
        if (w.desktop.YieldDepth() > 3) {
            Button* flags[] = {&c.cmdSuspend, &c.cmdStep, &c.cmdStop};
            Button& b = *flags[m_rng() % 3];
            if (b.Enabled()) b.Click();
            return;
        }
        // End is rare, so that runs get far.
        std::size_t pick = m_rng() % (nButtons + nMenus + 4);
        if ((pick == nButtons - 1 || pick == nButtons + nMenus - 1) && m_rng() % 8 != 0) pick = 12;

        if (pick < nButtons) {
            Button& b = *buttons[pick];
            if (!b.Enabled()) return;
            Prepare(&b == &c.cmdSelectModel0 || &b == &c.cmdSelectProblem0, &b == &c.cmdSaveProblem0,
                    &b == &c.cmdSaveSilently0);
            if (&b == &c.cmdRun0) ++m_runs;
            b.Click();
        } else if (pick < nButtons + nMenus) {
            MenuItem& m = *menus[pick - nButtons];
            if (!m.Enabled()) return;
            Prepare(&m == &c.mnuSelectModel || &m == &c.mnuSelectProblem,
                    &m == &c.mnuSaveAs && c.cmdSaveProblem0.Enabled(),
                    &m == &c.mnuSaveFromText && c.cmdSaveSilently0.Enabled());
            if (&m == &c.mnuRun && c.cmdRun0.Enabled()) ++m_runs;
            m.Click();
        } else if (pick == nButtons + nMenus) {
            if (c.SSTab1.Visible()) c.SSTab1.UserSelect(static_cast<int>(m_rng() % (c.SSTab1.Tabs() + 1)));
        } else if (pick == nButtons + nMenus + 1) {
            c.chkAutoRedraw.SetValue(1 - c.chkAutoRedraw.Value());
            c.chkAutoRedraw.Click();
        } else if (pick == nButtons + nMenus + 2) {
            // An article vanishes from the library for a while (another
            // program moved it): displays of it fail and are reported.
            HideOrRestoreAnArticle();
        } else if (!c.txtProblemText.Locked() && c.txtProblemText.Visible()) {
            // Typing at the end of the article.
            c.txtProblemText.SetText(c.txtProblemText.Text() + " typed" + std::to_string(m_rng() % 100));
        }
        w.desktop.boxAnswers.clear();
        w.desktop.dialogAnswers.clear();
        w.desktop.folderActions.clear();
    }

    void HideOrRestoreAnArticle() {
        if (m_hidden.empty()) {
            auto it = m_original.begin();
            std::advance(it, static_cast<long>(m_rng() % m_original.size()));
            m_hidden = it->first;
            fs::rename(m_hidden, m_hidden + ".away");
        } else {
            fs::rename(m_hidden + ".away", m_hidden);
            m_hidden.clear();
        }
    }

    // The answers the command's dialogs get, and the files a save may write.
    void Prepare(bool chooser, bool saveAs, bool saveFromText) {
        const AppState& s = w.s();
        // The file the save dialog proposes: the article the text came from.
        const ArticleLocation* shown = s.SourceState == "MODEL" ? &s.CurrentModel : &s.CurrentProblem;
        if (s.ViewerState == "TEXT" && s.TextPaneArticle == s.CurrentModel.FullPath) shown = &s.CurrentModel;
        if (s.ViewerState == "TEXT" && s.TextPaneArticle == s.CurrentProblem.FullPath) shown = &s.CurrentProblem;
        if (chooser && m_rng() % 2 == 0) {
            const std::string folder = AnyFolder();
            w.desktop.folderActions.push_back([folder](FolderDialog& d) { d.Dir1.SetPath(folder); });
            w.desktop.folderActions.push_back([](FolderDialog& d) { d.cmdAccept.Click(); });
        }
        if (saveFromText) m_targets.insert(s.TextPaneArticle);
        if (saveAs) {
            switch (m_rng() % 3) {
            case 0: w.desktop.dialogAnswers.push_back(std::nullopt); break;
            case 1: {
                const std::string target = m_saves + "/copy" + std::to_string(m_rng() % 4) + ".htm";
                w.desktop.dialogAnswers.push_back(target);
                break;
            }
            default:
                // Over the article itself, Yes or No to the question: then
                // the user chose to write whatever the pane shows there.
                w.desktop.dialogAnswers.push_back(shown->FullPath);
                m_targets.insert(shown->FullPath);
                if (s.TextPaneArticle != shown->FullPath) m_overwritten.insert(shown->FullPath);
                w.desktop.boxAnswers.push_back(m_rng() % 2 ? vbYes : vbNo);
                break;
            }
        }
    }

    // At any moment, also inside a command: one pane at most.
    void CheckPanes(const char* where) {
        const MainControls& c = w.c();
        const bool article = c.txtProblemText.Visible() || w.viewer.Visible();
        const int panes = int{article} + int{c.SSTab1.Visible()} + int{c.fraSnapShot.Visible()};
        if (panes > 1) Fail(where, "more than one pane visible");
        if (c.txtProblemText.Visible() && w.viewer.Visible()) Fail(where, "text and viewer both visible");
    }

    // Between commands: the captions and visibility that follow from the
    // state words. (Inside a command they may be on their way.)
    void Check(const char* where) {
        CheckPanes(where);
        const MainControls& c = w.c();
        const AppState& s = w.s();
        // A startup that could not show an article (one had vanished) leaves
        // the window as designed, before any state word was set.
        if (s.SourceState.empty()) return;
        const bool article = c.txtProblemText.Visible() || w.viewer.Visible();
        if (article != (s.VisibleState == "YES")) Fail(where, "article pane visibility against " + s.VisibleState);
        const std::string line = "  Source: " + s.SourceState + "  View/Edit: " + s.EditState +
                                 "  Viewer: " + s.ViewerState + "  Visible: " + s.VisibleState;
        if (c.lblState.Caption() != line) Fail(where, "state line " + c.lblState.Caption() + " for" + line);
        if (c.cmdHideArticles.Caption() != (s.VisibleState == "YES" ? "Hide" : "Display"))
            Fail(where, "Hide/Display caption " + c.cmdHideArticles.Caption());
        if ((c.cmdSnapTab0.Caption() == "Hide Enlarged") != c.SSTab1.Visible())
            Fail(where, "enlarged caption " + c.cmdSnapTab0.Caption());
        if ((c.cmdDisplaySnapShot0.Caption() == "Hide Slide") != c.fraSnapShot.Visible())
            Fail(where, "slide caption " + c.cmdDisplaySnapShot0.Caption());
    }

    void Fail(const char* where, const std::string& what) {
        if (m_failures++ < 10) ADD_FAILURE() << where << " (event " << m_events << "): " << what;
    }

    CoreWindow w;
    std::mt19937 m_rng;
    ModelArticles m_model;
    std::string m_saves, m_hidden;
    std::map<std::string, std::string> m_original, m_marks;
    std::set<std::string> m_targets, m_overwritten;
    int m_events = 0, m_runs = 0, m_ends = 0, m_failures = 0;
};

TEST(Monkey, EveryCommandAtEveryYieldLeavesTheWindowConsistentAndTheLibraryWhole) {
    for (unsigned seed : {1u, 2u, 3u}) {
        for (const ModelArticles& model : kModels) {
            SCOPED_TRACE(std::string(model.folder) + " seed " + std::to_string(seed));
            Monkey monkey(seed, model);
            monkey.Play(3000);
            monkey.CheckLibrary();
            // The monkey got to the model's runs and to the end of the program.
            EXPECT_GT(monkey.Runs(), 0);
        }
    }
}

}  // namespace
}  // namespace vantrel
