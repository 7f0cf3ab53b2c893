/*
 * Checks how much memory the program may count on and how a run's budget is drawn from that
 * figure. The first group writes small /proc and /sys files under a temporary folder, passes that
 * folder and a physical size to AvailableMemoryBytes, and compares the answer with one worked out
 * by hand. Sources that are missing, garbled or unreadable are skipped, with the physical size as
 * the last resort. The second group gives MemoryBudget a lambda in place of the machine, so that a
 * test can change the measure between calls; a new figure counts only after Renew.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "platform/memory.h"
#include "support/other_user.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

using test::TempFolder;

constexpr std::uint64_t kMiB = 1ull << 20;
constexpr std::uint64_t kGiB = 1ull << 30;

// MemFree is 1 GiB and MemTotal 32 GiB here, so a reader that took the wrong line would give a
// different answer.
const std::string kMeminfo =
    "MemTotal:       33554432 kB\n"
    "MemFree:         1048576 kB\n"
    "MemAvailable:    8388608 kB\n"
    "Buffers:          262144 kB\n";
// 8388608 kB times 1024 is 8 GiB; this has to change together with the text above.
constexpr std::uint64_t kMemAvailable = 8 * kGiB;

std::string Bytes(std::uint64_t n) {
    return std::to_string(n) + "\n";
}

// A fake /proc and /sys in a temporary folder.
using Tree = std::map<std::string, std::string>;

// A file left out of the tree does not exist for the call. The root has to be fresh, since files
// of an earlier tree would stay and be read too.
std::uint64_t AvailableIn(const TempFolder& root, const Tree& tree, std::uint64_t physical) {
    for (const auto& [path, bytes] : tree) root.Write(path, bytes);
    return AvailableMemoryBytes({root.Path(), physical});
}

// Cgroups above the process's own count too, and inactive file cache is added back. With a limit
// of 1024 MiB, a usage of 900 and 400 of such cache, 1024 - 900 + 400 = 524 MiB are left. Between
// levels the tighter one decides: 300 - 100 = 200 MiB in a child beats 2048 - 1024 = 1024 MiB in
// its parent.
TEST(AvailableMemory, TheLeastOfTheCgroupLimitsLessTheirUsageAndOfMemAvailable) {
    struct Case {
        const char* name;
        Tree tree;
        std::uint64_t expected;
    };
    // For v1 the line that counts in memory.stat is total_inactive_file: 2048 - 512 + 256 = 1792
    // MiB. Usage over the limit gives 0, where a plain unsigned subtraction would wrap to a huge
    // number. A damaged number or path drops just that source; when none is left, a quarter of the
    // 8 GiB passed in gives 2 GiB.
    const Case cases[] = {
        {"v2 limit less its usage",
         {{"proc/self/cgroup", "0::/app.slice/run.scope\n"},
          {"sys/fs/cgroup/app.slice/run.scope/memory.max", Bytes(kGiB)},
          {"sys/fs/cgroup/app.slice/run.scope/memory.current", Bytes(256 * kMiB)},
          {"proc/meminfo", kMeminfo}},
         768 * kMiB},
        {"v2 without a limit of its own, under a parent's",
         {{"proc/self/cgroup", "0::/app.slice/run.scope\n"},
          {"sys/fs/cgroup/app.slice/run.scope/memory.max", "max\n"},
          {"sys/fs/cgroup/app.slice/run.scope/memory.current", Bytes(100 * kMiB)},
          {"sys/fs/cgroup/app.slice/memory.max", Bytes(512 * kMiB)},
          {"sys/fs/cgroup/app.slice/memory.current", Bytes(200 * kMiB)},
          {"proc/meminfo", kMeminfo}},
         312 * kMiB},
        {"v2 child tighter than its parent",
         {{"proc/self/cgroup", "0::/a/b\n"},
          {"sys/fs/cgroup/a/b/memory.max", Bytes(300 * kMiB)},
          {"sys/fs/cgroup/a/b/memory.current", Bytes(100 * kMiB)},
          {"sys/fs/cgroup/a/memory.max", Bytes(2 * kGiB)},
          {"sys/fs/cgroup/a/memory.current", Bytes(1 * kGiB)},
          {"proc/meminfo", kMeminfo}},
         200 * kMiB},
        {"v2 page cache the kernel takes back is not usage",
         {{"proc/self/cgroup", "0::/app\n"},
          {"sys/fs/cgroup/app/memory.max", Bytes(kGiB)},
          {"sys/fs/cgroup/app/memory.current", Bytes(900 * kMiB)},
          {"sys/fs/cgroup/app/memory.stat", "anon 1000\nfile 500000000\ninactive_file " + Bytes(400 * kMiB)},
          {"proc/meminfo", kMeminfo}},
         524 * kMiB},
        {"v2 usage beyond the limit leaves nothing",
         {{"proc/self/cgroup", "0::/app\n"},
          {"sys/fs/cgroup/app/memory.max", Bytes(kGiB)},
          {"sys/fs/cgroup/app/memory.current", Bytes(kGiB + 4096)},
          {"proc/meminfo", kMeminfo}},
         0},
        {"v2 limit above MemAvailable",
         {{"proc/self/cgroup", "0::/\n"},
          {"sys/fs/cgroup/memory.max", Bytes(64 * kGiB)},
          {"sys/fs/cgroup/memory.current", Bytes(kGiB)},
          {"proc/meminfo", kMeminfo}},
         kMemAvailable},
        {"v1 limit less its usage",
         {{"proc/self/cgroup", "5:cpu,cpuacct:/\n4:memory:/docker/abc\n0::/\n"},
          {"sys/fs/cgroup/memory/docker/abc/memory.limit_in_bytes", Bytes(2 * kGiB)},
          {"sys/fs/cgroup/memory/docker/abc/memory.usage_in_bytes", Bytes(512 * kMiB)},
          {"sys/fs/cgroup/memory/docker/abc/memory.stat",
           "inactive_file 1\ntotal_inactive_file " + Bytes(256 * kMiB)},
          {"proc/meminfo", kMeminfo}},
         1792 * kMiB},
        {"v1 among other controllers, limited at the mount's root",
         {{"proc/self/cgroup", "3:cpu,memory:/docker/abc\n"},
          {"sys/fs/cgroup/memory/memory.limit_in_bytes", Bytes(kGiB)},
          {"sys/fs/cgroup/memory/memory.usage_in_bytes", Bytes(kGiB / 4)},
          {"proc/meminfo", kMeminfo}},
         768 * kMiB},
        {"v1 unlimited",
         {{"proc/self/cgroup", "4:memory:/user.slice\n"},
          {"sys/fs/cgroup/memory/user.slice/memory.limit_in_bytes", "9223372036854771712\n"},
          {"sys/fs/cgroup/memory/user.slice/memory.usage_in_bytes", Bytes(5 * kGiB)},
          {"sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854710272\n"},
          {"proc/meminfo", kMeminfo}},
         kMemAvailable},
        {"only MemAvailable", {{"proc/meminfo", kMeminfo}}, kMemAvailable},
        {"nothing readable: a quarter of the physical memory", {}, 2 * kGiB},
        {"garbled files count for nothing",
         {{"proc/self/cgroup", "garbage\n0::relative\n4:memory:\n0::/app\n"},
          {"sys/fs/cgroup/app/memory.max", "12abc\n"},
          {"sys/fs/cgroup/memory.max", "-5\n"},
          {"sys/fs/cgroup/memory/memory.limit_in_bytes", Bytes(kGiB)},
          {"proc/meminfo", "MemTotal: 1000 kB\nMemAvailable: lots kB\n"}},
         2 * kGiB},
        {"a limit whose usage cannot be read binds whole",
         {{"proc/self/cgroup", "0::/app\n"},
          {"sys/fs/cgroup/app/memory.max", Bytes(kGiB)},
          {"sys/fs/cgroup/app/memory.current", "\n"},
          {"proc/meminfo", "MemAvailable: 99999999999999999999 kB\n"}},
         kGiB},
        {"a folder where a file should be",
         {{"proc/self/cgroup", "0::/app\n"},
          {"sys/fs/cgroup/app/memory.max/x", Bytes(kMiB)},
          {"proc/meminfo/x", kMeminfo}},
         2 * kGiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root;
        EXPECT_EQ(AvailableIn(root, c.tree, 8 * kGiB), c.expected);
    }
}

// A quarter of 16 GiB is 4 GiB. A size of 0, and one of 3 whose quarter rounds down to 0, both
// give 1 GiB instead.
TEST(AvailableMemory, NothingReadableGivesASaneDefaultAndNeverZero) {
    struct Case {
        std::uint64_t physical;
        std::uint64_t expected;
    };
    for (const Case& c : {Case{16 * kGiB, 4 * kGiB}, Case{0, kGiB}, Case{3, kGiB}}) {
        SCOPED_TRACE(c.physical);
        TempFolder root;
        EXPECT_EQ(AvailableMemoryBytes({root.Path(), c.physical}), c.expected);
        // A root that does not exist has to give the same answer as an empty one.
        EXPECT_EQ(AvailableMemoryBytes({root / "missing", c.physical}), c.expected);
    }
}

// The parent's limit of 256 MiB would be the tightest, so an answer of 1024 - 512 = 512 MiB shows
// that it was skipped. With the child's limit closed as well, no cgroup limit is left and
// MemAvailable decides.
TEST(AvailableMemory, FilesThatMayNotBeReadCountForNothing) {
    TempFolder root;
    root.Write("proc/self/cgroup", "0::/app\n");
    const std::string limit = root.Write("sys/fs/cgroup/app/memory.max", Bytes(kGiB));
    root.Write("sys/fs/cgroup/app/memory.current", Bytes(kGiB / 2));
    const std::string parent = root.Write("sys/fs/cgroup/memory.max", Bytes(kGiB / 4));
    root.Write("proc/meminfo", kMeminfo);
    // The other user has to get through this folder to reach the files; if it stayed closed to
    // them, the answer would be the 2 GiB default.
    ASSERT_EQ(chmod(root.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(parent.c_str(), 0), 0);
    // Reads the files anew at each call, so the second call sees the changed mode. It runs as the
    // other user because a mode of 0 does not stop root.
    const auto available = [&] { return std::to_string(AvailableMemoryBytes({root.Path(), 8 * kGiB})); };
    EXPECT_EQ(test::AsOtherUser(available), std::to_string(kGiB / 2));
    ASSERT_EQ(chmod(limit.c_str(), 0), 0);
    EXPECT_EQ(test::AsOtherUser(available), std::to_string(kMemAvailable));
}

TEST(AvailableMemory, ThisMachineTellsSomethingBetweenOneByteAndItsPhysicalMemory) {
    const std::uint64_t available = AvailableMemoryBytes();
    EXPECT_GT(available, 0u);
    // A physical size of 0 gives no upper bound to compare with.
    if (PhysicalMemoryBytes() > 0) {
        EXPECT_LE(available, PhysicalMemoryBytes());
    }
}

// The total is half of what is available plus the arrays and kept data already held; the share for
// kept data is that total less the arrays. With 1000 available, 300 of arrays and 200 kept, 500 +
// 300 + 200 = 1000, and 700 are left. In the last case the sum passes the largest 64-bit number
// and stops there.
TEST(MemoryBudget, HalfOfWhatIsAvailablePlusWhatTheRunDataHoldTheArraysFirst) {
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        const char* name;
        std::uint64_t available, arrays, kept;
        std::uint64_t total, leftForKeptData;
    };
    const Case cases[] = {
        {"nothing held", 1000, 0, 0, 500, 500},
        {"odd byte left to the window", 1001, 0, 0, 500, 500},
        {"the last arrays held", 1000, 300, 0, 800, 500},
        {"the last kept data about to go", 1000, 0, 200, 700, 700},
        {"both", 1000, 300, 200, 1000, 700},
        {"nothing available", 0, 300, 0, 300, 0},
        {"no end of memory", kMost, kMost / 2 + 10, 10, kMost, kMost - (kMost / 2 + 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Zero while the budget is made, so the totals below can only come from the measure that
        // Renew takes.
        std::uint64_t available = 0;
        MemoryBudget budget([&available] { return available; });
        budget.SetArrays(c.arrays);
        available = c.available;
        budget.Renew(c.kept);
        EXPECT_EQ(budget.Total(), c.total);
        EXPECT_EQ(budget.LeftForKeptData(), c.leftForKeptData);
        // Arrays that outgrow the budget leave nothing, never a wrapped-round number.
        if (c.total < kMost) {
            // The largest total is left out because adding 1 to it would wrap to 0 arrays, which
            // outgrow nothing.
            budget.SetArrays(c.total + 1);
            EXPECT_EQ(budget.LeftForKeptData(), 0u);
        }
    }
}

// The budget measures once when it is made, 4000 / 2 = 2000, and holds that figure although the
// memory shrinks; 600 counts as 300 only after Renew.
TEST(MemoryBudget, IsMeasuredAtEveryRenewWithTheMeasureInForceThen) {
    std::uint64_t available = 4000;
    MemoryBudget budget([&available] { return available; });
    EXPECT_EQ(budget.Total(), 2000u);
    available = 600;
    EXPECT_EQ(budget.Total(), 2000u);
    budget.Renew(0);
    EXPECT_EQ(budget.Total(), 300u);
    budget.SetMeasure([] { return 10; });
    budget.Renew(0);
    EXPECT_EQ(budget.Total(), 5u);
    // An empty measure is this machine's.
    budget.SetMeasure({});
    budget.Renew(0);
    // The real figure differs between machines, so the check is only that it is above zero.
    EXPECT_GT(budget.Total(), 0u);
}

}  // namespace
}  // namespace vantrel
