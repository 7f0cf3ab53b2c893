#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <QWidget>

#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "params/article_encoding.h"
#include "platform/file_system.h"
#include "qt/qt_viewer.h"

namespace vantrel::test {
namespace {

class ViewerTest : public ::testing::Test {
protected:
    ViewerTest() : m_host(std::make_unique<QWidget>()) {
        m_host->resize(600, 400);
        viewer = std::make_unique<qt::QtViewer>(m_host.get());
        viewer->SetGeometry(0, 0, 9000, 6000);
        // A refused navigation may tell the user; no box opens in a test.
        viewer->SetNoticeShower([this](const std::string& text) { notices.push_back(text); });
        m_host->show();
    }

    // Shows an article written into the program folder.
    void Show(const std::string& relative, const std::string& bytes) {
        std::string path = folder.Write(relative, bytes);
        const int before = viewer->LoadsFinished();
        viewer->Navigate("file://" + path, Viewer::kNavigateFlags);
        ASSERT_TRUE(WaitUntil([&] { return viewer->LoadsFinished() > before && !viewer->Loading(); }));
    }

    ProgramFolder folder;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<qt::QtViewer> viewer;
    std::vector<std::string> notices;
};

TEST_F(ViewerTest, ShowsALocalArticle) {
    Show("a/index.htm", ArticleHtml("Orbit", "A body circles the centre.", " Model ID = BEATS; "));
    EXPECT_TRUE(viewer->View()->url().toString().endsWith("/a/index.htm"));
    EXPECT_EQ(viewer->View()->title().toStdString(), "Orbit");
    EXPECT_TRUE(PageHtml(*viewer).contains("A body circles the centre."));
}

TEST_F(ViewerTest, ScriptsInArticlesDoNotRun) {
    Show("s/index.htm",
         ArticleHtml("Quiet", "<script>document.title = 'ran'; document.body.id = 'ran';</script>", ""));
    EXPECT_EQ(viewer->View()->title().toStdString(), "Quiet");
    EXPECT_EQ(ProgramScript(*viewer, "document.body.id").toStdString(), "");
}

TEST_F(ViewerTest, MakesNoRequestThatIsNotForALocalFile) {
    // A server that would see any request the page made. The page's load
    // ends only when its image has come or failed, so after loadFinished a
    // request would have reached the server.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        ++connections;
        delete server.nextPendingConnection();
    });
    const std::string remote = "http://127.0.0.1:" + std::to_string(server.serverPort());
    Show("r/index.htm", ArticleHtml("Offline",
                                    "<img id='pic' src='" + remote +
                                        "/x.png'>"
                                        "<link rel='stylesheet' href='" +
                                        remote +
                                        "/s.css'>"
                                        "<iframe src='" +
                                        remote + "/frame.htm'></iframe>",
                                    ""));
    QCoreApplication::processEvents();

    EXPECT_EQ(connections, 0);
    EXPECT_EQ(ProgramScript(*viewer, "String(document.getElementById('pic').naturalWidth)").toStdString(),
              "0");
    // The frame's navigation was refused by the viewer itself.
    bool frameRefused = false;
    for (const QUrl& u : viewer->Refusals().Urls())
        if (u.toString().toStdString() == remote + "/frame.htm") frameRefused = true;
    EXPECT_TRUE(frameRefused);
}

TEST_F(ViewerTest, RefusesNavigationAwayFromLocalFiles) {
    Show("n/index.htm", ArticleHtml("Stay", "text", ""));
    const QUrl before = viewer->View()->url();
    ProgramScript(*viewer, "window.location.href = 'http://127.0.0.1:9/away'; 'asked'");
    ASSERT_TRUE(WaitUntil([&] {
        for (const QUrl& u : viewer->Refusals().Urls())
            if (u.toString() == "http://127.0.0.1:9/away") return true;
        return false;
    }));
    EXPECT_EQ(viewer->View()->url(), before);
}

TEST_F(ViewerTest, LeavesNoHistoryEntry) {
    Show("h1/index.htm", ArticleHtml("One", "1", ""));
    Show("h2/index.htm", ArticleHtml("Two", "2", ""));
    EXPECT_FALSE(viewer->View()->history()->canGoBack());
}

TEST_F(ViewerTest, DesignModeAskedWhileLoadingIsAppliedOnceLoaded) {
    std::string path = folder.Write("d/index.htm", ArticleHtml("Edit me", "text", ""));
    const int before = viewer->LoadsFinished();
    viewer->Navigate("file://" + path, Viewer::kNavigateFlags);
    viewer->SetDesignMode("On");
    ASSERT_TRUE(WaitUntil([&] { return viewer->LoadsFinished() > before && !viewer->Loading(); }));
    ASSERT_TRUE(WaitUntil([&] { return ProgramScript(*viewer, "document.designMode") == "on"; }));
    EXPECT_EQ(ProgramScript(*viewer, "String(document.body.isContentEditable)").toStdString(), "true");

    viewer->SetDesignMode("Off");
    ASSERT_TRUE(WaitUntil([&] { return ProgramScript(*viewer, "document.designMode") == "off"; }));
}

