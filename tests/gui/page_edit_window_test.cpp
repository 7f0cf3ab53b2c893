// In the real window: an edit made in the page view (the viewer's design
// mode) enables Save As and Apply as a text edit does, and Apply reads the
// page's parameters.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>

#include "app/app_state.h"
#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "params/parameter_table.h"
#include "qt/qt_viewer.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

TEST(PageEditWindow, TypingInThePageViewEnablesSaveAsAndApplyAndApplyReadsThePage) {
    ProgramFolder folder;
    folder.Write("Models/beats/index.htm", ArticleHtml("Beats", "The model.", "Model ID = BEATS; WG = 100;"));
    folder.Write("Models/beats/Problems/first/index.htm",
                 ArticleHtml("First", "<span id=\"here\">Type here</span>", " Model ID = BEATS; WG = 200; "));
    MessageBoxAnswerer boxes;  // the editor's warning
    std::unique_ptr<qt::QtMainWindow> window = StartWindow(folder.Path());
    qt::QtViewer& viewer = window->Viewer();
    ASSERT_TRUE(WaitForPage(viewer, "/Problems/first/index.htm"));
    Find<QPushButton>(*window, "cmdEditOrView")->click();
    if (window->Core().State().ViewerState != "BROWSER")
        Find<QPushButton>(*window, "cmdSelectViewer")->click();
    ASSERT_EQ(window->Core().State().ViewerState, "BROWSER");
    ASSERT_TRUE(WaitUntil([&] { return ProgramScript(viewer, "document.designMode") == "on"; }));
    QPushButton* apply = Find<QPushButton>(*window, "cmdApply0");
    QPushButton* saveAs = Find<QPushButton>(*window, "cmdSaveProblem0");
    ASSERT_NE(apply, nullptr);
    ASSERT_NE(saveAs, nullptr);

    // Design mode alone is no edit; the page is watched without a timer.
    // A script run after the observer was set answers after anything the
    // observer said of the change of mode: it would have been told by then.
    ASSERT_EQ(ProgramScript(viewer, QStringLiteral("String(Boolean(window.vantrelEditWatch))")), "true");
    ASSERT_EQ(ProgramScript(viewer, QStringLiteral("'later'")), "later");
    QCoreApplication::processEvents();
    EXPECT_FALSE(viewer.PageEdited());
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(ActiveTimers(), QStringList()) << ActiveTimers().join(", ").toStdString();

    // The user's edit: the value in the block changed in place, as typing
    // over it does.
    ProgramScript(viewer, QStringLiteral("(function() {"
                                         "  const w = document.createTreeWalker(document.body, 128);"
                                         "  while (w.nextNode())"
                                         "    if (w.currentNode.data === 'computer:') {"
                                         "      const t = w.currentNode.nextSibling;"
                                         "      t.data = t.data.replace('WG = 200', 'WG = 240');"
                                         "      return t.data;"
                                         "    }"
                                         "  return 'no block';"
                                         "})()"));
    ASSERT_TRUE(WaitUntil([&] { return apply->isEnabled(); }, 5000));
    EXPECT_TRUE(viewer.PageEdited());
    EXPECT_TRUE(saveAs->isEnabled());
    const std::optional<std::string> text = viewer.PageText();
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("WG = 240"), std::string::npos) << *text;

    apply->click();
    EXPECT_EQ(window->Core().Params().par_ValueOf("WG"), "240");
    EXPECT_FALSE(apply->isEnabled());
}

TEST(PageEditWindow, KeysTypedIntoThePageCountAsAnEdit) {
    ProgramFolder folder;
    const std::string path = folder.Write(
        "Models/a/index.htm", ArticleHtml("A", "<p id=\"here\">Type here</p>", " Model ID = BEATS; "));
    QWidget host;
    host.resize(600, 400);
    qt::QtViewer viewer(&host);
    viewer.SetGeometry(0, 0, 9000, 6000);
    viewer.SetLibraryFolder(folder.Path() + "/Models");
    int told = 0;
    viewer.onPageEdited = [&told] { ++told; };
    host.show();
    const int before = viewer.LoadsFinished();
    viewer.Navigate("file://" + path, Viewer::kNavigateFlags);
    ASSERT_TRUE(WaitUntil([&] { return viewer.LoadsFinished() > before && !viewer.Loading(); }));
    viewer.SetDesignMode("On");
    ASSERT_TRUE(WaitUntil([&] { return ProgramScript(viewer, "document.designMode") == "on"; }));
    const QJsonObject r =
        QJsonDocument::fromJson(ProgramScript(viewer,
                                              "JSON.stringify(document.getElementById('here')"
                                              ".getBoundingClientRect())")
                                    .toUtf8())
            .object();
    QWidget* input = viewer.View()->focusProxy();
    ASSERT_NE(input, nullptr);
    QTest::mouseClick(
        input, Qt::LeftButton, Qt::NoModifier,
        QPoint(static_cast<int>(r["left"].toDouble() + 5), static_cast<int>(r["top"].toDouble() + 5)));
    QTest::keyClicks(input, "xyz");
    ASSERT_TRUE(WaitUntil([&] { return told == 1; }, 5000));
    EXPECT_TRUE(viewer.PageEdited());
    // A page loaded again is not edited.
    const int loads = viewer.LoadsFinished();
    viewer.Navigate("file://" + path, Viewer::kNavigateFlags);
    EXPECT_FALSE(viewer.PageEdited());
    ASSERT_TRUE(WaitUntil([&] { return viewer.LoadsFinished() > loads && !viewer.Loading(); }));
    // The new page in design mode and watched, and a script's answer after
    // that: anything the old page or the new one said has come by then.
    ASSERT_TRUE(WaitUntil([&] { return ProgramScript(viewer, "document.designMode") == "on"; }));
    ASSERT_EQ(ProgramScript(viewer, QStringLiteral("String(Boolean(window.vantrelEditWatch))")), "true");
    ASSERT_EQ(ProgramScript(viewer, QStringLiteral("'later'")), "later");
    QCoreApplication::processEvents();
    EXPECT_FALSE(viewer.PageEdited());
    EXPECT_EQ(told, 1);
    // An edit of the new page is told again, once.
    ProgramScript(viewer, QStringLiteral("document.getElementById('here').textContent = 'again'; 'done'"));
    ASSERT_TRUE(WaitUntil([&] { return told == 2; }, 5000));
    EXPECT_TRUE(viewer.PageEdited());
}

}  // namespace
}  // namespace vantrel::test
