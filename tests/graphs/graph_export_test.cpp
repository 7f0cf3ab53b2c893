/*
 * Runs a small model in a whole window and drives its graph export as a user would, from the menu
 * items through the save dialog to the files on disk. The desktop is a fake: a test queues answers
 * for the dialogs, boxes and questions before the call that consumes them, then reads back what
 * was asked. The pictures are fakes too, whose bytes are a line of text naming the surface, so a
 * saved file shows which surface it came from. Folders and files are real and belong to the
 * window's temporary folder. Lists of recorded boxes and dialogs grow across calls, so tests that
 * count them per step clear them first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include <string>
#include <vector>

#include "models/small_runs.h"
#include "platform/desktop.h"
#include "platform/file_system.h"
#include "graphs/graph_export.h"
#include "run/run_control.h"
#include "graphs/run_record.h"
#include "support/fake_pictures.h"

namespace vantrel {
namespace {

using test::FakePictures;
using test::ModelWindow;
using test::ReadFileBytes;

// The index matters for enlarged tabs, where it is the tab's number; the main window and the slide
// use 0.
const GraphTarget kMain{GraphTarget::Kind::Main, 0};
const GraphTarget kSlide{GraphTarget::Kind::Slide, 0};
GraphTarget Tab(int i) {
    return {GraphTarget::Kind::Enlarged, i};
}

// The menu is compared as a whole list, so the order of the items is checked as well as their
// presence. These two need no run data; the other three appear only where the last run drew
// something.
const std::vector<std::string> kPictureItems = {"Copy Picture", "Save Picture As..."};
const std::vector<std::string> kAllItems = {"Copy Picture", "Save Picture As...", "Save Picture as SVG...",
                                            "Save Data As...", "Copy Values"};

// The window is handed only a pointer to pictures, so the fake has to stay alive for as long as
// exports are made. Separate folders for pictures and documents let a test see which of them an
// export wrote to.
struct ExportWindow : ModelWindow {
    ExportWindow() : ModelWindow(test::kSmallConductor) {
        pictures.picturesFolder = folder.MakeFolder("Pictures");
        pictures.documentsFolder = folder.MakeFolder("Documents");
        window->SetGraphPictures(&pictures);
    }
    GraphExport& Export() { return window->Export(); }
    FakePictures pictures;
};

TEST(GraphExport, EverySurfaceOffersItsPictureAndItsDataWhereTheLastRunDrewQuantities) {
    ExportWindow w;
    const GraphTarget surfaces[] = {kMain, kSlide, Tab(0), Tab(1), Tab(2), Tab(3), Tab(4)};
    // Before any run there are no data; the first tab exists from the start.
    EXPECT_EQ(w.Export().MenuItems(kMain), kPictureItems);
    EXPECT_EQ(w.Export().MenuItems(kSlide), kPictureItems);
    // Only tab 0 is asked here, because the other tabs are not there until a run has prepared
    // them.
    EXPECT_EQ(w.Export().MenuItems(Tab(0)), kPictureItems);
    w.Run();
    for (const GraphTarget& t : surfaces) EXPECT_EQ(w.Export().MenuItems(t), kAllItems) << t.index;
    // A slide that shows no step still shows the conductivity.
    w.Set("view_at_number", "40");
    w.Run();
    EXPECT_EQ(w.Export().MenuItems(kSlide), kAllItems);
    // Stopped before its first step, a run has drawn the conductivity only.
    w.desktop.onEveryYield = [&](long) {
        // The hook fires on every yield, so the click is limited to the time a run is in progress.
        // The stop comes at the first yield within the run, before a time step has been drawn.
        if (w.window->Run().Running()) w.c().cmdStop.Click();
    };
    w.Run();
    EXPECT_EQ(w.Export().MenuItems(kMain), kAllItems);
    // Conductivity is graph 3, so tab 3 and the main window still have data to save while the
    // other four tabs fall back to the picture items. The data of the earlier, complete runs must
    // not be offered.
    EXPECT_EQ(w.Export().MenuItems(Tab(3)), kAllItems);
    for (int tab : {0, 1, 2, 4}) EXPECT_EQ(w.Export().MenuItems(Tab(tab)), kPictureItems) << tab;
}

TEST(GraphExport, TheDialogProposesTheProblemsFolderNameAndTheSurfaceInThePicturesFolder) {
    test::CoreWindow w;
    w.AddModel("beats", test::Block({{"Model ID", "BEATS"}}));
    w.AddProblem("beats", "ten_percent_detuning", "");
    w.Start();
    FakePictures pictures;
    pictures.picturesFolder = w.folder.MakeFolder("Pictures");
    w.window->SetGraphPictures(&pictures);
    w.c().cmdRun0.Click();  // five tabs; the run itself fails for want of parameters
    // The failed run may have left messages; they are dropped so that the check at the end sees
    // only boxes raised by the exports.
    w.desktop.boxes.clear();
    struct Case {
        GraphTarget target;
        const char* name;
    };
    // The name is built from the problem's folder name, not the model's, then the surface, then
    // the tab number for an enlarged tab.
    const Case cases[] = {{kMain, "ten_percent_detuning-main.png"},
                          {kSlide, "ten_percent_detuning-slide.png"},
                          {Tab(0), "ten_percent_detuning-enlarged-0.png"},
                          {Tab(2), "ten_percent_detuning-enlarged-2.png"},
                          {Tab(4), "ten_percent_detuning-enlarged-4.png"}};
    for (const Case& c : cases) {
        w.desktop.dialogs.clear();
        // No answer is queued in dialogAnswers, which the fake dialog takes as Cancel. The
        // proposal is still recorded, and nothing is written.
        w.window->Export().SavePictureAs(c.target);  // cancelled
        ASSERT_EQ(w.desktop.dialogs.size(), 1u);
        EXPECT_EQ(w.desktop.dialogs[0].kind, "save");
        EXPECT_EQ(w.desktop.dialogs[0].fileName, pictures.picturesFolder + "/" + c.name);
        EXPECT_EQ(w.desktop.dialogs[0].filter, "PNG image (*.png)");
        EXPECT_TRUE(w.desktop.dialogs[0].cancelError);
        // The same stem must serve data files, so the last four characters, ".png", are exchanged
        // for ".csv" to get the expected name.
        EXPECT_EQ(w.window->Export().ProposedName(c.target, ".csv"),
                  std::string(c.name).replace(std::string(c.name).size() - 4, 4, ".csv"));
    }
    EXPECT_TRUE(w.desktop.boxes.empty());
}

TEST(GraphExport, SavedPictureIsTheSurfacesPngWrittenWhereTheUserChose) {
    ExportWindow w;
    w.Run();
    struct Case {
        GraphTarget target;
        std::string answer, written, bytes;
    };
    const std::string docs = w.pictures.documentsFolder;
    // An answer without an extension gets ".png" added, while ".PNG" is accepted as it is, so
    // "field.PNG" does not turn into "field.PNG.png". In the fake's names, "#2" marks the tab
    // drawn; tab 0 has no such mark.
    const Case cases[] = {
        {kMain, docs + "/graphs.png", docs + "/graphs.png", "PNG of frmMain"},
        {kSlide, docs + "/slide", docs + "/slide.png", "PNG of picSnapShot"},
        {Tab(2), docs + "/field.PNG", docs + "/field.PNG", "PNG of picEnlarged(0)#2"},
        {Tab(0), docs + "/current.png", docs + "/current.png", "PNG of picEnlarged(0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        w.desktop.dialogAnswers.push_back(c.answer);
        w.Export().Choose(c.target, "Save Picture As...");
        EXPECT_EQ(ReadFileBytes(c.written), c.bytes);
    }
    EXPECT_TRUE(w.desktop.boxes.empty());
    EXPECT_TRUE(w.pictures.copied.empty());

    // Copying goes straight to the pictures object and asks for no file, so no dialog answer is
    // queued.
    w.Export().Choose(kSlide, "Copy Picture");
    w.Export().Choose(Tab(4), "Copy Picture");
    EXPECT_EQ(w.pictures.copied, (std::vector<std::string>{"picSnapShot", "picEnlarged(0)#4"}));
}

TEST(GraphExport, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
    ExportWindow w;
    w.Run();
    const std::string path = w.folder.Write("Pictures/old.png", "old picture");
    // No has to come first: it leaves the old file in place, so the second pass still has a file
    // to ask about. After Yes, the old text would be gone.
    for (int answer : {vbNo, vbYes}) {
        w.desktop.boxes.clear();
        w.desktop.boxAnswers.push_back(answer);
        w.desktop.dialogAnswers.push_back(path);
        w.Export().SavePictureAs(kMain);
        ASSERT_EQ(w.desktop.boxes.size(), 1u);
        EXPECT_EQ(w.desktop.boxes[0].prompt, "File \r\n" + path + "\r\nis already exist ... Overwrite?");
        EXPECT_EQ(w.desktop.boxes[0].style, vbYesNo);
        EXPECT_EQ(ReadFileBytes(path), answer == vbYes ? "PNG of frmMain" : "old picture");
    }
    // The tables of the main window are asked for together.
    const std::string docs = w.pictures.documentsFolder;
    // Two of the tables exist already and the others do not. The answer "run.csv" is only a stem
    // here, since the main window writes one file per quantity, with its word put before the
    // extension.
    w.folder.Write("Documents/run-charge.csv", "old");
    w.folder.Write("Documents/run-field.csv", "old");
    w.desktop.boxes.clear();
    w.desktop.boxAnswers.push_back(vbNo);
    w.desktop.dialogAnswers.push_back(docs + "/run.csv");
    w.Export().SaveDataAs(kMain);
    ASSERT_EQ(w.desktop.Prompts(),
              (std::vector<std::string>{"File \r\n" + docs + "/run-charge.csv\r\n" + docs +
                                        "/run-field.csv\r\nis already exist ... Overwrite?"}));
    EXPECT_EQ(ReadFileBytes(docs + "/run-field.csv"), "old");
    // The current table had no file in its way, yet it is not written either: one No turns down
    // the whole set, so a half-replaced set of tables cannot result.
    EXPECT_FALSE(files::IsFile(docs + "/run-current.csv"));
}

TEST(GraphExport, CancelWritesNothingAndSaysNothing) {
    ExportWindow w;
    w.Run();
    // Neither call has a queued answer, so both dialogs are cancelled. The folders are then listed
    // to show that not even an empty or temporary file was made.
    w.Export().SavePictureAs(kMain);
    w.Export().SaveDataAs(Tab(1));
    EXPECT_EQ(w.desktop.dialogs.size(), 2u);
    EXPECT_TRUE(w.desktop.boxes.empty());
    EXPECT_TRUE(files::ListFolder(w.pictures.picturesFolder).empty());
    EXPECT_TRUE(files::ListFolder(w.pictures.documentsFolder).empty());
}

TEST(GraphExport, AFailedWriteSaysWhatWasNotSavedWhereAndWhy) {
    ExportWindow w;
    w.Run();
    const std::string docs = w.pictures.documentsFolder;
    // These two entries are obstacles for the cases below, and also the only things the folder may
    // hold at the end, which is why the last check counts 2.
    w.folder.Write("Documents/a-file", "x");
    w.folder.MakeFolder("Documents/folder.png");
    struct Case {
        const char* name;
        std::string answer;
        bool data;
        std::string message;
    };
    // Each message has three parts on their own lines: what was not saved, the full path, and the
    // reason. A plain file used as a folder gives "Not a directory", which differs from a folder
    // that is missing.
    const Case cases[] = {
        {"missing folder", docs + "/none/p.png", false,
         "The picture could not be saved.\r\n" + docs + "/none/p.png\r\nNo such file or directory"},
        {"a file for a folder", docs + "/a-file/p.png", false,
         "The picture could not be saved.\r\n" + docs + "/a-file/p.png\r\nNot a directory"},
        {"a folder of the name", docs + "/folder.png", false,
         "The picture could not be saved.\r\n" + docs + "/folder.png\r\nPath is a folder"},
        {"table in a missing folder", docs + "/none/t.csv", true,
         "The data could not be saved.\r\n" + docs + "/none/t.csv\r\nNo such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.desktop.boxes.clear();
        w.desktop.dialogAnswers.push_back(c.answer);
        // An enlarged tab holds one table, so the chosen name "t.csv" is used unchanged in the
        // message, without a quantity word.
        if (c.data)
            w.Export().SaveDataAs(Tab(0));
        else
            w.Export().SavePictureAs(kMain);
        EXPECT_EQ(w.desktop.Prompts(), (std::vector<std::string>{c.message}));
    }
    // A surface without a picture.
    w.pictures.failure = "The surface holds no picture";
    w.desktop.boxes.clear();
    w.desktop.dialogAnswers.push_back(docs + "/empty.png");
    w.Export().SavePictureAs(kSlide);
    EXPECT_EQ(w.desktop.Prompts(), (std::vector<std::string>{"The picture could not be saved.\r\n" + docs +
                                                             "/empty.png\r\nThe surface holds no picture"}));
    EXPECT_FALSE(files::IsFile(docs + "/empty.png"));
    // Nothing half-written is left beside the targets.
    EXPECT_EQ(files::ListFolder(docs).size(), 2u);
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// A picture saved over a planted link to a file elsewhere: the user is told
// where the link leads, and only "Write There" writes through it.
TEST(GraphExport, ALinkPlantedUnderTheChosenNameIsWrittenThroughOnlyWhenTheUserSaysSo) {
    test::ModelWindow w(test::kSmallConductor);
    test::FakePictures pictures;
    pictures.picturesFolder = w.folder.MakeFolder("Pictures");
    w.window->SetGraphPictures(&pictures);
    w.Run();
    const test::TempFolder home;  // outside the library
    const std::string elsewhere = home.Write("marks.png", "a teacher's marks");
    const std::string path = pictures.picturesFolder + "/worksheet.png";
    ASSERT_EQ(symlink(elsewhere.c_str(), path.c_str()), 0);
    // Cancel goes first, so the target still holds its old text when it is compared; the second
    // pass then overwrites it.
    for (const char* answer : {"Cancel", "Write There"}) {
        w.desktop.questions.clear();
        // Two separate questions are answered in each pass: the ordinary overwrite box, because
        // the name exists, and then the one about the link. Yes to the first must not settle the
        // second.
        w.desktop.boxAnswers.push_back(vbYes);  // overwrite the existing file
        w.desktop.questionAnswers.push_back(answer);
        w.desktop.dialogAnswers.push_back(path);
        w.window->Export().SavePictureAs(GraphTarget{GraphTarget::Kind::Main, 0});
        ASSERT_EQ(w.desktop.questions.size(), 1u) << answer;
        EXPECT_EQ(w.desktop.questions[0].prompt,
                  "The file\r\n" + path + "\r\nis a link to\r\n" + elsewhere +
                      "\r\nwhich lies outside the library and outside the folder of the link.\r\n"
                      "Write to that file through the link?");
        EXPECT_EQ(w.desktop.questions[0].buttons, (std::vector<std::string>{"Write There", "Cancel"}));
        EXPECT_EQ(test::ReadFileBytes(elsewhere),
                  std::string(answer) == "Cancel" ? "a teacher's marks" : "PNG of frmMain");
        // The link must survive in both passes. Replacing it with a new file of the same name
        // would also leave the picture at the path, but would not write to the target.
        EXPECT_TRUE(std::filesystem::is_symlink(path));
    }
}

}  // namespace
}  // namespace vantrel
