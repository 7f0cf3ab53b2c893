// In the real window: edits in the text pane are asked about before they
// would be lost, and a character the article's code page lacks is saved only
// as the user chooses.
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
#include <QKeyEvent>
#include <QTimer>

#include "app/app_state.h"
#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

// Answers every message box that opens while it lives with the button of the
// given caption (the default button when it has none of that name), and
// keeps each box's text and button captions.
class ButtonAnswerer {
public:
    explicit ButtonAnswerer(QString caption) : m_caption(std::move(caption)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            Shown shown{box->text().toStdString(), {}, box->windowTitle().toStdString()};
            QAbstractButton* answer = box->defaultButton();
            for (QAbstractButton* b : box->buttons()) {
                shown.buttons.push_back(b->text().toStdString());
                if (b->text() == m_caption) answer = b;
            }
            // The style orders the buttons by their roles; the test names them.
            std::sort(shown.buttons.begin(), shown.buttons.end());
            m_shown.push_back(shown);
            if (answer) answer->click();
        });
        m_timer.start(20);
    }
    struct Shown {
        std::string text;
        std::vector<std::string> buttons;
        std::string title;
    };
    const std::vector<Shown>& Boxes() const { return m_shown; }

private:
    QString m_caption;
    QTimer m_timer;
    std::vector<Shown> m_shown;
};

class UnsavedEditsWindow : public ::testing::Test {
protected:
    void Open(const std::string& problem) {
        folder.Write("Models/beats/index.htm", ArticleHtml("Beats", "The model.", "Model ID = BEATS; WG = 100;"));
        problemPath = folder.Write("Models/beats/Problems/first/index.htm", problem);
        window = StartWindow(folder.Path());
        ASSERT_TRUE(WaitForPage(window->Viewer(), "/Problems/first/index.htm"));
        Find<QPushButton>(*window, "cmdEditOrView")->click();
        if (window->Core().State().ViewerState != "TEXT") Find<QPushButton>(*window, "cmdSelectViewer")->click();
        edit = Find<QPlainTextEdit>(*window, "txtProblemText");
        ASSERT_NE(edit, nullptr);
        ASSERT_FALSE(edit->isReadOnly());
    }
    void TypeAtEnd(const QString& text) {
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        // Typed as a keyboard does, also characters beyond ASCII.
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(edit, &release);
        }
    }

    ProgramFolder folder;
    std::string problemPath;
    std::unique_ptr<qt::QtMainWindow> window;
    QPlainTextEdit* edit = nullptr;
};

TEST_F(UnsavedEditsWindow, ClosingTheWindowAsksFirstAndCancelKeepsItOpenWithTheEdits) {
    Open(ArticleHtml("First", "A problem.", "Model ID = BEATS; WG = 200;"));
    TypeAtEnd("<p>x</p>");
    {
        ButtonAnswerer answer("Cancel");
        window->close();
        ASSERT_TRUE(WaitUntil([&] { return !answer.Boxes().empty(); }));
        const auto& box = answer.Boxes().front();
        EXPECT_EQ(box.text, "The article\r\n" + problemPath + "\r\nhas changes that are not saved.");
        EXPECT_EQ(box.buttons, (std::vector<std::string>{"Cancel", "Discard", "Save"}));
        // The program, then the model the window shows.
        EXPECT_EQ(box.title, "Vantrel \u2014 Beats");
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(edit->toPlainText().endsWith(QStringLiteral("<p>x</p>")));
    EXPECT_EQ(ReadFileBytes(problemPath), ArticleHtml("First", "A problem.", "Model ID = BEATS; WG = 200;"));
}

TEST_F(UnsavedEditsWindow, TheDisplayButtonAsksAndDiscardShowsTheModel) {
    Open(ArticleHtml("First", "A problem.", "Model ID = BEATS; WG = 200;"));
    TypeAtEnd("<p>x</p>");
    ButtonAnswerer answer("Discard");
    Find<QPushButton>(*window, "cmdToggleModelProblem")->click();
    ASSERT_TRUE(WaitUntil([&] { return window->Core().State().SourceState == "MODEL"; }));
    ASSERT_EQ(answer.Boxes().size(), 1u);
    EXPECT_EQ(answer.Boxes()[0].buttons, (std::vector<std::string>{"Cancel", "Discard", "Save"}));
    EXPECT_EQ(ReadFileBytes(problemPath), ArticleHtml("First", "A problem.", "Model ID = BEATS; WG = 200;"));
}

TEST_F(UnsavedEditsWindow, ACharacterTheCodePageLacksIsSavedAsUtf8WhenTheUserSaysSo) {
    Open(ArticleHtml("Caf\xE9", "A problem.", "Model ID = BEATS; WG = 200;", "windows-1252"));
    TypeAtEnd(QString::fromUtf8("\xE2\x88\x9A"));  // a square root sign
    EXPECT_TRUE(window->Core().Controls().txtProblemText.WidenedToUtf8());
    ButtonAnswerer answer("Save as UTF-8");
    Find<QPushButton>(*window, "cmdSaveSilently0")->click();
    ASSERT_TRUE(WaitUntil([&] { return !answer.Boxes().empty(); }));
    EXPECT_EQ(answer.Boxes()[0].buttons, (std::vector<std::string>{"Cancel", "Save as UTF-8"}));
    // Everything as typed, now in UTF-8 and declared so; no character reference.
    EXPECT_EQ(ReadFileBytes(problemPath),
              ArticleHtml("Caf\xC3\xA9", "A problem.", "Model ID = BEATS; WG = 200;", "utf-8") + "\xE2\x88\x9A\n");
}

}  // namespace
}  // namespace vantrel::test
