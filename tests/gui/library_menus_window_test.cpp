// Work, Models and Work, Problems of the real window: the library's models
// and every model's problems by title; a model chosen there shows its first
// problem ready to run, and the status line counts the runs drawn.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "qt/qt_viewer.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

// The parts of a menu entry that get compared. Braced values follow the order text, section,
// enabled, checked, and the defaulted == lets a whole menu be checked as one vector.
struct Item {
    QString text;
    bool section, enabled, checked;
    bool operator==(const Item&) const = default;
};

// Emitting aboutToShow by hand stands in for opening the menu, because these menus are filled at
// that moment. The result is a snapshot, so after a choice this must be called again to see the
// tick move. It also leaves the filled actions in the menu, which the test then triggers by index.
std::vector<Item> Items(QMenu& menu) {
    emit menu.aboutToShow();
    std::vector<Item> items;
    for (QAction* a : menu.actions())
        items.push_back({a->text(), a->isSeparator(), a->isEnabled(), a->isChecked()});
    return items;
}

// GoogleTest finds this through the namespace of Item, so a failed comparison lists readable
// entries. It has to stay in the same namespace as the struct.
void PrintTo(const Item& i, std::ostream* os) {
    *os << i.text.toStdString() << (i.section ? " [section]" : "") << (i.enabled ? "" : " [disabled]")
        << (i.checked ? " [ticked]" : "");
}

TEST(LibraryMenusWindow, ListTheLibraryByTitleAndAModelChosenThereCanRunAtOnce) {
    ProgramFolder folder;
    folder.Write("Models/beats/index.htm", ArticleHtml("Beats", "The beats model.", "Model ID = BEATS;"));
    folder.Write("Models/beats/Problems/a_close/index.htm",
                 ArticleHtml("Two tones close together", "Close.", "Model ID = BEATS; WG = 100;"));
    // Read as HTML, the escaped ampersand is a plain one in the title. The menu text doubles it,
    // because Qt takes a single & as the mark of an access key.
    folder.Write("Models/orbits/index.htm", ArticleHtml("Orbits &amp; paths", "Orbits.", "Model ID = TWO BODIES IN SPACE;"));
    folder.Write("Models/orbits/Problems/circle/index.htm",
                 ArticleHtml("A circle", "Round.", "Model ID = TWO BODIES IN SPACE; WG = 300;"));
    folder.Write("Models/orbits/Problems/ellipse/index.htm",
                 ArticleHtml("An ellipse", "Long.", "Model ID = TWO BODIES IN SPACE; WG = 400;"));
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(WaitForPage(window->Viewer(), "a_close/index.htm"));
    MainWindow& core = window->Core();

    // Models, then Problems, at the end of Work.
    auto* work = Find<QMenu>(*window, "mnuWork");
    ASSERT_NE(work, nullptr);
    const QList<QAction*> items = work->actions();
    ASSERT_GE(items.size(), 4);
    // Counted from the end: Problems is last and Models third from last, with one entry between
    // them.
    EXPECT_EQ(items[items.size() - 3]->objectName(), QStringLiteral("mnuModels"));
    EXPECT_EQ(items[items.size() - 3]->text(), QStringLiteral("&Models"));
    EXPECT_TRUE(items[items.size() - 3]->isEnabled());
    EXPECT_EQ(items.back()->objectName(), QStringLiteral("mnuProblems"));

    auto* models = Find<QMenu>(*window, "mnuModels");
    auto* problems = Find<QMenu>(*window, "mnuProblems");
    ASSERT_NE(models, nullptr);
    ASSERT_NE(problems, nullptr);
    EXPECT_EQ(Items(*models), (std::vector<Item>{{"Beats", false, true, true}, {"Orbits && paths", false, true, false}}));
    // Each model's title heads its problems as a section, so entry 0 is the heading "Beats" and
    // entry 1 the first problem that can be triggered.
    EXPECT_EQ(Items(*problems), (std::vector<Item>{{"Beats", true, true, false},
                                                   {"Two tones close together", false, true, true},
                                                   {"Orbits && paths", true, true, false},
                                                   {"A circle", false, true, false},
                                                   {"An ellipse", false, true, false}}));

    // The other model: its first problem shows, and Run can run it.
    models->actions()[1]->trigger();
    ASSERT_TRUE(WaitForPage(window->Viewer(), "circle/index.htm"));
    // The captions match the folder names orbits and circle, while the menus show the titles from
    // the articles.
    EXPECT_EQ(core.Controls().lblCurrentModel0.Caption(), "Orbits");
    EXPECT_EQ(core.Controls().lblCurrentProblem0.Caption(), "Circle");
    // WG tells which article was read: 100 is a_close, 300 is circle and 400 would be ellipse.
    EXPECT_EQ(core.Params().par_ValueOf("WG"), "300");
    auto* run = Find<QAbstractButton>(*window, "cmdRun0");
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->isEnabled());
    EXPECT_EQ(Items(*models)[1], (Item{"Orbits && paths", false, true, true}));

    // A problem of the first model from Problems brings its model back.
    problems->actions()[1]->trigger();
    ASSERT_TRUE(WaitForPage(window->Viewer(), "a_close/index.htm"));
    EXPECT_EQ(core.Controls().lblCurrentModel0.Caption(), "Beats");
    EXPECT_EQ(core.Params().par_ValueOf("WG"), "100");
    EXPECT_TRUE(run->isEnabled());

    // The status line's count of the runs in the picture, beside the run's name.
    auto* count = Find<QLabel>(*window, "lblPictureRuns");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), QString());
    // isHidden reads the label's own state, whether or not its parents are on the screen.
    EXPECT_TRUE(count->isHidden());
    core.Controls().lblPictureRuns.SetCaption("2 runs in the picture");
    core.Controls().lblPictureRuns.SetVisible(true);
    EXPECT_EQ(count->text(), QStringLiteral("2 runs in the picture"));
    EXPECT_FALSE(count->isHidden());
}

TEST(LibraryMenusWindow, SayWhenTheLibraryHoldsNoModel) {
    ProgramFolder folder;
    // A plain file makes the Models folder exist without any model folder in it.
    folder.Write("Models/notes.txt", "no model here");
    // Set up before the window starts, so that a box shown during the startup already meets it.
    MessageBoxAnswerer boxes;
    auto window = StartWindow(folder.Path());
    auto* models = Find<QMenu>(*window, "mnuModels");
    ASSERT_NE(models, nullptr);
    EXPECT_EQ(Items(*models), (std::vector<Item>{{"No models in the library", false, false, false}}));
}

}  // namespace
}  // namespace vantrel::test