struct SaveCase {
    const char* name;
    std::string article;
    std::string mustContain;  // bytes the saved file holds
};

// Names the case in test listings.
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewerSaveTest : public ViewerTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(ViewerSaveTest, WritesThePageBackWithArticleMarkersInTheArticlesEncoding) {
    const SaveCase& c = GetParam();
    Show("p/index.htm", c.article);
    std::string proposed;
    const std::string target = folder.Path() + "/saved.htm";
    viewer->SetSaveTargetChooser([&](const std::string& p) -> std::optional<std::string> {
        proposed = p;
        return target;
    });

    EXPECT_TRUE(viewer->SaveAs(false, folder.Path() + "/p/index.htm"));
    EXPECT_EQ(proposed, folder.Path() + "/p/index.htm");
    const std::string saved = files::ReadAllBytes(target);
    EXPECT_NE(saved.find("<!computer:> Model ID = BEATS; <!.>"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("<!--"), std::string::npos) << saved;
    EXPECT_NE(saved.find(c.mustContain), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, ViewerSaveTest,
    ::testing::Values(
        SaveCase{"Utf8", ArticleHtml("Caf\xC3\xA9", "caf\xC3\xA9", " Model ID = BEATS; "),
                 "<p>caf\xC3\xA9</p>\n"},
        SaveCase{"Windows1252", ArticleHtml("Caf\xE9", "caf\xE9 \x80", " Model ID = BEATS; ", "windows-1252"),
                 "<p>caf\xE9 \x80</p>\n"},
        SaveCase{"CrLf",
                 "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>T</title></head>\r\n"
                 "<body>\r\n<p>line one</p>\r\n<!computer:> Model ID = BEATS; <!.>\r\n</body></html>\r\n",
                 "<p>line one</p>\r\n"},
        SaveCase{"CharacterTheCodePageLacks",
                 ArticleHtml("T", "&#x4E2D;", " Model ID = BEATS; ", "windows-1252"), "<p>&#20013;</p>"}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST_F(ViewerTest, SaveAsCancelledWritesNothing) {
    Show("c/index.htm", ArticleHtml("T", "x", " Model ID = BEATS; "));
    viewer->SetSaveTargetChooser(
        [](const std::string&) -> std::optional<std::string> { return std::nullopt; });
    EXPECT_FALSE(viewer->SaveAs(false, folder.Path() + "/c/index.htm"));
    EXPECT_EQ(files::ReadAllBytes(folder.Path() + "/c/index.htm"),
              ArticleHtml("T", "x", " Model ID = BEATS; "));
}

TEST_F(ViewerTest, AUtf16ArticleIsSavedInUtf16WithItsParameters) {
    const std::string utf8 = ArticleHtml("T", "x", " Model ID = BEATS; WG = 20; ");
    std::string utf16 = "\xFF\xFE";
    for (char c : utf8) utf16 += std::string{c, '\0'};
    Show("u/index.htm", utf16);
    bool asked = false;
    viewer->SetParameterQuestion([&](const std::string&) {
        asked = true;
        return false;
    });
    viewer->SetSaveTargetChooser([this](const std::string&) -> std::optional<std::string> {
        return folder.Path() + "/u/saved.htm";
    });
    ASSERT_TRUE(viewer->SaveAs(false, folder.Path() + "/u/index.htm"));
    EXPECT_FALSE(asked) << "the parameters did not change";
    const DecodedArticle saved = DecodeArticleFile(files::ReadAllBytes(folder.Path() + "/u/saved.htm"));
    EXPECT_EQ(saved.encoding, FileEncoding::Utf16LE);
    EXPECT_NE(saved.text.find("<!computer:> Model ID = BEATS; WG = 20; <!.>"), std::string::npos) << saved.text;
}

TEST_F(ViewerTest, SavesEditsMadeInThePage) {
    Show("e/index.htm", ArticleHtml("T", "before", " Model ID = BEATS; "));
    viewer->SetDesignMode("On");
    ProgramScript(*viewer, "document.querySelector('p').textContent = 'after'; 'done'");
    EXPECT_TRUE(viewer->SaveAs(true, folder.Path() + "/e/index.htm"));
    const std::string saved = files::ReadAllBytes(folder.Path() + "/e/index.htm");
    EXPECT_NE(saved.find("<p>after</p>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<!computer:> Model ID = BEATS; <!.>"), std::string::npos) << saved;
}

TEST_F(ViewerTest, AnEditIsSavedInTheCharsetThePageDeclares) {
    // Plain ASCII bytes say nothing of their encoding; the page's charset does.
    Show("w/index.htm", ArticleHtml("T", "plain", " Model ID = BEATS; ", "windows-1252"));
    ProgramScript(*viewer, "document.querySelector('p').textContent = 'caf\\u00e9'; 'done'");
    EXPECT_TRUE(viewer->SaveAs(true, folder.Path() + "/w/index.htm"));
    const std::string saved = files::ReadAllBytes(folder.Path() + "/w/index.htm");
    EXPECT_NE(saved.find("<p>caf\xE9</p>"), std::string::npos) << saved;
}

}  // namespace
}  // namespace vantrel::test
