/*
 * Checks which places the program offers for choosing a folder, and how a chosen folder is shown.
 * Drives are picked from the text of a mount table and the home folder, and a folder is then
 * matched to the drive that holds it. The folder list is checked on real folders made in a
 * temporary place.
 */
#include <gtest/gtest.h>

#include "platform/drives.h"
#include "platform/folder_dialog.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

TEST(Drives, RootHomeAndMountedVolumesFromTheMountTable) {
    // "\040" is the mount table's way to write a blank. The stick is mounted twice but listed
    // once, /mediaserver only looks like a path under /media, and a line without fields is passed
    // over.
    const std::string table =
        "/dev/sda1 / ext4 rw,relatime 0 0\n"
        "proc /proc proc rw 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "/dev/sdd1 /run/media/bob/Data ext4 rw 0 0\n"
        "/dev/sdb1 /media/bob/USB\\040STICK vfat rw 0 0\n"
        "/dev/sdc1 /mnt ext4 rw 0 0\n"
        "/dev/sde1 /mediaserver ext4 rw 0 0\n"
        "/dev/sdf1 /home ext4 rw 0 0\n"
        "/dev/sdb1 /media/bob/USB\\040STICK vfat rw 0 0\n"
        "garbage\n";
    struct Case {
        std::string home;
        std::vector<std::string> drives;
    };
    // Root comes first, then the home folder without its closing slash, then the volumes by path,
    // not in table order. A home that is empty or "/" adds nothing.
    for (const Case& c :
         {Case{"/home/bob/", {"/", "/home/bob", "/media/bob/USB STICK", "/mnt", "/run/media/bob/Data"}},
          Case{"", {"/", "/media/bob/USB STICK", "/mnt", "/run/media/bob/Data"}},
          Case{"/", {"/", "/media/bob/USB STICK", "/mnt", "/run/media/bob/Data"}}}) {
        EXPECT_EQ(files::DrivesFrom(table, c.home), c.drives) << c.home;
    }
    EXPECT_EQ(files::DrivesFrom("", ""), (std::vector<std::string>{"/"}));
}

// What else is mounted differs between machines, so only the first entry is fixed.
TEST(Drives, ThisMachineOffersItsRootFirst) {
    const std::vector<std::string> drives = files::ListDrives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front(), "/");
}

TEST(Drives, DriveOfAFolderIsTheLongestDriveHoldingIt) {
    const std::vector<std::string> drives{"/", "/home/bob", "/media/bob/USB STICK", "/mnt"};
    struct Case {
        const char* folder;
        const char* drive;
    };
    // A drive matches only at a whole folder name: /home/bobby is not inside /home/bob and falls
    // back to "/", as does a relative path.
    for (Case c : {Case{"/home/bob/Models", "/home/bob"},
                   {"/home/bob", "/home/bob"},
                   {"/home/bobby", "/"},
                   {"/media/bob/USB STICK/x", "/media/bob/USB STICK"},
                   {"/mnt", "/mnt"},
                   {"/tmp", "/"},
                   {"relative", "/"}}) {
        EXPECT_EQ(files::DriveOf(c.folder, drives), c.drive) << c.folder;
    }
}

TEST(FolderList, ShowsTheParentChainThenTheSubfolders) {
    test::TempFolder t;
    t.MakeFolder("Models/beats/Problems");
    t.MakeFolder("Models/alpha");
    t.Write("Models/index.htm", "a file is not listed");
    const std::string models = t / "Models";

    const std::vector<FolderListEntry> entries = FolderListEntries(models);
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries.front().path, "/");
    EXPECT_EQ(entries.front().text, "/");
    EXPECT_EQ(entries.front().depth, 0);
    // The last three entries are Models, alpha and beats; Problems, one level deeper, and the file
    // are left out.
    const FolderListEntry& open = entries[entries.size() - 3];
    EXPECT_EQ(open.path, models);
    EXPECT_EQ(open.text, "Models");
    EXPECT_TRUE(open.open);
    // Covers the chain from "/" down to Models, where an entry's depth equals its index.
    for (std::size_t i = 0; i + 2 < entries.size(); ++i) {
        EXPECT_TRUE(entries[i].open);
        EXPECT_EQ(entries[i].depth, static_cast<int>(i));
    }
    EXPECT_EQ(entries[entries.size() - 2].path, models + "/alpha");
    EXPECT_EQ(entries[entries.size() - 2].text, "alpha");
    EXPECT_FALSE(entries[entries.size() - 2].open);
    EXPECT_EQ(entries.back().path, models + "/beats");
    EXPECT_EQ(entries.back().depth, open.depth + 1);

    // The root has no parents, so its subfolders follow it directly.
    const std::vector<FolderListEntry> root = FolderListEntries("/");
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(root.front().path, "/");
    EXPECT_EQ(root[1].depth, 1);
    EXPECT_EQ(root[1].path, "/" + root[1].text);

    // A folder that has gone shows its chain, no subfolders.
    const std::vector<FolderListEntry> gone = FolderListEntries(models + "/none");
    EXPECT_EQ(gone.back().path, models + "/none");
    EXPECT_TRUE(gone.back().open);
}

}  // namespace
}  // namespace vantrel
