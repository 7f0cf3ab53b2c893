// After each model's run, as a screen reader and the keyboard alone meet the
// graphs: the surfaces describe what the run drew and name its quantities,
// each enlarged tab is named by the graph it holds, the main area is reached
// with Tab, and its cross-hair and graph menu answer the keys there.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>

#include "gui/support/popup_driver.h"
#include "gui/support/program_folder.h"
#include "gui/support/shipped_library.h"
#include "gui/support/window_harness.h"
#include "qt/qt_graph_readout.h"
#include "qt/qt_graph_tools.h"
#include "qt/qt_surface.h"
#include "qt/qt_tab_strip.h"
#include "graphs/graph_description.h"
#include "graphs/run_record.h"
#include "run/run_control.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

QString Text(QAccessibleInterface* iface, QAccessible::Text t) {
    return iface ? iface->text(t) : QString();
}
QString Text(QWidget* w, QAccessible::Text t) {
    return Text(QAccessible::queryAccessibleInterface(w), t);
}

struct ModelCase {
    const char* id;
    ShippedProblem problem;
    // The main area's name, and the start of its description.
    const char* name;
    const char* describes;
    // What tab 0 is named after the run.
    const char* firstTab;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.id; }

class GraphsByKeyboardTest : public ::testing::TestWithParam<ModelCase> {
protected:
    GraphsByKeyboardTest() {
        CopyShippedLibrary(folder);
        window = StartWindow(folder.Path());
        QAccessible::setActive(true);
    }
    MainWindow& Core() { return window->Core(); }
    void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(widget, &press);
    }

    ProgramFolder folder;
    std::unique_ptr<qt::QtMainWindow> window;
};

TEST_P(GraphsByKeyboardTest, AfterTheRunTheGraphsSayWhatTheyShowAndAnswerTheKeys) {
    const ModelCase& c = GetParam();
    ASSERT_TRUE(ShowProblem(*window, folder.Path(), c.problem));
    QWidget* main = window->MainSurface().Widget();
    EXPECT_EQ(Text(main, QAccessible::Description).toStdString(), "No graphs drawn yet.");

    Find<QPushButton>(*window, "cmdRun0")->click();
    ASSERT_TRUE(WaitUntil([&] { return !Core().Run().Running() && Core().Record().HasData(); }, 30000));
    EXPECT_TRUE(WaitUntil([&] { return Text(main, QAccessible::Name).toStdString() == c.name; }, 5000))
        << Text(main, QAccessible::Name).toStdString();
    const std::string description = Text(main, QAccessible::Description).toStdString();
    EXPECT_EQ(description, GraphsDescription(Core().Record()));
    EXPECT_EQ(description.rfind(c.describes, 0), 0u) << description;

    // Every tab is named by what it holds, never by its bare caption.
    int tabs = 0;
    qt::QtTabStrip& strip = window->TabStrip();
    for (int r = 0; r < strip.Rows(); ++r) {
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(strip.Row(r));
        ASSERT_NE(bar, nullptr);
        for (int i = 0; i < bar->childCount(); ++i) {
            if (bar->child(i)->role() != QAccessible::PageTab) continue;  // not the scroll buttons
            const QString name = Text(bar->child(i), QAccessible::Name);
            EXPECT_NE(name, strip.Row(r)->tabText(i)) << name.toStdString();
            if (tabs == 0) {
                EXPECT_EQ(name.toStdString(), c.firstTab);
            }
            ++tabs;
        }
    }
    EXPECT_EQ(tabs, 5);

    // The run freed the main area, which is a stop of Tab: from the
    // window's first focus, Tab alone reaches it.
    // The window's own focus child, which stays when a popup or the window
    // system takes the window's activation for a moment.
    auto reachedByTab = [&] {
        for (int i = 0; i < 100; ++i) {
            QWidget* focus = window->focusWidget();
            if (!focus) return false;
            Key(focus, Qt::Key_Tab);
            if (window->focusWidget() == main) return true;
        }
        return false;
    };
    window->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() != nullptr; }, 5000));
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "cmdSelectModel0");
    EXPECT_FALSE(window->MainSurface().Covered());
    ASSERT_TRUE(reachedByTab());
    // Its cross-hair follows the arrow keys, and its menu opens from the keys.
    Key(main, Qt::Key_Right);
    ASSERT_TRUE(window->GraphTools().Readout().CrossHairReading().has_value());
    EXPECT_FALSE(window->GraphTools().Readout().Shown().empty());
    PopupDriver driver;
    Key(main, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(driver.menus, 1);
    EXPECT_EQ(driver.menuName, "mnuGraphSurface");
    Key(main, Qt::Key_Menu);
    EXPECT_EQ(driver.menus, 2);
    EXPECT_FALSE(driver.menuItems.empty());

    // With the article over it again, the main area is no stop of Tab.
    Find<QPushButton>(*window, "cmdHideArticles")->click();
    ASSERT_TRUE(WaitUntil([&] { return window->MainSurface().Covered(); }, 5000));
    Find<QWidget>(*window, "cmdSelectModel0")->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(window->focusWidget(), Find<QWidget>(*window, "cmdSelectModel0"));
    EXPECT_FALSE(reachedByTab());
}

INSTANTIATE_TEST_SUITE_P(
    Models, GraphsByKeyboardTest,
    ::testing::Values(
        ModelCase{"Beats", {"beats", "ten_percent_detuning"},
                  "Graphs of Beats: Harmonic 1. 20 Hz., Harmonic 2. 22 Hz., Sum of Harmonics 1 and 2.",
                  "Harmonic 1. 20 Hz. (harmonic 1 at WG = 20 Hz, in amplitude): 8001 samples, from -1 to 1; "
                  "Harmonic 2. 22 Hz. (harmonic 2 at WB = 22 Hz, in amplitude): 8001 samples, from -1 to 1; "
                  "Sum of Harmonics 1 and 2. (sum, in amplitude): 8001 samples, from -1.994 to 1.994",
                  "Tab 0: the last run drew no graph here; it drew Harmonic 1. 20 Hz., Harmonic 2. 22 Hz., Sum "
                  "of Harmonics 1 and 2."},
        ModelCase{"Conductivity", {"one_dimentional_conductivity", "relaxation_of_a_charge"},
                  "Graphs of One Dimentional Conductivity: Conductivity G (S/m), Current J (A/m2), Charge Q "
                  "(C/m3), Field E (V/m), Potential P (V)",
                  "Conductivity G (S/m) (G, conductivity, in S/m): drawn once for the whole run, over 100 grid "
                  "nodes; Current J (A/m2) (J, current, in A/m^2): 100 time nodes, from 0.5 to 50 s, over 100 "
                  "grid nodes; ",
                  "Current J (A/m2) (J, current, in A/m^2): 100 time nodes, from 0.5 to 50 s, over 100 grid nodes"},
        ModelCase{"TwoBodies", {"two_bodies_in_space", "circular_orbit"}, "Graphs of Two Bodies In Space: Body",
                  "Body: a trail of 225 points, t from 0 to ",
                  "Tab 0: the last run drew no graph here; it drew Body"}),
    [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.id); });

}  // namespace
}  // namespace vantrel::test
