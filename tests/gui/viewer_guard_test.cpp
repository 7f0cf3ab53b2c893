// The viewer shows the article the program loaded and nothing else, reads
// only the library's and the article's own files, and its save never changes
// the article's parameters without asking.
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QWebEngineView>
#include <QWidget>

#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "platform/app_error.h"
#include "platform/file_system.h"
#include "qt/qt_article_scheme.h"
#include "qt/qt_viewer.h"

namespace vantrel::test {
namespace {

namespace fs = std::filesystem;

// Loads small articles, written by the tests, into a real web view and checks where it ends up,
// which file requests it refused and what a save writes. The fixture plays the part of the program
// around the viewer: its callbacks collect notices and questions, and a queue supplies the
// answers. Show() writes an article and waits for its load; a test then clicks, runs a script or
// saves, and compares the refusals, ShownPath() and the bytes on disk. Suites with a table of
// cases derive from the fixture to run one test body over each row.
class ViewerGuardTest : public ::testing::Test {
protected:
    // The host is made first because the viewer is built on its pointer. The library is the Models
    // folder, so a file placed directly in the program folder counts as outside it. The callbacks
    // are in place before a page is loaded, so no early notice is missed.
    ViewerGuardTest() : host(std::make_unique<QWidget>()) {
        host->resize(600, 400);
        viewer = std::make_unique<qt::QtViewer>(host.get());
        viewer->SetGeometry(0, 0, 9000, 6000);
        viewer->SetLibraryFolder(folder.Path() + "/Models");
        viewer->SetNoticeShower([this](const std::string& text) { notices.push_back(text); });
        // With no answer queued the reply is no, so a question the test did not foresee declines
        // the save; the prompt is recorded either way.
        viewer->SetParameterQuestion([this](const std::string& prompt) {
            questions.push_back(prompt);
            if (answers.empty()) return false;
            const bool answer = answers.front();
            answers.pop_front();
            return answer;
        });
        host->show();
    }

    // Joins without escaping, so the path has to be absolute and free of characters that mean
    // something in a URL, such as a number sign or a percent sign.
    std::string Url(const std::string& path) const { return "file://" + path; }

    // Shows an article written at `relative` in the program folder.
    std::string Show(const std::string& relative, const std::string& bytes) {
        const std::string path = folder.Write(relative, bytes);
        // Read before Navigate, so that the wait can tell the end of this load from that of an
        // earlier one.
        const int before = viewer->LoadsFinished();
        viewer->Navigate(Url(path), Viewer::kNavigateFlags);
        // EXPECT instead of ASSERT, because a fatal assertion needs a function that returns void
        // and this one returns the path.
        EXPECT_TRUE(WaitUntil([&] { return viewer->LoadsFinished() > before && !viewer->Loading(); }));
        EXPECT_TRUE(viewer->LastLoadOk());
        return path;
    }

    // Clicks the middle of the element with that id, as the user would.
    void Click(const std::string& id) {
        // The rectangle is relative to the visible part of the page, so the element has to be on
        // screen. A link 300 wide and 80 high at left 8 and top 20 is clicked at 158, 60.
        const QString rect = ProgramScript(
            *viewer, QStringLiteral("JSON.stringify(document.getElementById('%1').getBoundingClientRect())")
                         .arg(QString::fromStdString(id)));
        const QJsonObject r = QJsonDocument::fromJson(rect.toUtf8()).object();
        // An id the page does not have yields no rectangle; without this check the click would
        // land at 0, 0 and the test would fail later for an unclear reason.
        ASSERT_FALSE(r.isEmpty()) << rect.toStdString();
        const QPoint at(static_cast<int>(r["left"].toDouble() + r["width"].toDouble() / 2),
                        static_cast<int>(r["top"].toDouble() + r["height"].toDouble() / 2));
        // Qt WebEngine receives input in an inner widget that is the view's focus proxy; a mouse
        // event sent to the view itself would not reach the page.
        QWidget* input = viewer->View()->focusProxy();
        ASSERT_NE(input, nullptr);
        QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, at);
    }

