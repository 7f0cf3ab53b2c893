/*
 * Loads small articles into a viewer that sits in a shown host widget, then checks what the page
 * holds, what the viewer refused and what it saved. Tests write the article into the program
 * folder and navigate by file URL; most do so through a helper that returns once the load has
 * ended. Page state is read back with scripts run from the test side, which give values even
 * though an article's own scripts stay off. The save tests run one body over a table of cases and
 * compare the bytes on disk with the encoding, parameter block and text expected.
 */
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
#include "app/file_encoding.h"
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
        // Taken before Navigate, because earlier loads of the same viewer are already counted: a
        // second Show must wait for its own load, not find the first one's.
        const int before = viewer->LoadsFinished();
        viewer->Navigate("file://" + path, Viewer::kNavigateFlags);
        // A failed ASSERT returns from Show alone, so the calling test still goes on to its next
        // lines.
        ASSERT_TRUE(WaitUntil([&] { return viewer->LoadsFinished() > before && !viewer->Loading(); }));
    }

    ProgramFolder folder;
    // The viewer holds a raw pointer to this widget. Members are destroyed in reverse order, so
    // the viewer goes before its host, and the folder above outlives both.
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
    // The script has two effects, one on the title and one on the body's id, and both are checked.
    EXPECT_EQ(viewer->View()->title().toStdString(), "Quiet");
    EXPECT_EQ(ProgramScript(*viewer, "document.body.id").toStdString(), "");
}

TEST_F(ViewerTest, MakesNoRequestThatIsNotForALocalFile) {
    // A server that would see any request the page made. The page's load
    // ends only when its image has come or failed, so after loadFinished a
    // request would have reached the server.
    QTcpServer server;
    // No port is given, so the system picks a free one; serverPort() has a value to put in the
    // address only after this call.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        ++connections;
        // Deleting the socket closes the connection, so a request that did arrive is counted and
        // then fails, rather than keeping the load waiting for an answer.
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
    // Lets a connection still waiting in the event queue reach the counter before it is compared.
    QCoreApplication::processEvents();

    EXPECT_EQ(connections, 0);
    // An image that never loaded has a natural width of 0; String() turns it into text for the
    // comparison.
    EXPECT_EQ(ProgramScript(*viewer, "String(document.getElementById('pic').naturalWidth)").toStdString(),
              "0");
    // The frame's navigation was refused by the viewer itself.
    bool frameRefused = false;
    // Searches for the one address instead of comparing the whole list, since other refusals may
    // stand beside it.
    for (const QUrl& u : viewer->Refusals().Urls())
        if (u.toString().toStdString() == remote + "/frame.htm") frameRefused = true;
    EXPECT_TRUE(frameRefused);
}

TEST_F(ViewerTest, RefusesNavigationAwayFromLocalFiles) {
    Show("n/index.htm", ArticleHtml("Stay", "text", ""));
    const QUrl before = viewer->View()->url();
    // The assignment merely starts the navigation; 'asked' is the script's own result, so the
    // refusal has to be waited for below.
    ProgramScript(*viewer, "window.location.href = 'http://127.0.0.1:9/away'; 'asked'");
    ASSERT_TRUE(WaitUntil([&] {
        for (const QUrl& u : viewer->Refusals().Urls())
            if (u.toString() == "http://127.0.0.1:9/away") return true;
        return false;
    }));
    // Meaningful only after the wait: before the refusal is recorded, the address could be
    // unchanged simply because the navigation had not been handled yet.
    EXPECT_EQ(viewer->View()->url(), before);
}

TEST_F(ViewerTest, LeavesNoHistoryEntry) {
    Show("h1/index.htm", ArticleHtml("One", "1", ""));
    Show("h2/index.htm", ArticleHtml("Two", "2", ""));
    // Two finished loads would ordinarily leave the first page as a step back from the second.
    EXPECT_FALSE(viewer->View()->history()->canGoBack());
}

TEST_F(ViewerTest, DesignModeAskedWhileLoadingIsAppliedOnceLoaded) {
    std::string path = folder.Write("d/index.htm", ArticleHtml("Edit me", "text", ""));
    const int before = viewer->LoadsFinished();
    // Navigates directly because Show returns after the load, and the mode must be asked for
    // before it ends.
    viewer->Navigate("file://" + path, Viewer::kNavigateFlags);
    viewer->SetDesignMode("On");
    ASSERT_TRUE(WaitUntil([&] { return viewer->LoadsFinished() > before && !viewer->Loading(); }));
    // A wait of its own, as the mode may take effect a little after the load is counted. The
    // document reads back "on" in lower case, whatever case was set.
    ASSERT_TRUE(WaitUntil([&] { return ProgramScript(*viewer, "document.designMode") == "on"; }));
    EXPECT_EQ(ProgramScript(*viewer, "String(document.body.isContentEditable)").toStdString(), "true");

    viewer->SetDesignMode("Off");
    ASSERT_TRUE(WaitUntil([&] { return ProgramScript(*viewer, "document.designMode") == "off"; }));
}

// The same text in UTF-16LE, as such an article holds it (ASCII only).
std::string Utf16Le(const std::string& ascii) {
    std::string out;
    // The braces make a string of two chars, low byte first: 'A' becomes 41 00. A "\0" literal
    // would append nothing, since it ends at its first zero. A non-ASCII byte would come out
    // wrong.
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
}

