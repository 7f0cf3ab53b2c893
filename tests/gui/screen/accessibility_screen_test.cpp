// On a real display, where the accessibility layer is there to hear it:
// after a run the graph surfaces say what they show, and the outcome of the
// run is announced.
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
#include "qt/qt_accessibility.h"
#include "qt/qt_slide_slider.h"
#include "qt/qt_surface.h"
#include "qt/qt_text_pane.h"
#include "run/run_control.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

using AccessibilityScreenTest = AccessibilityWindow;

TEST_F(AccessibilityScreenTest, AfterARunTheSurfacesSayWhatTheyShowAndTheOutcomeIsAnnounced) {
    ASSERT_TRUE(loaded);
    QWidget* main = Find<QWidget>(*window, "frmMainSurface");
    EXPECT_EQ(Text(main, QAccessible::Description).toStdString(), "No graphs drawn yet.");
    Find<QPushButton>(*window, "cmdRun0")->click();
    ASSERT_TRUE(WaitUntil([&] { return !window->Core().Run().Running(); }));
    const QString status = Find<QLabel>(*window, "lblRunStatus")->text();
    ASSERT_FALSE(status.isEmpty());
    auto* accessibility = window->findChild<qt::QtAccessibility*>();
    ASSERT_NE(accessibility, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return accessibility->LastAnnouncement() == status; }, 5000))
        << accessibility->LastAnnouncement().toStdString() << " / " << status.toStdString();
    // Where the platform has an accessibility layer, the outcome went out as an alert.
    if (QAccessible::isActive()) {
        bool alerted = false;
        for (const auto& [type, text] : events) alerted = alerted || (type == QAccessible::Alert && text == status);
        EXPECT_TRUE(alerted);
    }

    const std::string name = Text(main, QAccessible::Name).toStdString();
    EXPECT_EQ(name, "Graphs of One Dimentional Conductivity: Conductivity, Current, Charge, Field, Potential");
    const std::string description = Text(main, QAccessible::Description).toStdString();
    // Each quantity as the model named it, with its time nodes and grid.
    EXPECT_EQ(description,
              "Conductivity (G, conductivity, in S/m): drawn once for the whole run, over 20 grid nodes; "
              "Current (J, current, in A/m^2): 10 time nodes, from 1E-10 to 1E-09 s, over 20 grid nodes; "
              "Charge (Q, charge, in C/m^3): 10 time nodes, from 1E-10 to 1E-09 s, over 20 grid nodes; "
              "Field (E, field, in V/m): 10 time nodes, from 1E-10 to 1E-09 s, over 20 grid nodes; "
              "Potential (P, potential, in V): 3 time nodes, from 4E-10 to 1E-09 s, over 20 grid nodes");
    EXPECT_EQ(Text(Find<QWidget>(*window, "picSnapShot"), QAccessible::Description).toStdString(), description);
}

}  // namespace
}  // namespace vantrel::test
