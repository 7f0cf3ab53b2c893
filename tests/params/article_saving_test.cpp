// Saves that must keep what an article is: its line ends, its encoding, the
// changes another program made meanwhile, and never a text the program put
// into the pane itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "params/guarded_write.h"
#include "support/core_window.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "params/article_encoding.h"
#include "params/edit_commands.h"
#include "params/parameter_table.h"
#include "support/core_window.h"

namespace vantrel {
namespace {

const std::string kCrLf = "\r\n";

// Another program writes the file.
void WriteElsewhere(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the next line runs. Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The byte order mark FF FE, then each character as its byte and a zero: W becomes 57 00. That is
// right for ASCII only.
std::string Utf16LE(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    // Braces make a string of these two characters; with parentheses the constructor taking a
    // count and a character would be chosen.
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
}

// A library whose problem article holds exactly the given bytes.
struct Library {
    test::CoreWindow w;
    std::string problemPath;
    // Start comes last because the article must be on disk when the window first reads it. The
    // bytes go in as given, with their line ends and encoding.
    explicit Library(const std::string& problemBytes) {
        w.AddModel("beats", "Model ID = BEATS; WG = 100;");
        problemPath = w.folder.Write("Models/beats/Problems/first/index.htm", problemBytes);
        w.Start();
    }
    // Edit mode with the text view, as a user who edits the text would have it.
    void EditAsText() {
        w.c().cmdEditOrView.Click();
        // The viewer button is clicked only from another view, so a later call in the same test
        // does not leave the text view again.
        if (w.s().ViewerState != "TEXT") w.c().cmdSelectViewer.Click();
    }
    // Replaces the whole text of the pane as a user's edit. The code page test passes true instead
    // of false, for a text the pane has turned into UTF-8.
    void Type(const std::string& text) { w.c().txtProblemText.SetUserText(text, false); }
};

TEST(ArticleSaving, ALineEndIsAddedOnlyWhenMissingAndInTheArticlesOwnStyle) {
    struct Case {
        const char* name;
        std::string text;
        std::string written;
    };
    const std::string block = "<!computer:> Model ID = BEATS; <!.>";
    // A text that already ends in a line end is written as it is. An open last line gets the kind
    // used before it, LF or CR LF, and a text with no line end at all gets CR LF.
    for (const Case& c : {Case{"LF", block + "\nend\n", block + "\nend\n"},
                          Case{"CR LF", block + "\r\nend\r\n", block + "\r\nend\r\n"},
                          Case{"LF, last line open", block + "\nend", block + "\nend\n"},
                          Case{"CR LF, last line open", block + "\r\nend", block + "\r\nend\r\n"},
                          Case{"one line", block, block + "\r\n"}}) {
        Library lib(c.text);
        lib.EditAsText();
        lib.Type(lib.w.c().txtProblemText.Text());
        lib.w.c().cmdSaveSilently0.Click();
        EXPECT_EQ(test::ReadFileBytes(lib.problemPath), c.written) << c.name;
        // Saving again what was read back changes nothing.
        lib.EditAsText();
        lib.Type(lib.w.c().txtProblemText.Text());
        lib.w.c().cmdSaveSilently0.Click();
        // The second round starts from a closed last line, so a line end added once too often
        // would show here.
        EXPECT_EQ(test::ReadFileBytes(lib.problemPath), c.written) << c.name;
        EXPECT_TRUE(lib.w.desktop.boxes.empty()) << c.name;
    }
}

TEST(ArticleSaving, AnArticleChangedElsewhereIsOverwrittenOnlyWhenTheUserSaysSo) {
    Library lib(test::Article("first", "Model ID = BEATS; WG = 200;"));
    const std::string elsewhere = test::Article("first", "Model ID = BEATS; WG = 333;");
    for (const char* answer : {"Cancel", "Overwrite"}) {
        lib.EditAsText();
        lib.Type(test::Article("first", "Model ID = BEATS; WG = 250;"));
        // Has to come after the program has read the article and before Save, or there is no
        // conflict to detect.
        WriteElsewhere(lib.problemPath, elsewhere);
        lib.w.desktop.questionAnswers.push_back(answer);
        lib.w.c().cmdSaveSilently0.Click();
        ASSERT_EQ(lib.w.desktop.questions.size(), 1u) << answer;
        EXPECT_EQ(lib.w.desktop.questions[0].prompt,
                  "The file\r\n" + lib.problemPath + "\r\nwas changed elsewhere after Vantrel read it.\r\n" +
                      "Overwrite those changes with the text shown here?");
        EXPECT_EQ(lib.w.desktop.questions[0].buttons, (std::vector<std::string>{"Overwrite", "Cancel"}));
        // Emptied so that the count of 1 holds for the next round and an unwanted question after
        // the loop shows.
        lib.w.desktop.questions.clear();
    }
    EXPECT_EQ(test::ReadFileBytes(lib.problemPath), test::Article("first", "Model ID = BEATS; WG = 250;"));
    // The program's own save is no change made elsewhere.
    lib.EditAsText();
    lib.Type(test::Article("first", "Model ID = BEATS; WG = 260;"));
    // After Overwrite the program has to compare with the bytes it wrote itself; still comparing
    // with what it read first would bring up a question here.
    lib.w.c().cmdSaveSilently0.Click();
    EXPECT_TRUE(lib.w.desktop.questions.empty());
    EXPECT_EQ(lib.w.window->Params().par_ValueOf("WG"), "260");
}

TEST(ArticleSaving, AUtf16ArticleIsReadParsedAndWrittenInItsOwnEncoding) {
    const std::string text = "<html><!computer:> Model ID = BEATS; WG = 210; <!.></html>\r\n";
    Library lib(Utf16LE(text));
    EXPECT_EQ(lib.w.window->Params().par_ValueOf("WG"), "210");
    // The pane shows the characters without the byte order mark, and the save has to put the mark
    // back.
    EXPECT_EQ(lib.w.c().txtProblemText.Text(), text);
    lib.EditAsText();
    lib.Type("<html><!computer:> Model ID = BEATS; WG = 220; <!.></html>\r\n");
    lib.w.c().cmdSaveSilently0.Click();
    EXPECT_EQ(test::ReadFileBytes(lib.problemPath), Utf16LE("<html><!computer:> Model ID = BEATS; WG = 220; <!.></html>\r\n"));
    EXPECT_EQ(lib.w.window->Params().par_ValueOf("WG"), "220");
}

TEST(ArticleSaving, AnArticleThePaneCannotShowAsItIsIsReadOnlyAndNeverSavedFromIt) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string why;
    };
    const std::string text = test::Article("first", "Model ID = BEATS;");
    // The broken article ends in the code unit D800 followed by the letter a, which is no low
    // surrogate, so the pair is incomplete. Its literal is split so that the a is not read as part
    // of the hexadecimal escape, and the length 4 is given because the bytes include zeros.
    for (const Case& c : {Case{"NUL byte", text + std::string(1, '\0'), "it holds NUL bytes, which a text cannot show"},
                          Case{"broken UTF-16", Utf16LE("<html>") + std::string("\x00\xD8" "a\x00", 4),
                               "its UTF-16LE text holds a broken character"}}) {
        Library lib(c.bytes);
        ASSERT_FALSE(lib.w.desktop.boxes.empty()) << c.name;
        EXPECT_EQ(lib.w.desktop.boxes[0].prompt,
                  "The article\r\n" + lib.problemPath + "\r\ncannot be shown as text without changing it: " + c.why +
                      ".\r\nThe text pane shows it read-only, and nothing can be saved from there.")
            << c.name;
        lib.EditAsText();
        EXPECT_TRUE(lib.w.c().txtProblemText.Locked()) << c.name;
        // Changing the text from the program gets past the lock; Save must stay disabled even so.
        lib.w.c().txtProblemText.SetText(lib.w.c().txtProblemText.Text() + " ");
        EXPECT_FALSE(lib.w.c().cmdSaveSilently0.Enabled()) << c.name;
        lib.w.desktop.boxes.clear();
        lib.w.c().cmdSaveSilently0.Click();
        // An answer waits in case a dialog opens; the empty dialog list below shows that this save
        // stopped before asking.
        lib.w.desktop.dialogAnswers.push_back(lib.problemPath);
        lib.w.c().cmdSaveProblem0.Click();
        EXPECT_EQ(test::ReadFileBytes(lib.problemPath), c.bytes) << c.name;
        EXPECT_TRUE(lib.w.desktop.dialogs.empty()) << c.name;
    }
}

TEST(ArticleSaving, TheRemarkThePaneAddsToAnArticleWithoutBlocksIsNeverWritten) {
    Library lib("<html>No block yet.</html>");
    ASSERT_EQ(lib.w.c().txtProblemText.Text(), "<html>No block yet.</html>\r\nexception when reading source");
    lib.EditAsText();
    // The user adds a block in front and leaves the remark where it is.
    lib.Type("<!computer:> Model ID = BEATS; <!.>" + lib.w.c().txtProblemText.Text());
    lib.w.c().cmdSaveSilently0.Click();
    EXPECT_EQ(test::ReadFileBytes(lib.problemPath), "<!computer:> Model ID = BEATS; <!.><html>No block yet.</html>\r\n");
}

TEST(ArticleSaving, TextBeyondTheCodePageIsSavedAsUtf8OnlyWhenTheUserSaysSo) {
    // E9 is the letter e with an acute accent in windows-1252, and C3 A9 is the same letter in
    // UTF-8. E2 88 9A is the square root sign, which windows-1252 lacks, so the widened text
    // cannot go back into the old encoding.
    const std::string article =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"></head>"
        "<body>Caf\xE9 <!computer:> Model ID = BEATS; <!.></body></html>\r\n";
    const std::string widened =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"></head>"
        "<body>Caf\xC3\xA9 \xE2\x88\x9A <!computer:> Model ID = BEATS; <!.></body></html>\r\n";
    Library lib(article);
    for (const char* answer : {"Cancel", "Save as UTF-8"}) {
        lib.EditAsText();
        // The pane made the whole text UTF-8 for a character its code page lacks.
        lib.w.c().txtProblemText.SetUserText(widened, true);
        lib.w.desktop.questionAnswers.push_back(answer);
        lib.w.c().cmdSaveSilently0.Click();
        ASSERT_EQ(lib.w.desktop.questions.size(), 1u) << answer;
        EXPECT_EQ(lib.w.desktop.questions[0].prompt,
                  "The text holds characters that the code page of the article cannot hold:\r\n" + lib.problemPath +
                      "\r\nSave the article as UTF-8, with its charset declared as UTF-8?");
        lib.w.desktop.questions.clear();
        if (std::string(answer) == "Cancel") {
            EXPECT_EQ(test::ReadFileBytes(lib.problemPath), article);
        }
    }
    EXPECT_EQ(test::ReadFileBytes(lib.problemPath),
              "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>"
              "<body>Caf\xC3\xA9 \xE2\x88\x9A <!computer:> Model ID = BEATS; <!.></body></html>\r\n");
}

TEST(ArticleSaving, DeclaringUtf8ChangesEveryCharsetOrAddsOne) {
    struct Case {
        std::string html, declared;
    };
    // The value is replaced whether quoted or not, and the tag keeps its own case. Without a
    // declared charset a meta tag goes in right after the opening head tag. The word in prose is
    // no declaration, and with no head to hold one the text stays as it is.
    for (const Case& c : {Case{"<meta charset=\"windows-1252\">", "<meta charset=\"utf-8\">"},
                          Case{"<META CHARSET=iso-8859-1>", "<META CHARSET=utf-8>"},
                          Case{"<head><title>t</title></head>", "<head><meta charset=\"utf-8\"><title>t</title></head>"},
                          Case{"<p>charset=latin1 in prose</p>", "<p>charset=latin1 in prose</p>"}})
        EXPECT_EQ(DeclareUtf8(c.html), c.declared) << c.html;
}

TEST(ArticleSaving, AHelpTextIsSavedAsItsOwnFileInTheDocumentsNeverOverTheArticle) {
    Library lib(test::Article("first", "Model ID = BEATS; WG = 200;"));
    const std::string article = test::ReadFileBytes(lib.problemPath);
    lib.w.folder.Write("Readme/Readme.txt", "Read me.");
    lib.w.desktop.documentsFolder = lib.w.folder.MakeFolder("Documents");
    // A copy taken before the help text is opened, so that the last check can show that the
    // problem is still the current one.
    const ArticleLocation problem = lib.w.s().CurrentProblem;
    lib.w.c().mnuReadme.Click();
    lib.w.c().cmdEditOrView.Click();
    lib.w.c().txtProblemText.SetUserText("Read me, edited.", false);
    // Enter in the dialog, as a hurried user would.
    lib.w.desktop.dialogAnswers.push_back(lib.w.desktop.documentsFolder + "/Readme.txt");
    lib.w.c().cmdSaveProblem0.Click();
    ASSERT_EQ(lib.w.desktop.dialogs.size(), 1u);
    // The suggested place is in the documents folder, so accepting it cannot reach the article.
    EXPECT_EQ(lib.w.desktop.dialogs[0].fileName, lib.w.desktop.documentsFolder + "/Readme.txt");
    EXPECT_EQ(test::ReadFileBytes(lib.w.desktop.documentsFolder + "/Readme.txt"), "Read me, edited.\r\n");
    EXPECT_EQ(test::ReadFileBytes(lib.problemPath), article);
    EXPECT_EQ(lib.w.s().CurrentProblem.FullPath, problem.FullPath);
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// A problem's article that is a link to a file outside the library is shown
// as before; Save From Text names where the link leads and writes there only
// when the user says so, keeping the typed text either way.
TEST(ArticleSaving, SaveFromTextThroughALinkOutOfTheLibraryAsksFirst) {
    test::CoreWindow w;
    w.AddModel("beats", "Model ID = BEATS; WG = 100;");
    const std::string problem = w.AddProblem("beats", "first", "Model ID = BEATS; WG = 200;");
    const test::TempFolder home;
    const std::string outside = home.Write("notes.htm", test::Article("first", "Model ID = BEATS; WG = 300;"));
    // The link takes the place of the article that AddProblem made and leads into a second
    // temporary folder, outside the library. It must exist before Start, which reads the article
    // through it.
    std::filesystem::remove(problem);
    ASSERT_EQ(symlink(outside.c_str(), problem.c_str()), 0);
    w.Start();
    ASSERT_EQ(w.s().SourceState, "PROBLEM");
    const std::string before = test::ReadFileBytes(outside);
    w.c().cmdEditOrView.Click();
    const std::string typed = w.c().txtProblemText.Text() + "<p>typed</p>\r\n";
    for (const char* answer : {"Cancel", "Write There"}) {
        w.c().txtProblemText.SetText(typed);
        w.desktop.questions.clear();
        w.desktop.questionAnswers.push_back(answer);
        w.c().cmdSaveSilently0.Click();
        ASSERT_EQ(w.desktop.questions.size(), 1u) << answer;
        EXPECT_EQ(w.desktop.questions[0].prompt, LinkLeadsOutQuestion(problem, outside));
        const bool written = std::string(answer) == "Write There";
        // Reading the outside file shows where the write landed: unchanged after Cancel, the typed
        // text after Write There.
        EXPECT_EQ(test::ReadFileBytes(outside), written ? typed : before) << answer;
        if (!written) {
            EXPECT_EQ(w.c().txtProblemText.Text(), typed);
        }
        // The write must go through the link; replacing the link by a plain file would cut the
        // article off from the outside file.
        EXPECT_TRUE(std::filesystem::is_symlink(problem));
    }
    EXPECT_EQ(LinkLeadsOutQuestion("/l/a.htm", "/h/n.htm"),
              "The file\r\n/l/a.htm\r\nis a link to\r\n/h/n.htm\r\nwhich lies outside the library and outside the "
              "folder of the link.\r\nWrite to that file through the link?");
}

}  // namespace
}  // namespace vantrel
