// What a screen reader finds in the window: every control and surface has a
// name, every control of the panel a description, the captions label their
// buttons, and after a run the surfaces say what they show and the outcome
// is announced.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QPlainTextEdit>

#include "gui/support/conductor_library.h"
#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "gui/support/accessibility_window.h"
#include "qt/qt_slide_slider.h"
#include "qt/qt_surface.h"
#include "qt/qt_text_pane.h"
#include "ui/article_pane.h"
#include "run/run_control.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

using AccessibilityTest = AccessibilityWindow;

TEST_F(AccessibilityTest, EveryControlAndSurfaceHasANameAndThePanelDescriptions) {
    ASSERT_TRUE(loaded);
    const char* named[] = {"fraMain",        "fraEditor0",          "fraControl0",   "fraSimulate0",
                           "lblCurrentModel0", "lblCurrentProblem0", "lblState",      "txtProblem",
                           "frmMainSurface", "picSnapShot",         "picEnlarged0",  "SSTab1",
                           "fraSnapShot"};
    for (const char* name : named) {
        QWidget* w = Find<QWidget>(*window, name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_FALSE(Text(w, QAccessible::Name).isEmpty()) << name;
    }
    EXPECT_FALSE(Text(window->TextPane().Widget(), QAccessible::Name).isEmpty());
    EXPECT_FALSE(Text(window->SlideSlider().Widget(), QAccessible::Name).isEmpty());
    for (QAbstractButton* b : Find<QWidget>(*window, "fraMain")->findChildren<QAbstractButton*>()) {
        const std::string name = b->objectName().toStdString();
        EXPECT_FALSE(Text(b, QAccessible::Name).isEmpty()) << name;
        EXPECT_FALSE(Text(b, QAccessible::Name).contains(u'&')) << name;
        EXPECT_FALSE(Text(b, QAccessible::Description).isEmpty()) << name;
    }
    EXPECT_EQ(Text(Find<QWidget>(*window, "cmdRun0"), QAccessible::Name).toStdString(), "Run");

    // The captions are the labels of their buttons.
    for (auto [button, label] : {std::pair{"cmdSelectModel0", "lblCurrentModel0"},
                                 std::pair{"cmdSelectProblem0", "lblCurrentProblem0"}}) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(Find<QWidget>(*window, button));
        ASSERT_NE(iface, nullptr);
        bool labelled = false;
        for (const auto& [other, relation] : iface->relations(QAccessible::Label))
            labelled = labelled || ((relation & QAccessible::Label) && other->object() == Find<QLabel>(*window, label));
        EXPECT_TRUE(labelled) << button;
    }
}

TEST_F(AccessibilityTest, TheTwoDisplayButtonsSayWhichArticleTheyShow) {
    ASSERT_TRUE(loaded);
    QWidget* toggle = Find<QWidget>(*window, "cmdToggleModelProblem");
    QWidget* articles = Find<QWidget>(*window, "cmdHideArticles");
    // The problem's article is shown: the Display button on the model's row
    // shows the model's, and the articles can be hidden.
    EXPECT_EQ(Text(toggle, QAccessible::Name).toStdString(), "Display the model's article");
    EXPECT_EQ(Text(articles, QAccessible::Name).toStdString(), "Hide the articles");
    window->Core().Article().cmdToggleModelProblem_Click();
    Find<QPushButton>(*window, "cmdHideArticles")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Text(toggle, QAccessible::Name).toStdString(), "Display the problem's article");
    EXPECT_EQ(Text(articles, QAccessible::Name).toStdString(), "Display the articles");
    // What they show is their caption.
    EXPECT_EQ(Find<QPushButton>(*window, "cmdToggleModelProblem")->text().remove(u'&').toStdString(), "Display");
    EXPECT_EQ(Find<QPushButton>(*window, "cmdHideArticles")->text().toStdString(), "Display");
}

}  // namespace
}  // namespace vantrel::test
