// The viewer opens, checks and reads every file of a page itself, in one
// step, and the engine reads no file on its own; a save writes only the page
// of the article its dialog names.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "platform/app_error.h"
#include "platform/file_system.h"
#include "qt/qt_article_scheme.h"
#include "qt/qt_local_only.h"
#include "qt/qt_text_codec.h"
#include "qt/qt_viewer.h"

namespace vantrel::test {
namespace {

namespace fs = std::filesystem;

// Written as bytes: the path may be no valid text.
void WriteImage(const std::string& path, int width) {
    fs::create_directories(fs::path(path).parent_path());
    QImage image(width, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    std::ofstream(path, std::ios::binary).write(png.constData(), png.size());
}

class ViewerSchemeTest : public ::testing::Test {
protected:
    ViewerSchemeTest() : host(std::make_unique<QWidget>()) {
        host->resize(600, 400);
        viewer = std::make_unique<qt::QtViewer>(host.get());
        viewer->SetGeometry(0, 0, 9000, 6000);
        viewer->SetLibraryFolder(folder.Path() + "/Models");
        viewer->SetParameterQuestion([](const std::string&) { return true; });
        host->show();
    }

    // Shows the file at `path`; true when it loaded.
    bool Show(const std::string& path) {
        const int before = viewer->LoadsFinished();
        viewer->Navigate("file://" + path, Viewer::kNavigateFlags);
        EXPECT_TRUE(WaitUntil([&] { return viewer->LoadsFinished() > before && !viewer->Loading(); }));
        return viewer->LastLoadOk();
    }

    std::string Width(const std::string& id) {
        return ProgramScript(*viewer, QStringLiteral("String(document.getElementById('%1').naturalWidth)")
                                          .arg(QString::fromStdString(id)))
            .toStdString();
    }

    // The description of the error a save ends with; empty when it ends
    // without one.
    std::string SaveError(const std::string& proposed, const qt::QtViewer::PageWriter& write = {}) {
        try {
            viewer->SaveAs(false, proposed, write);
        } catch (const AppError& e) {
            return e.Description();
        }
        return {};
    }

    ProgramFolder folder;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<qt::QtViewer> viewer;
};

// What ReadAllowedFile does with the files a page may ask for, judged by the
// scope of an article as the viewer builds it (no engine is needed for
// that). The check is the open itself: a file that became a link after any
// earlier look is judged by what the descriptor really opened.
TEST(ViewerFiles, ServesOnlyRegularFilesThatReallyLieInsideTheAllowedFolders) {
    ProgramFolder folder;
    const std::string p = folder.Path();
    const std::string article = folder.Write("Models/m/Problems/p/index.htm", ArticleHtml("A", "a", " y = 2; "));
    folder.Write("Models/m/Problems/p/beside.css", "p{}");
    folder.Write("Models/shared.css", "p{}");
    folder.Write("outside.css", "secret");
    // Files that were regular files inside when someone looked, and then
    // were swapped for links to the outside.
    folder.Write("Models/m/Problems/p/swapped.css", "p{}");
    fs::remove(p + "/Models/m/Problems/p/swapped.css");
    fs::create_symlink(p + "/outside.css", p + "/Models/m/Problems/p/swapped.css");
    fs::create_directories(p + "/elsewhere");
    folder.Write("elsewhere/deep.css", "secret");
    fs::create_directory_symlink(p + "/elsewhere", p + "/Models/m/Problems/p/sub");
    fs::create_symlink(p + "/Models/shared.css", p + "/Models/m/Problems/p/inside_link.css");
    fs::create_symlink("/dev/zero", p + "/Models/m/Problems/p/zero.css");
    ASSERT_EQ(::mkfifo((p + "/Models/m/Problems/p/pipe.css").c_str(), 0600), 0);
    // An image beyond what the viewer is given, holding no disk.
    folder.Write("Models/m/Problems/p/big.png", "");
    fs::resize_file(p + "/Models/m/Problems/p/big.png", files::kShownFileLimit.maxBytes + 1);

    qt::ArticleScope scope;
    scope.SetLibraryFolder(p + "/Models");
    scope.SetArticle(qt::ArticleSchemeUrl(article));
    struct Case {
        const char* name;
        std::string asked;  // under the program folder
        bool served;
    };
    const Case cases[] = {
        {"the article", "Models/m/Problems/p/index.htm", true},
        {"beside the article", "Models/m/Problems/p/beside.css", true},
        {"of the library", "Models/shared.css", true},
        {"a link that stays inside", "Models/m/Problems/p/inside_link.css", true},
        {"outside", "outside.css", false},
        {"an image larger than the viewer is given", "Models/m/Problems/p/big.png", false},
        {"swapped for a link outside", "Models/m/Problems/p/swapped.css", false},
        {"below a folder link outside", "Models/m/Problems/p/sub/deep.css", false},
        {"a link to a device", "Models/m/Problems/p/zero.css", false},
        {"a pipe", "Models/m/Problems/p/pipe.css", false},
        {"a folder", "Models/m/Problems/p", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<qt::ServedFile> file = qt::ReadAllowedFile(scope, p + "/" + c.asked);
        EXPECT_EQ(file.has_value(), c.served);
        if (file) {
            EXPECT_EQ(file->bytes, files::ReadAllBytes(p + "/" + c.asked));
        }
    }
}

TEST_F(ViewerSchemeTest, TheEngineReadsNoFileItselfNotEvenOneInsideTheLibrary) {
    WriteImage(folder.Path() + "/Models/m/beside.png", 7);
    const std::string image = folder.Path() + "/Models/m/beside.png";
    const std::string article = folder.Write(
        "Models/m/index.htm",
        ArticleHtml("A", "<img id='rel' src='beside.png'><img id='abs' src='file://" + image + "'>", " y = 2; "));
    ASSERT_TRUE(Show(article));
    EXPECT_EQ(viewer->View()->url().scheme().toStdString(), qt::kArticleScheme);
    EXPECT_EQ(Width("rel"), "7");
    // Only the viewer's own reading reaches a file.
    EXPECT_EQ(Width("abs"), "0");
}

TEST_F(ViewerSchemeTest, APipeBesideTheArticleNeitherHangsThePageNorLoads) {
    WriteImage(folder.Path() + "/Models/m/beside.png", 7);
    ASSERT_EQ(::mkfifo((folder.Path() + "/Models/m/pipe.png").c_str(), 0600), 0);
    const std::string article = folder.Write(
        "Models/m/index.htm", ArticleHtml("A", "<img id='pipe' src='pipe.png'><img id='r' src='beside.png'>", " y = 2; "));
    ASSERT_TRUE(Show(article));
    EXPECT_EQ(Width("r"), "7");
    EXPECT_EQ(Width("pipe"), "0");
}

TEST_F(ViewerSchemeTest, AnArticleInAFolderWhoseNameIsNotUtf8IsShownWithItsImages) {
    const std::string article = folder.Write("Models/caf\xE9/index.htm", ArticleHtml("Caf\xC3\xA9", "<img id='r' src='beside.png'>", " y = 2; "));
    WriteImage(folder.Path() + "/Models/caf\xE9/beside.png", 5);
    ASSERT_TRUE(Show(article));
    EXPECT_EQ(viewer->View()->title().toStdString(), "Caf\xC3\xA9");
    EXPECT_EQ(Width("r"), "5");
    EXPECT_EQ(viewer->ShownArticle(), article);
    EXPECT_EQ(qt::LocalPathOf(viewer->View()->url()).value_or(""), article);
}

// The save dialog cannot hold a name that is not valid text: the save is
// refused with the reason, and no dialog opens in a folder of its choosing.
TEST_F(ViewerSchemeTest, SaveAsOfAnArticleWhoseNameIsNotValidTextIsRefusedBeforeAnyDialog) {
    const std::string article = folder.Write("Models/caf\xE9/index.htm", ArticleHtml("A", "a", " y = 2; "));
    const std::string bytes = files::ReadAllBytes(article);
    ASSERT_TRUE(Show(article));
    bool dialogShown = false;
    QTimer::singleShot(3000, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            d->reject();
        }
    });
    EXPECT_EQ(SaveError(article), qt::UndecodableNameMessage(article) + " Nothing was saved.");
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(files::ReadAllBytes(article), bytes);
}

// Pages that are not the named article's are never written, and the dialog
// is not even shown for them.
TEST_F(ViewerSchemeTest, OnlyThePageOfTheNamedArticleIsWritten) {
    const std::string a = folder.Write("Models/a/index.htm", ArticleHtml("A", "page a", " y = 2; "));
    const std::string b = folder.Write("Models/b/index.htm", ArticleHtml("B", "page b", " y = 3; "));
    const std::string bBytes = files::ReadAllBytes(b);
    const std::string missing = folder.Path() + "/Models/none/index.htm";
    int asked = 0;
    viewer->SetSaveTargetChooser([&](const std::string& proposed) -> std::optional<std::string> {
        ++asked;
        return proposed;
    });

    // Another article's page.
    ASSERT_TRUE(Show(a));
    EXPECT_EQ(SaveError(b), "The viewer does not show the article\r\n" + b + "\r\nbut another page, so nothing was saved.");
    // The engine's error page for an article it could not read.
    ASSERT_FALSE(Show(missing));
    EXPECT_EQ(SaveError(missing),
              "The viewer could not show the article\r\n" + missing + "\r\nso there is no page of it to save.");
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(asked, 0);

    // A page that changed while the user chose the file.
    ASSERT_TRUE(Show(a));
    bool loadedMeanwhile = false;
    viewer->SetSaveTargetChooser([&](const std::string&) -> std::optional<std::string> {
        ++asked;
        viewer->Navigate("file://" + b, Viewer::kNavigateFlags);
        loadedMeanwhile = WaitUntil([&] { return !viewer->Loading(); });
        return b;
    });
    EXPECT_EQ(SaveError(a), "The viewer's page changed while the file was being chosen; nothing was saved.");
    // The other page had loaded before the save looked again.
    EXPECT_TRUE(loadedMeanwhile);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(files::ReadAllBytes(b), bBytes);
}

// Two programs show one article; the other saves first. Writing the stale
// page over it runs the program's check, with the bytes the page was made of.
TEST_F(ViewerSchemeTest, WritingOverTheArticleRunsTheCheckWithTheBytesThePageWasMadeOf) {
    const std::string article = folder.Write("Models/a/index.htm", ArticleHtml("A", "page a", " y = 2; "));
    const std::string read = files::ReadAllBytes(article);
    ASSERT_TRUE(Show(article));
    viewer->SetSaveTargetChooser([](const std::string& proposed) -> std::optional<std::string> { return proposed; });
    const std::string other = ArticleHtml("A", "saved by the other program", " y = 2; ");
    folder.Write("Models/a/index.htm", other);

    std::vector<std::string> targets;
    std::vector<std::string> pages;
    bool answer = false;
    const qt::QtViewer::PageWriter check = [&](const std::string& target, const std::string* pageRead,
                                               const std::string& bytes) {
        targets.push_back(target);
        pages.push_back(pageRead ? *pageRead : "(none)");
        if (answer) files::WriteFileAtomic(target, bytes);
        return answer;
    };
    EXPECT_FALSE(viewer->SaveAs(false, article, check));
    EXPECT_EQ(files::ReadAllBytes(article), other);
    answer = true;
    EXPECT_TRUE(viewer->SaveAs(false, article, check));
    EXPECT_NE(files::ReadAllBytes(article).find("page a"), std::string::npos);
    EXPECT_EQ(targets, (std::vector<std::string>{article, article}));
    EXPECT_EQ(pages, (std::vector<std::string>{read, read}));
    // After its own save the page stands for what it wrote.
    EXPECT_TRUE(viewer->SaveAs(false, article, check));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[2], files::ReadAllBytes(article));
}

// The page's own Reload reads the article anew; the save then stands for
// what it read, and the parameters it compares are those of the new bytes.
TEST_F(ViewerSchemeTest, AfterAReloadThePageIsMadeOfTheBytesReadAgain) {
    const std::string article = folder.Write("Models/a/index.htm", ArticleHtml("A", "page a", " y = 2; "));
    ASSERT_TRUE(Show(article));
    const std::string newer = ArticleHtml("A", "page b", " y = 3; ");
    folder.Write("Models/a/index.htm", newer);
    const int before = viewer->LoadsFinished();
    viewer->Page()->triggerAction(QWebEnginePage::Reload);
    ASSERT_TRUE(WaitUntil([&] { return viewer->LoadsFinished() > before && !viewer->Loading(); }));
    std::vector<std::string> questions;
    viewer->SetParameterQuestion([&](const std::string& prompt) {
        questions.push_back(prompt);
        return true;
    });
    viewer->SetSaveTargetChooser([](const std::string& proposed) -> std::optional<std::string> { return proposed; });
    std::string page;
    EXPECT_TRUE(viewer->SaveAs(false, article, [&](const std::string&, const std::string* pageRead, const std::string&) {
        page = pageRead ? *pageRead : "(none)";
        return true;
    }));
    EXPECT_EQ(page, newer);
    EXPECT_TRUE(questions.empty());
}

}  // namespace
}  // namespace vantrel::test
