// The values beside the article in the real window: Alt+K shows them and puts
// the keyboard in the first field; a value typed and Enter changes the text
// pane's article, the row says in plain words what will not do, Apply makes
// the model read it; Tab goes from field to field.
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "gui/support/program_folder.h"
#include "gui/support/shipped_library.h"
#include "gui/support/window_harness.h"
#include "params/parameter_table.h"
#include "qt/qt_viewer.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

TEST(ValuesFormWindow, AltKShowsItAValueTypedThereIsMarkedOrAppliedAsAnyEdit) {
    ProgramFolder folder;
    CopyShippedLibrary(folder);
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(ShowProblem(*window, folder.Path(), {"beats", "ten_percent_detuning"}));
    const std::string problemPath = folder.Path() + "/Models/beats/Problems/ten_percent_detuning/index.htm";
    const std::string onDisk = ReadFileBytes(problemPath);
    MainControls& c = window->Core().Controls();

    auto* box = Find<QGroupBox>(*window, "fraValues");
    EXPECT_FALSE(box->isVisible());
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_K, Qt::AltModifier);
    ASSERT_TRUE(WaitUntil([&] { return box->isVisible(); }));
    EXPECT_EQ(box->title(), QStringLiteral("Values"));
    // Beside the article, not over it.
    QWidget* article = window->Viewer().Widget();
    EXPECT_LE(article->geometry().right(), box->geometry().left());
    EXPECT_EQ(article->geometry().top(), box->geometry().top());
    auto* wg = box->findChild<QLineEdit*>(QStringLiteral("txtValue_WG"));
    auto* wb = box->findChild<QLineEdit*>(QStringLiteral("txtValue_WB"));
    ASSERT_NE(wg, nullptr);
    ASSERT_NE(wb, nullptr);
    ASSERT_TRUE(WaitUntil([&] {
        auto* f = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return f && box->isAncestorOf(f);
    }));
    EXPECT_EQ(wg->text(), QStringLiteral("20"));

    struct Step {
        const char* typed;
        const char* reads;
    };
    for (const Step& s : {Step{"20x15", "WG = 20x15 is not a number."}, Step{"25", "The model reads 25 once applied."}}) {
        SCOPED_TRACE(s.typed);
        wg->setFocus(Qt::TabFocusReason);
        wg->selectAll();
        QTest::keyClicks(wg, s.typed);
        QTest::keyClick(wg, Qt::Key_Return);
        ASSERT_TRUE(WaitUntil([&] { return wg->toolTip() == QString::fromLatin1(s.reads); }));
        std::string expected = onDisk;
        expected.replace(expected.find("WG = 20"), 7, std::string("WG = ") + s.typed);
        EXPECT_EQ(c.txtProblemText.Text(), expected);
        EXPECT_EQ(window->Core().Params().par_ValueOf("WG"), "20");
        EXPECT_TRUE(c.cmdApply0.Enabled());
    }
    // Tab goes on to the next value.
    wg->setFocus(Qt::TabFocusReason);
    QTest::keyClick(wg, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), wb);

    auto* apply = Find<QPushButton>(*window, "cmdApply0");
    QTest::mouseClick(apply, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return wg->toolTip() == QStringLiteral("The model reads 25."); }));
    EXPECT_EQ(window->Core().Params().par_ValueOf("WG"), "25");
    EXPECT_EQ(ReadFileBytes(problemPath), onDisk);

    // Alt+K again: the article has its whole place back.
    QTest::keyClick(window.get(), Qt::Key_K, Qt::AltModifier);
    ASSERT_TRUE(WaitUntil([&] { return !box->isVisible(); }));
    EXPECT_EQ(c.txtProblemText.Width(), c.frmMain.Width() - 350);
}

}  // namespace
}  // namespace vantrel::test