// One row of the save table. The rows are filled by position, so a field added or moved here must
// be matched in each of them.
struct SaveCase {
    // Also becomes the end of the test's name, so it must be unique and hold just letters, digits
    // or underscores.
    const char* name;
    std::string article;
    // Its last expression must be 'done'; the test stops if it gets any other result.
    const char* edit;     // a script that edits the page first; none
    bool designMode;      // the edit is made in design mode
    bool toChosenFile;    // Save As with the dialog; else the article itself, without one
    FileEncoding encoding;  // of the saved file
    // Looked for in the decoded text, while mustContain is looked for in the raw bytes; that is
    // why the UTF-16 case passes its block through Utf16Le for the latter.
    std::string block;    // the parameter block, as the saved file reads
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
    const std::string article = folder.Path() + "/p/index.htm";
    std::vector<std::string> proposed;
    const std::string target = c.toChosenFile ? folder.Path() + "/saved.htm" : article;
    // Records the path offered, so the test can tell that the chooser was asked once with the
    // article's path, or not at all when saving over the article.
    viewer->SetSaveTargetChooser([&](const std::string& p) -> std::optional<std::string> {
        proposed.push_back(p);
        return target;
    });
    // No case changes the article's parameters: the question is never asked.
    int asked = 0;
    viewer->SetParameterQuestion([&](const std::string&) {
        ++asked;
        return false;
    });
    if (c.designMode) viewer->SetDesignMode("On");
    if (c.edit) {
        // A script that throws, for instance because no paragraph was found, never reaches 'done',
        // so a failed edit is not mistaken for a failed save.
        ASSERT_EQ(ProgramScript(*viewer, QString::fromUtf8(c.edit)).toStdString(), "done");
    }

    // The first argument is true to save without asking the chooser, false to ask it.
    EXPECT_TRUE(viewer->SaveAs(!c.toChosenFile, article));
    EXPECT_EQ(proposed, c.toChosenFile ? std::vector<std::string>{article} : std::vector<std::string>{});
    EXPECT_EQ(asked, 0);
    const std::string saved = files::ReadAllBytes(target);
    const DecodedArticle decoded = DecodeArticleFile(saved);
    EXPECT_EQ(decoded.encoding, c.encoding);
    EXPECT_NE(decoded.text.find(c.block), std::string::npos) << decoded.text;
    // An HTML parser takes <!computer:> and <!.> as comments and would write them out as
    // <!--computer:--> and <!--.-->. Finding no "<!--" shows the article's own markers were
    // restored.
    EXPECT_EQ(decoded.text.find("<!--"), std::string::npos) << decoded.text;
    EXPECT_NE(saved.find(c.mustContain), std::string::npos) << saved;
}

const std::string kBlock = "<!computer:> Model ID = BEATS; <!.>";

INSTANTIATE_TEST_SUITE_P(
    Encodings, ViewerSaveTest,
    ::testing::Values(
        SaveCase{"Utf8", ArticleHtml("Caf\xC3\xA9", "caf\xC3\xA9", " Model ID = BEATS; "), nullptr, false, true,
                 FileEncoding::Bytes, kBlock, "<p>caf\xC3\xA9</p>\n"},
        SaveCase{"Windows1252", ArticleHtml("Caf\xE9", "caf\xE9 \x80", " Model ID = BEATS; ", "windows-1252"),
                 nullptr, false, true, FileEncoding::Bytes, kBlock, "<p>caf\xE9 \x80</p>\n"},
        SaveCase{"CrLf",
                 "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>T</title></head>\r\n"
                 "<body>\r\n<p>line one</p>\r\n<!computer:> Model ID = BEATS; <!.>\r\n</body></html>\r\n",
                 nullptr, false, true, FileEncoding::Bytes, kBlock, "<p>line one</p>\r\n"},
        SaveCase{"CharacterTheCodePageLacks", ArticleHtml("T", "&#x4E2D;", " Model ID = BEATS; ", "windows-1252"),
                 nullptr, false, true, FileEncoding::Bytes, kBlock, "<p>&#20013;</p>"},
        SaveCase{"Utf16WithItsParameters",
                 "\xFF\xFE" + Utf16Le(ArticleHtml("T", "x", " Model ID = BEATS; WG = 20; ")),
                 nullptr, false, true, FileEncoding::Utf16LE,
                 "<!computer:> Model ID = BEATS; WG = 20; <!.>",
                 Utf16Le("<!computer:> Model ID = BEATS; WG = 20; <!.>")},
        // Edits made in the page, saved over the article without a dialog.
        SaveCase{"AnEditInDesignMode", ArticleHtml("T", "before", " Model ID = BEATS; "),
                 "document.querySelector('p').textContent = 'after'; 'done'", true, false, FileEncoding::Bytes,
                 kBlock, "<p>after</p>"},
        // Plain ASCII bytes say nothing of their encoding; the page's charset does.
        SaveCase{"AnEditInTheCharsetThePageDeclares",
                 ArticleHtml("T", "plain", " Model ID = BEATS; ", "windows-1252"),
                 "document.querySelector('p').textContent = 'caf\\u00e9'; 'done'", false, false,
                 FileEncoding::Bytes, kBlock, "<p>caf\xE9</p>"}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST_F(ViewerTest, SaveAsCancelledWritesNothing) {
    Show("c/index.htm", ArticleHtml("T", "x", " Model ID = BEATS; "));
    // An empty optional stands for a cancelled dialog; SaveAs gets false first so that this
    // chooser is asked.
    viewer->SetSaveTargetChooser(
        [](const std::string&) -> std::optional<std::string> { return std::nullopt; });
    EXPECT_FALSE(viewer->SaveAs(false, folder.Path() + "/c/index.htm"));
    EXPECT_EQ(files::ReadAllBytes(folder.Path() + "/c/index.htm"),
              ArticleHtml("T", "x", " Model ID = BEATS; "));
}

}  // namespace
}  // namespace vantrel::test
