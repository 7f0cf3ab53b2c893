/*
 * Checks how paths are taken apart and how the first subfolder of a folder is found. The splitting
 * functions take their separators as an argument, so Windows and Linux paths are both tested on
 * whatever platform runs the tests. The search for a folder runs on real scratch folders and fills
 * the same location fields that the splitting derives from a full path.
 */
#include <gtest/gtest.h>

#include "library/discovery.h"
#include "library/paths.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

// A set, not a sequence: a backslash or a colon alone separates.
constexpr const char* kWindows = "\\:";
constexpr const char* kLinux = "/";

TEST(Paths, HeadAndTailOnBothSeparatorSets) {
    struct Case { const char* seps; const char* path; const char* head; const char* tail; };
    // The last separator splits the path and belongs to neither part: "C:\" gives "C:" and an
    // empty tail. Without a separator both parts are empty, so the tail of "index.htm" is not the
    // name itself.
    for (Case c : {Case{kWindows, "C:\\Models\\Beats", "C:\\Models", "Beats"},
                   {kWindows, "C:\\", "C:", ""},
                   {kWindows, "C:index.htm", "C", "index.htm"},
                   {kWindows, "index.htm", "", ""},
                   {kWindows, "", "", ""},
                   {kLinux, "/opt/vantrel/Models/beats", "/opt/vantrel/Models", "beats"},
                   {kLinux, "/", "", ""},
                   {kLinux, "index.htm", "", ""},
                   {kLinux, "C:index.htm", "", ""}}) {
        EXPECT_EQ(PathHead(c.path, c.seps), c.head) << c.path;
        EXPECT_EQ(PathTail(c.path, c.seps), c.tail) << c.path;
    }
}

TEST(Paths, InStrLastFindsTheLastOccurrence) {
    // Positions count from 1 and 0 means not found: the last backslash has index 3, so the result
    // is 4.
    EXPECT_EQ(InStrLast("a\\b\\c", "\\"), 4);
    EXPECT_EQ(InStrLast("abc", "bcd"), 0);
    EXPECT_EQ(InStrLast("", "\\"), 0);
    EXPECT_EQ(InStrLast("abc", ""), 0);
    EXPECT_EQ(InStrLast("abcabc", "bc"), 5);
    EXPECT_EQ(InStrLast("abcab", "bc"), 2);  // the piece near the end is shorter
    // One more than 32767, the largest signed 16-bit number. The overflow is raised although the
    // searched text has a single character.
    std::string longSought(32768, 'x');
    try {
        InStrLast("x", longSought);
        ADD_FAILURE() << "no overflow";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), err::kOverflow);
    }
}

TEST(Paths, SplitLocationPathDerivesTheOtherFields) {
    ArticleLocation loc;
    loc.FullPath = "C:\\Vantrel\\Models\\Beats\\index.htm";
    loc.Found = "TRUE";
    SplitLocationPath(loc, kWindows);
    EXPECT_EQ(loc.FileName, "index.htm");
    EXPECT_EQ(loc.FolderPath, "C:\\Vantrel\\Models\\Beats");
    EXPECT_EQ(loc.FolderName, "Beats");
    // Splitting rewrites the three derived fields and leaves Found as it was.
    EXPECT_EQ(loc.Found, "TRUE");

    loc.FullPath = "/opt/vantrel/Models/beats/index.htm";
    SplitLocationPath(loc, kLinux);
    EXPECT_EQ(loc.FileName, "index.htm");
    EXPECT_EQ(loc.FolderPath, "/opt/vantrel/Models/beats");
    EXPECT_EQ(loc.FolderName, "beats");
}

TEST(FindArticleRoot, TakesTheFirstSubfolderInNameOrder) {
    test::TempFolder t;
    t.Write("Models/readme.txt", "x");
    t.MakeFolder("Models/zeta");
    t.MakeFolder("Models/Beats");
    t.MakeFolder("Models/alpha");
    // A dot sorts before capitals, so this folder would come first if hidden ones were not
    // skipped.
    t.MakeFolder("Models/.hidden");
    ArticleLocation loc;
    EXPECT_EQ(FindArticleRoot(loc, t / "Models"), "TRUE");
    // Byte order: capitals sort before lower case.
    EXPECT_EQ(loc.FullPath, t / "Models/Beats");
    EXPECT_EQ(loc.FileName, "Beats");
    EXPECT_EQ(loc.FolderPath, t / "Models");
    EXPECT_EQ(loc.FolderName, "Models");
    EXPECT_EQ(loc.Found, "True");
    // The result is a folder, not an article: the field holds "True", which IsFound() doesn't
    // accept, while the function returns "TRUE".
    EXPECT_FALSE(loc.IsFound());
}

TEST(FindArticleRoot, NoSubfolderLeavesTheLocationAlone) {
    test::TempFolder t;
    t.Write("OnlyFiles/a.htm", "x");
    // A folder without subfolders and a missing one give the same answer, and neither throws.
    for (std::string folder : {t / "OnlyFiles", t / "Missing"}) {
        ArticleLocation loc;
        loc.FullPath = "kept";
        EXPECT_EQ(FindArticleRoot(loc, folder), "FALSE") << folder;
        EXPECT_EQ(loc.FullPath, "kept");
        EXPECT_EQ(loc.Found, "");
    }
}

}  // namespace
}  // namespace vantrel
