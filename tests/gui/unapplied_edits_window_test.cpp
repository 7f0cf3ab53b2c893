// In the real window: Run with a value typed into the text pane and not
// applied asks with three buttons, and "Apply and Run" runs the typed value.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "app/app_state.h"
#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "params/parameter_table.h"
#include "graphs/run_record.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

// Takes a fresh window for each button caption along the same path: open the problem's article in
// the text pane, change WG from 20 to 21 there without applying it, click Run and let a timer
// answer the message box. The timer's lambda records each box in shown, which the checks after the
// click read. The outcome is judged by the heading of the first kept series and by the WG in the
// parameter table.
const char* const kBlock =
    " Model ID = BEATS; fist_graph_position = 2000; graph_width = 1000; graph_hight = 2000; y_min = -2;"
    " y_max = 2; graph_distance = 2200; graph_color = 65535; horizontal_nodes = 1000; WG = 20; WB = 22;"
    " beats_number = 2; ";

TEST(UnappliedEditsWindow, RunAsksWithThreeButtonsAndApplyAndRunRunsTheTypedValue) {
    for (const char* choice : {"Cancel", "Run Without Them", "Apply and Run"}) {
        SCOPED_TRACE(choice);
        ProgramFolder folder;
        folder.Write("Models/beats/index.htm", ArticleHtml("Beats", "The model.", " Model ID = BEATS; "));
        const std::string problem =
            folder.Write("Models/beats/Problems/first/index.htm", ArticleHtml("First", "A problem.", kBlock));
        auto window = StartWindow(folder.Path());
        ASSERT_TRUE(WaitForPage(window->Viewer(), "/Problems/first/index.htm"));
        Find<QPushButton>(*window, "cmdEditOrView")->click();
        // Clicked only when the text pane is not up yet, since a needless click could switch away
        // from it.
        if (window->Core().State().ViewerState != "TEXT") Find<QPushButton>(*window, "cmdSelectViewer")->click();
        auto* edit = Find<QPlainTextEdit>(*window, "txtProblemText");
        ASSERT_NE(edit, nullptr);
        QString text = edit->toPlainText();
        // The spelling must match kBlock exactly: without a match replace changes nothing, and
        // there would be no edit to ask about.
        text.replace(QStringLiteral("WG = 20;"), QStringLiteral("WG = 21;"));
        edit->setPlainText(text);

        struct Shown {
            std::string text;
            std::vector<std::string> buttons;
        };
        std::vector<Shown> shown;
        QTimer answerer;
        // A timer answers because the box is modal: the click on Run may not return until the box
        // closes, so code after it could not press a button.
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            Shown s{box->text().toStdString(), {}};
            QAbstractButton* answer = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                s.buttons.push_back(b->text().toStdString());
                if (b->text() == QString::fromUtf8(choice)) answer = b;
            }
            // Button order depends on the platform's style, so the captions are compared sorted.
            std::sort(s.buttons.begin(), s.buttons.end());
            shown.push_back(s);
            if (answer) answer->click();
        });
        answerer.start(20);
        Find<QPushButton>(*window, "cmdRun0")->click();
        ASSERT_TRUE(WaitUntil([&] { return !shown.empty(); }));
        EXPECT_EQ(shown[0].text, "The article\r\n" + problem +
                                     "\r\nhas edits in the text pane that are not applied; the run would not "
                                     "see them:\r\nWG = 21 (the run would read 20)");
        EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Apply and Run", "Cancel", "Run Without Them"}));
        const std::string c = choice;
        if (c == "Cancel") {
            QApplication::processEvents();
            EXPECT_TRUE(window->Core().Record().SeriesKept().empty());
        } else {
            ASSERT_TRUE(WaitUntil([&] { return !window->Core().Record().SeriesKept().empty(); }));
            // The frequency the model computed with heads its first harmonic.
            const std::string& heading = window->Core().Record().SeriesKept().at(0).heading;
            const std::string want = c == "Apply and Run" ? "harmonic 1 at WG = 21" : "harmonic 1 at WG = 20";
            // Text may follow the value only after a space: "harmonic 1 at WG = 21 x" passes,
            // "harmonic 1 at WG = 210" does not.
            EXPECT_TRUE(heading == want || heading.rfind(want + " ", 0) == 0) << heading;
        }
        // "Run Without Them" leaves 20 in the table although the text pane says 21.
        EXPECT_EQ(window->Core().Params().par_ValueOf("WG"), c == "Apply and Run" ? "21" : "20");
    }
}

}  // namespace
}  // namespace vantrel::test
