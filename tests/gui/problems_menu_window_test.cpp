// The Problems menu of the real window: the current model's problems by
// title, after File; choosing one shows that problem as Problem: does.
#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "qt/qt_viewer.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

// Checks the Problems menu against small libraries written for each test. The tests emit
// aboutToShow themselves, as Qt does before a menu opens, and then read the actions. The first
// follows a choice from the menu to the shown page, the current problem and its parameters; the
// second covers a model without problems.
TEST(ProblemsMenuWindow, ListsTheProblemsByTitleAndShowsTheOneChosen) {
    ProgramFolder folder;
    folder.Write("Models/beats/index.htm", ArticleHtml("Beats", "The beats model.", "Model ID = BEATS;"));
    folder.Write("Models/beats/Problems/a_close/index.htm",
                 ArticleHtml("Two tones close together", "Close.", "Model ID = BEATS; WG = 100;"));
    folder.Write("Models/beats/Problems/b_far/index.htm",
                 ArticleHtml("Tones &amp; their octave", "Far.", "Model ID = BEATS; WG = 200;"));
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(WaitForPage(window->Viewer(), "a_close/index.htm"));

    // At the end of Work, after a separator.
    auto* work = Find<QMenu>(*window, "mnuWork");
    ASSERT_NE(work, nullptr);
    const QList<QAction*> items = work->actions();
    // The separator is looked up at size minus 2, so there must be at least two items.
    ASSERT_GE(items.size(), 2);
    EXPECT_TRUE(items[items.size() - 2]->isSeparator());
    EXPECT_EQ(items.back()->objectName(), QStringLiteral("mnuProblems"));
    EXPECT_EQ(items.back()->text(), QStringLiteral("P&roblems"));
    EXPECT_TRUE(items.back()->isEnabled());

    auto* menu = Find<QMenu>(*window, "mnuProblems");
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    QStringList titles;
    for (QAction* a : menu->actions()) titles << a->text();
    // The "&" of a title is shown, not taken for an access key.
    EXPECT_EQ(titles, (QStringList{"Two tones close together", "Tones && their octave"}));
    // The window opened on a_close, the first entry, so that is the one checked.
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    EXPECT_FALSE(menu->actions()[1]->isChecked());

    menu->actions()[1]->trigger();
    // The page is waited for first, so that the state below is read after the switch.
    ASSERT_TRUE(WaitForPage(window->Viewer(), "b_far/index.htm"));
    MainWindow& core = window->Core();
    EXPECT_EQ(core.State().CurrentProblem.FolderName, "b_far");
    // The caption comes from the folder name, b_far, while the menu shows the article's title.
    EXPECT_EQ(core.Controls().lblCurrentProblem0.Caption(), "B Far");
    // a_close sets WG to 100, so 200 shows that the chosen problem's parameters were read.
    EXPECT_EQ(core.Params().par_ValueOf("WG"), "200");

    // Showing the menu a second time must give two entries again, not four, with the check mark
    // moved to b_far.
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions()[1]->isChecked());
}

TEST(ProblemsMenuWindow, SaysSoWhenTheModelHasNoProblems) {
    ProgramFolder folder;
    folder.Write("Models/beats/index.htm", ArticleHtml("Beats", "The beats model.", "Model ID = BEATS;"));
    MessageBoxAnswerer boxes;
    auto window = StartWindow(folder.Path());
    auto* menu = Find<QMenu>(*window, "mnuProblems");
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    // The one entry is a notice, disabled so that it cannot be chosen as a problem.
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("No problems for this model"));
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
}

}  // namespace
}  // namespace vantrel::test
