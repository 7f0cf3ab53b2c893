/*
 * Test fixture that starts the window, waits for the problem page and only then begins to record,
 * so events from starting up are not in the list. Qt takes a plain function as its update handler,
 * so RecordUpdate reaches the running fixture through the static pointer behind Recorder.
 */
#pragma once

// The program's window on a small conductor's library, with every
// accessibility event it sends recorded as the accessibility layer gets it.

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QAccessible>
#include <QString>
#include <QWidget>

#include "gui/support/conductor_library.h"
#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "qt/qt_main_window.h"

namespace vantrel::test {

class AccessibilityWindow : public ::testing::Test {
protected:
    AccessibilityWindow() {
        const std::string problem = WriteSmallConductor(folder);
        window = StartWindow(folder.Path());
        loaded = WaitForPage(window->Viewer(), problem);
        // Set before the handler is installed, so the first event already has a list to go to.
        Recorder() = &events;
        QAccessible::installUpdateHandler(RecordUpdate);
        QAccessible::setActive(true);
    }
    ~AccessibilityWindow() override {
        // Runs before the members are destroyed, so closing the window cannot write to a list that
        // is gone.
        QAccessible::installUpdateHandler(nullptr);
        Recorder() = nullptr;
    }
    static QString Text(QWidget* w, QAccessible::Text t) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        return iface ? iface->text(t) : QString();
    }

    ProgramFolder folder;
    std::unique_ptr<qt::QtMainWindow> window;
    // Left for the test to check, because ASSERT macros cannot be used in a constructor.
    bool loaded = false;
    std::vector<std::pair<QAccessible::Event, QString>> events;

private:
    using Events = std::vector<std::pair<QAccessible::Event, QString>>;
    // Returns a reference to the pointer, so callers can set it as well as read it.
    static Events*& Recorder() {
        static Events* events = nullptr;
        return events;
    }
    static void RecordUpdate(QAccessibleEvent* event) {
        if (!Recorder()) return;
        QString text;
        // The name is read during the event, as the widget may change or vanish later.
        if (QAccessibleInterface* iface = event->accessibleInterface()) text = iface->text(QAccessible::Name);
        Recorder()->emplace_back(event->type(), text);
    }
};

}  // namespace vantrel::test