    // Searches the refusals recorded so far and compares whole local paths, so the argument has to
    // be absolute. Addresses that are not local files never match.
    bool Refused(const std::string& path) const {
        for (const QUrl& u : viewer->Refusals().Urls())
            if (u.isLocalFile() && u.toLocalFile().toStdString() == path) return true;
        return false;
    }

    // The file the viewer shows, read back from its address in the viewer's scheme.
    std::string ShownPath() const { return qt::LocalPathOf(viewer->View()->url()).value_or(""); }

    ProgramFolder folder;
    // Declared before viewer so that it outlives it: the viewer holds on to this widget as its
    // parent.
    std::unique_ptr<QWidget> host;
    std::unique_ptr<qt::QtViewer> viewer;
    std::vector<std::string> notices;
    std::vector<std::string> questions;
    // Used up from the front, one for each question; a test fills it before it saves.
    std::deque<bool> answers;
};

// A link that fills the top of the page, easy to hit.
std::string BigLink(const std::string& id, const std::string& href) {
    // The fixed block size gives Click() a large target. Both arguments go in unescaped between
    // single quotes, so they must not contain one.
    return "<a id='" + id + "' href='" + href + "' style='display:block;width:300px;height:80px'>go</a>";
}

TEST_F(ViewerGuardTest, AClickedLinkToAnotherFileIsRefusedAndTheUserIsTold) {
    const std::string other =
        folder.Write("Models/b/index.htm", ArticleHtml("Other", "other page", " x = 1; "));
    // The link is resolved against the article's folder: from Models/a, ../b/index.htm leads to
    // Models/b/index.htm, the path the notice names.
    const std::string article =
        Show("Models/a/index.htm", ArticleHtml("Article", BigLink("go", "../b/index.htm"), " y = 2; "));

    Click("go");
    ASSERT_TRUE(WaitUntil([&] { return !notices.empty(); }, 10000));
    EXPECT_EQ(notices, std::vector<std::string>{"This viewer shows only the article itself; the link to " +
                                                other + " was not followed."});
    EXPECT_TRUE(Refused(other));
    EXPECT_EQ(ShownPath(), article);
    EXPECT_EQ(viewer->View()->title().toStdString(), "Article");
    // Still speaks of the article's own load; a refused link does not count as a failed one.
    EXPECT_TRUE(viewer->LastLoadOk());
}

// Nothing is written at the address. The counter must rise and Loading() must fall after a failure
// too, or code that waits on them, as Show() does, would wait until its time ran out.
TEST_F(ViewerGuardTest, AnArticleThatCannotBeReadStillEndsItsLoad) {
    const int before = viewer->LoadsFinished();
    viewer->Navigate(Url(folder.Path() + "/Models/none/index.htm"), Viewer::kNavigateFlags);
    ASSERT_TRUE(WaitUntil([&] { return viewer->LoadsFinished() > before && !viewer->Loading(); }));
    EXPECT_FALSE(viewer->LastLoadOk());
}

TEST_F(ViewerGuardTest, AnAnchorInTheArticleStillMovesInsideIt) {
    // The block 3000 pixels high puts the target far below the 400 pixel host, so the anchor
    // cannot be reached without scrolling.
    const std::string article =
        Show("Models/a/index.htm",
             ArticleHtml("Article",
                         BigLink("go", "#end") + "<div style='height:3000px'></div><h2 id='end'>end</h2>",
                         " y = 2; "));
    Click("go");
    ASSERT_TRUE(WaitUntil([&] { return viewer->View()->url().fragment() == "end"; }, 10000));
    EXPECT_EQ(ShownPath(), article);
    // The address could gain the fragment without the page moving; a scroll offset other than 0
    // shows that it did move.
    EXPECT_NE(ProgramScript(*viewer, "String(window.scrollY)"), "0");
    EXPECT_TRUE(viewer->Refusals().Urls().empty());
    EXPECT_TRUE(notices.empty());
}

// One way for a page to leave for other.htm without a click on a link. With an empty trigger the
// markup has to start the move by itself, as the meta refresh does.
struct AwayCase {
    const char* name;
    std::string body;  // goes into the article's body
    std::string head;  // goes into the article's head
    QString trigger;   // a script of the program that starts it, if any
};
// GoogleTest finds this overload through the argument's namespace and prints the name in failure
// messages in place of the struct's raw bytes.
void PrintTo(const AwayCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the fixture with a parameter source, so that a TEST_P body can use both Show() and
// GetParam().
class ViewerAwayTest : public ViewerGuardTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(ViewerAwayTest, ThePageCannotMoveToAnotherFileAndASaveWritesTheArticle) {
    const AwayCase& c = GetParam();
    const std::string other =
        folder.Write("Models/a/other.htm", ArticleHtml("Other", "other page", " x = 1; "));
    std::string html = ArticleHtml("Article", "the article" + c.body, " y = 2; ");
    // Replacing zero characters inserts the markup just before the closing head tag. The tag must
    // be present: replace throws when given npos as its position.
    html.replace(html.find("</head>"), 0, c.head);
    const std::string article = Show("Models/a/index.htm", html);
    if (!c.trigger.isEmpty()) ProgramScript(*viewer, c.trigger);

    // The page shown is not supposed to change, so the recorded refusal is the event to wait for.
    ASSERT_TRUE(WaitUntil([&] { return Refused(other); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(ShownPath(), article);
    // Unlike a clicked link, a move that the page starts itself is refused without telling the
    // user.
    EXPECT_TRUE(notices.empty());

    const std::string target = folder.Path() + "/saved.htm";
    ASSERT_TRUE(viewer->SaveAs(true, target));
    const std::string saved = files::ReadAllBytes(target);
    EXPECT_NE(saved.find("<p>the article"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("other page"), std::string::npos) << saved;
    // The block with y = 2 was not touched, so the save has no change to ask about.
    EXPECT_TRUE(questions.empty());
}

// The last argument names each instance after its case, so case names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, ViewerAwayTest,
    ::testing::Values(
        AwayCase{"MetaRefresh", "", "<meta http-equiv=\"refresh\" content=\"0;url=other.htm\">\n", {}},
        AwayCase{"FormSubmission", "<form action='other.htm'><input name='q' value='1'></form>", "",
                 QStringLiteral("document.forms[0].submit(); 'sent'")}),
    [](const ::testing::TestParamInfo<AwayCase>& info) { return std::string(info.param.name); });

// The parent folder is created first because QImage::save does not make it. The height can stay
// fixed, as only the width is read back.
void WriteImage(const std::string& path, int width) {
    fs::create_directories(fs::path(path).parent_path());
    QImage image(width, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    // A failure here leaves only this helper; the calling test carries on and fails at its own
    // checks.
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
}

// resource names the same file the markup points at, and loads tells whether a refusal of it is
// expected. An empty width skips the size check, as for the frame, which has no naturalWidth.
struct ReadCase {
    const char* name;
    std::string markup;    // in the problem article Models/m/Problems/p/index.htm
    std::string resource;  // the file it reads, under the program folder
    bool loads;
    std::string width;  // the image's width as the page sees it ("0": none)
};
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewerReadTest : public ViewerGuardTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ViewerReadTest, ReadsOnlyTheLibrarysAndTheArticlesOwnFiles) {
    const ReadCase& c = GetParam();
    // Images of different widths tell which file was read.
    WriteImage(folder.Path() + "/Models/m/Problems/p/beside.png", 7);
    WriteImage(folder.Path() + "/Models/library.png", 9);
    // A width of 11 on the page would mean this file was read, directly or through the link below;
    // those cases expect 0.
    WriteImage(folder.Path() + "/outside.png", 11);
    folder.Write("outside.htm", "<p>outside</p>");
    // The link lies beside the article but its target is outside the library. Judged by its own
    // path it would be allowed like beside.png, so the viewer has to look at where it leads.
    fs::create_symlink(folder.Path() + "/outside.png", folder.Path() + "/Models/m/Problems/p/planted.png");

    Show("Models/m/Problems/p/index.htm", ArticleHtml("Reads", c.markup, " y = 2; "));
    // No further wait is needed: Show() returns after the load has ended, and a page's images and
    // frames belong to its load.
    EXPECT_EQ(Refused(folder.Path() + "/" + c.resource), !c.loads);
    if (!c.width.empty()) {
        EXPECT_EQ(ProgramScript(*viewer, "String(document.getElementById('r').naturalWidth)").toStdString(),
                  c.width);
    }
}

// Relative addresses start at Models/m/Problems/p, so three steps up reach Models and four reach
// the program folder.
INSTANTIATE_TEST_SUITE_P(
    Files, ViewerReadTest,
    ::testing::Values(ReadCase{"ImageBesideTheArticle", "<img id='r' src='beside.png'>",
                               "Models/m/Problems/p/beside.png", true, "7"},
                      ReadCase{"ImageOfTheLibrary", "<img id='r' src='../../../library.png'>",
                               "Models/library.png", true, "9"},
                      ReadCase{"ImageOutside", "<img id='r' src='../../../../outside.png'>", "outside.png",
                               false, "0"},
                      ReadCase{"LinkBesideTheArticlePointingOutside", "<img id='r' src='planted.png'>",
                               "Models/m/Problems/p/planted.png", false, "0"},
                      ReadCase{"FrameOutside", "<iframe id='r' src='../../../../outside.htm'></iframe>",
                               "outside.htm", false, ""}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// Covers an absolute file address, where the cases above climb out of the library with relative
// ones.
TEST_F(ViewerGuardTest, AFrameOfASystemFileIsRefused) {
    Show("Models/a/index.htm",
         ArticleHtml("Frames", "<iframe src='file:///etc/passwd'></iframe>", " y = 2; "));
    EXPECT_TRUE(Refused("/etc/passwd"));
}

// Articles whose parameters the engine reads differently: what the save would
// write parses to other parameters than the article's bytes.
struct ChangedCase {
    const char* name;
    std::string article;
    std::string prompt;
};
void PrintTo(const ChangedCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewerChangedTest : public ViewerGuardTest, public ::testing::WithParamInterface<ChangedCase> {};

TEST_P(ViewerChangedTest, ASaveThatChangesParametersAsksFirst) {
    const ChangedCase& c = GetParam();
    const std::string article = Show("Models/a/index.htm", c.article);

    // The same save is tried twice. Declined, it must return false and leave the file byte for
    // byte as it was; accepted, it must write.
    answers = {false};
    EXPECT_FALSE(viewer->SaveAs(true, article));
    EXPECT_EQ(questions, std::vector<std::string>{c.prompt});
    EXPECT_EQ(files::ReadAllBytes(article), c.article);

    answers = {true};
    EXPECT_TRUE(viewer->SaveAs(true, article));
    // The earlier prompt is still in the list, so 2 means the second save asked again and did not
    // reuse the first answer.
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_NE(files::ReadAllBytes(article), c.article);
}

// In the first case text is not allowed in the head, so the parser closes the head and opens the
// body where the block's text begins. Those tags become part of the first name, hence one
// parameter lost and one added, while f1 after the semicolon is unchanged. In the second the
// file's bytes give the unit as the entity's name without its semicolon, while the engine has
// turned the entity into a degree sign.
INSTANTIATE_TEST_SUITE_P(
    Articles, ViewerChangedTest,
    ::testing::Values(
        ChangedCase{
            "BlockInHead",
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>T</title>\n"
            "<!computer:> Model ID = BEATS; f1 = 20, Hz; <!.>\n</head>\n<body>\n<p>x</p>\n</body>\n</html>\n",
            "Saving the page would change its parameters:\r\nModel ID: lost\r\n"
            "</head><body>Model ID: added"},
        ChangedCase{"EntityTheParserDoesNotKnow",
                    ArticleHtml("T", "x", " Model ID = BEATS; angle = 30, &deg; "),
                    // The entity's ";" ends the segment, as everywhere in a block.
                    "Saving the page would change its parameters:\r\nangle: 30 &deg, 30 \xC2\xB0"}),
    [](const ::testing::TestParamInfo<ChangedCase>& info) { return std::string(info.param.name); });

struct EditCase {
    const char* name;
    // Both are pasted into a script between single quotes, so they must not contain quotes or
    // backslashes. The script replaces the first occurrence only.
    QString from, to;  // replaced in the block's text
    std::string line;  // the one difference shown
};
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewerEditTest : public ViewerGuardTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(ViewerEditTest, AnEditInTheBlockShowsExactlyThatChange) {
    const EditCase& c = GetParam();
    // The parser turns the opening marker into a comment node with the data computer: and keeps
    // the block's text in the node after it. The script below finds that comment and edits its
    // neighbour.
    const std::string article =
        Show("Models/a/index.htm", ArticleHtml("T", "x", " Model ID = BEATS; f1 = 20, Hz; f2 = 22, Hz; "));
    viewer->SetDesignMode("On");
    // The mode is read back from the page itself, so the edit starts only once the page has really
    // become editable.
    ASSERT_TRUE(WaitUntil([&] { return ProgramScript(*viewer, "document.designMode") == "on"; }));
    // The user's edit: the text right after the opening marker.
    ASSERT_NE(
        ProgramScript(*viewer, QStringLiteral("(function() {"
                                              "  const w = document.createTreeWalker(document.body, 128);"
                                              "  while (w.nextNode())"
                                              "    if (w.currentNode.data === 'computer:') {"
                                              "      const t = w.currentNode.nextSibling;"
                                              "      t.data = t.data.replace('%1', '%2');"
                                              "      return t.data;"
                                              "    }"
                                              "  return 'no block';"
                                              "})()")
                                   .arg(c.from, c.to))
            .toStdString()
            .find(c.to.toStdString()),
        std::string::npos);
    QCoreApplication::processEvents();

    answers = {true};
    EXPECT_TRUE(viewer->SaveAs(true, article));
    // Exactly one question with one line: parameters the edit did not touch, such as Model ID,
    // must not be listed.
    EXPECT_EQ(questions,
              std::vector<std::string>{"Saving the page would change its parameters:\r\n" + c.line});
    const std::string saved = files::ReadAllBytes(article);
    // An engine writes a comment node out with dashes; the saved file must carry the marker in the
    // article's own spelling.
    EXPECT_NE(saved.find("<!computer:>"), std::string::npos) << saved;
    EXPECT_NE(saved.find(c.to.toStdString()), std::string::npos) << saved;
}

// The expected lines show the format: a changed value alone gives both numbers, 20 and 25, while
// changed units give each number with its unit, though 20 stays the same.
INSTANTIATE_TEST_SUITE_P(
    Edits, ViewerEditTest,
    ::testing::Values(EditCase{"Value", "f1 = 20", "f1 = 25", "f1: 20, 25"},
                      EditCase{"Units", "20, Hz", "20, kHz", "f1: 20 Hz, 20 kHz"},
                      EditCase{"Removed", "f2 = 22, Hz;", " ", "f2: lost"},
                      EditCase{"Added", "f2 = 22, Hz;", "f2 = 22, Hz; f3 = 1;", "f3: added"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(ViewerGuardTest, ASaveStartedWhileThePageLoadsWritesTheWholePage) {
    // Large enough that the page is still loading when the save starts.
    std::string body;
    for (int i = 0; i < 20000; ++i) body += "<p>paragraph " + std::to_string(i) + "</p>\n";
    const std::string path = folder.Write(
        "Models/big/index.htm", ArticleHtml("Big", body + "<p>the last one", " Model ID = BEATS; "));
    const std::string target = folder.Path() + "/saved.htm";

    viewer->Navigate(Url(path), Viewer::kNavigateFlags);
    // Guards the test's own premise: had the load already ended, the save below would not meet a
    // loading page.
    ASSERT_TRUE(viewer->Loading());
    // The test does not wait for the load, so SaveAs has to see it through itself; Loading() is
    // expected to be false afterwards.
    ASSERT_TRUE(viewer->SaveAs(true, target));
    const std::string saved = files::ReadAllBytes(target);
    // This paragraph stands at the far end of the body, so finding it closed in the file shows
    // that the page was not cut short. Only the first 200 bytes are printed on failure, as the
    // page is very long.
    EXPECT_NE(saved.find("<p>the last one</p>"), std::string::npos) << saved.substr(0, 200);
    EXPECT_NE(saved.find("<!computer:> Model ID = BEATS; <!.>"), std::string::npos);
    EXPECT_FALSE(viewer->Loading());
    EXPECT_TRUE(questions.empty());
}

}  // namespace
}  // namespace vantrel::test
