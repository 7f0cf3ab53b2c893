// In the real toolkit: a failure's box names the program and the model in its
// title, keeps its own text and shows the plain words under it, with the
// run's end (not a stale step) on the status line behind it; and the user's
// settings lie in the test run's own folder.
#include <string>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include "gui/support/program_folder.h"
#include "gui/support/shipped_library.h"
#include "gui/support/window_harness.h"
#include "qt/qt_desktop.h"
#include "qt/qt_main_window.h"
#include "qt/qt_settings.h"

namespace vantrel::test {
namespace {

// What a box showed, read while it was up; then it is answered with OK.
struct SeenBox {
    // The first three come from the box itself; behind is the status label's text at the same
    // moment, or empty when the watcher was given no label.
    std::string title, text, words, behind;
    bool wordsPlain = false;
};

// A modal box blocks the code that opened it, so the watcher must exist before that call: its
// timer still ticks in the box's own event loop, records the box and answers it.
class BoxWatcher {
public:
    explicit BoxWatcher(QLabel* status = nullptr) {
        QObject::connect(&m_timer, &QTimer::timeout, [this, status] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Ticks with no box up, or with one already hidden by its answer, record nothing.
            if (!box || !box->isVisible()) return;
            SeenBox seen{box->windowTitle().toStdString(), box->text().toStdString(),
                         box->informativeText().toStdString(), status ? status->text().toStdString() : ""};
            // Qt creates this label only for a box with informative text; without it wordsPlain
            // stays false. The format is checked too, because text() returns the same string even
            // when the label renders its tags.
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
                seen.wordsPlain = label->textFormat() == Qt::PlainText && label->text() == box->informativeText();
            // Stored before the click, which ends the box's loop and lets the blocked caller go
            // on.
            boxes.push_back(seen);
            box->buttons().front()->click();
        });
        m_timer.start(20);
    }
    std::vector<SeenBox> boxes;

private:
    // Dies with the watcher, and the connection with it, so the captured this never dangles.
    QTimer m_timer;
};

TEST(FailureBoxWindow, TheWordsStandUnderTheBoxsOwnTextAsPlainTextAndTheTitleNamesTheModel) {
    qt::QtDesktop desktop;
    desktop.SetTitleModel([] { return std::string("Beats"); });
    BoxWatcher watch;
    // The tags in the words would turn into bold type if the label took them as rich text.
    desktop.MsgBoxWithWords("Exception in Beats ... \r\n11 Division by zero", "WB = <b>20</b>: make them differ.");
    desktop.MsgBox("a message", vbOKOnly);
    ASSERT_EQ(watch.boxes.size(), 2u);
    EXPECT_EQ(watch.boxes[0].title, "Vantrel \u2014 Beats");
    EXPECT_EQ(watch.boxes[0].text, "Exception in Beats ... \r\n11 Division by zero");
    EXPECT_EQ(watch.boxes[0].words, "WB = <b>20</b>: make them differ.");
    EXPECT_TRUE(watch.boxes[0].wordsPlain);
    EXPECT_EQ(watch.boxes[1].title, "Vantrel \u2014 Beats");
    EXPECT_EQ(watch.boxes[1].words, "");
}

TEST(FailureBoxWindow, AnOverflowingConductorIsToldWithItsStepAndWhatToTry) {
    ProgramFolder folder;
    CopyShippedLibrary(folder);
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(ShowProblem(*window, folder.Path(), {"one_dimentional_conductivity", "unstable_time_step"}));
    QLabel* status = Find<QLabel>(*window, "lblRunStatus");
    ASSERT_NE(status, nullptr);
    BoxWatcher watch(status);
    Find<QPushButton>(*window, "cmdRun0")->click();
    ASSERT_TRUE(WaitUntil([&] { return !watch.boxes.empty(); }));
    // A reference into the vector: another recorded box could move it, so no events are processed
    // below.
    const SeenBox& box = watch.boxes[0];
    EXPECT_EQ(box.title, "Vantrel \u2014 One Dimentional Conductivity");
    EXPECT_EQ(box.text, "exception 6\r\nOverflow");
    // 79000 s over 158 steps is 500 s a step.
    EXPECT_EQ(box.behind, "Ended at step 158 (t = 79000 s): the values grew past what a number can hold (Overflow).");
    // rfind from position 0 can match only at the very start, so this tests the prefix.
    EXPECT_EQ(box.words.rfind("The run stopped at step 158 of 200 (t = 79000 s): ", 0), 0u) << box.words;
    EXPECT_NE(box.words.find("What to try: the time step is too large for this conductivity: halve dt."),
              std::string::npos)
        << box.words;
    EXPECT_EQ(status->text().toStdString(), box.behind);
}

TEST(FailureBoxWindow, TheKeptSpeedLiesInTheTestRunsOwnFolderAndIsReadBack) {
    const QString home = QDir::cleanPath(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")));
    // An empty home would let the prefix check below pass for any absolute path.
    ASSERT_FALSE(home.isEmpty());
    EXPECT_NE(home, QDir::cleanPath(QDir::homePath() + QStringLiteral("/.config")));
    {
        // This object is gone before the second one reads, so the value must come from what was
        // stored.
        qt::QtSettings settings;
        settings.SetValue("Speed", "Slow");
    }
    qt::QtSettings again;
    EXPECT_EQ(again.Value("Speed"), "Slow");
    QSettings file(QSettings::UserScope, QStringLiteral("Vantrel"), QStringLiteral("Vantrel"));
    // The added slash keeps a sibling out: /tmp/a does not match /tmp/ab/file.
    EXPECT_TRUE(file.fileName().startsWith(home + QStringLiteral("/"))) << file.fileName().toStdString();
    // The tests after this one start at Full Speed again.
    file.remove(QStringLiteral("Speed"));
    file.sync();
    EXPECT_EQ(again.Value("Speed"), "");
}

}  // namespace
}  // namespace vantrel::test
