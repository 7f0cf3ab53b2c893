/*
 * Works out how much memory may be taken, by reading the kernel's text files and keeping the
 * smallest bound found. The readers return nothing for a file that is absent, malformed or too
 * large, so a source that cannot be read drops out instead of counting as zero.
 * AvailableMemoryBytes feeds the cgroup walk and MemAvailable into one running minimum, and falls
 * back on physical memory only when that stays empty. MemoryBudget turns the result into a total
 * for a run, which stays fixed until the next Renew.
 */
#include "platform/memory.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace vantrel {

std::uint64_t PhysicalMemoryBytes() {
#if defined(_WIN32)
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return status.ullTotalPhys;
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf reports an unknown value as -1, which the cast below would turn into a huge size.
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
#endif
}

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kFallbackBytes = 1ull << 30;
// cgroup v1 writes "no limit" as the largest page count in bytes
// (9223372036854771712 with 4 KiB pages, a little less with larger pages).
constexpr std::uint64_t kNoLimitFrom = 1ull << 62;
// The files read here are a few kilobytes; anything far larger is not one.
constexpr std::size_t kMostBytesRead = 1 << 20;

std::optional<std::string> ReadSmallFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    char buffer[4096];
    // The last read usually comes up short and sets the fail state, yet its bytes are in the
    // buffer; the gcount test keeps that tail.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMostBytesRead) return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
    return text;
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A whole text that is one decimal number, and nothing else.
std::optional<std::uint64_t> Number(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end test refuses "12x"; a
    // number beyond 64 bits comes back as an error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> NumberIn(const fs::path& path) {
    const auto text = ReadSmallFile(path);
    if (!text) return std::nullopt;
    return Number(*text);
}

// The value of the line "<key> <number>" of a memory.stat file.
std::optional<std::uint64_t> StatValue(const fs::path& path, std::string_view key) {
    const auto text = ReadSmallFile(path);
    if (!text) return std::nullopt;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string_view l(line);
        // The key must start the line and be followed by a space: "inactive_file" matches neither
        // "total_inactive_file 5" nor a longer key that begins the same way.
        if (l.size() > key.size() && l.substr(0, key.size()) == key && l[key.size()] == ' ')
            return Number(l.substr(key.size() + 1));
    }
    return std::nullopt;
}

// The difference held at zero, since an unsigned subtraction would wrap to a huge amount. Usage
// can exceed a limit, and the figures are read at different moments.
std::uint64_t Less(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : 0;
}

struct CgroupFiles {
    const char* limit;
    const char* usage;
    // The page cache that the kernel takes back before it kills anything.
    const char* reclaimableKey;
};
constexpr CgroupFiles kV2{"memory.max", "memory.current", "inactive_file"};
constexpr CgroupFiles kV1{"memory.limit_in_bytes", "memory.usage_in_bytes", "total_inactive_file"};

// What one cgroup folder still allows; nothing when it sets no limit or its
// limit cannot be read.
std::optional<std::uint64_t> LeftIn(const fs::path& folder, const CgroupFiles& files) {
    const auto text = ReadSmallFile(folder / files.limit);
    if (!text || Trimmed(*text) == "max") return std::nullopt;
    const auto limit = Number(*text);
    if (!limit || *limit >= kNoLimitFrom) return std::nullopt;
    // An unreadable usage leaves the limit alone as the bound.
    const std::uint64_t usage = NumberIn(folder / files.usage).value_or(0);
    const std::uint64_t reclaimable = StatValue(folder / "memory.stat", files.reclaimableKey).value_or(0);
    // With a limit of 1000, a usage of 700 and 200 of it reclaimable, 500 is in real use and 500
    // is left.
    return Less(*limit, Less(usage, reclaimable));
}

// The least that the cgroup at `cgroupPath` below `mount` and each of its
// parents up to the mount still allow: a parent's limit binds its children.
std::optional<std::uint64_t> LeastLeftUp(const fs::path& mount, const std::string& cgroupPath,
                                         const CgroupFiles& files) {
    // Made relative because joining an absolute path to the mount would discard the mount. A path
    // that still begins with ".." after normalizing lies outside the mount and gives no bound.
    fs::path relative = fs::path(cgroupPath).relative_path().lexically_normal();
    if (!relative.empty() && *relative.begin() == "..") return std::nullopt;
    std::optional<std::uint64_t> least;
    for (;;) {
        if (const auto left = LeftIn(mount / relative, files)) least = std::min(least.value_or(*left), *left);
        // The test comes after the reading, so the mount itself is read too: "/a/b" visits a/b,
        // then a, then the mount.
        if (relative.empty() || relative == ".") break;
        relative = relative.parent_path();
    }
    return least;
}

std::optional<std::uint64_t> MemAvailable(const fs::path& meminfo) {
    const auto text = ReadSmallFile(meminfo);
    if (!text) return std::nullopt;
    std::istringstream lines(*text);
    std::string line;
    constexpr std::string_view key = "MemAvailable:";
    while (std::getline(lines, line)) {
        std::string_view l(line);
        if (l.substr(0, key.size()) != key) continue;
        l = Trimmed(l.substr(key.size()));
        if (l.size() < 2 || l.substr(l.size() - 2) != "kB") return std::nullopt;
        const auto kilobytes = Number(l.substr(0, l.size() - 2));
        // Checked before the multiplication by 1024, which could otherwise wrap to a small number.
        if (!kilobytes || *kilobytes > std::numeric_limits<std::uint64_t>::max() / 1024) return std::nullopt;
        return *kilobytes * 1024;
    }
    return std::nullopt;
}

}  // namespace

std::uint64_t AvailableMemoryBytes(const MemorySources& sources) {
    std::optional<std::uint64_t> least;
    // Sources without a value leave the minimum alone; the first value found becomes the minimum
    // by being compared with itself.
    const auto bound = [&least](std::optional<std::uint64_t> value) {
        if (value) least = std::min(least.value_or(*value), *value);
    };

    const fs::path cgroupRoot = sources.root / "sys/fs/cgroup";
    if (const auto cgroups = ReadSmallFile(sources.root / "proc/self/cgroup")) {
        std::istringstream lines(*cgroups);
        std::string line;
        while (std::getline(lines, line)) {
            // "<hierarchy>:<controllers>:<path>"; the path may hold colons.
            const std::size_t first = line.find(':');
            if (first == std::string::npos) continue;
            const std::size_t second = line.find(':', first + 1);
            if (second == std::string::npos) continue;
            const std::string hierarchy = line.substr(0, first);
            const std::string controllers = line.substr(first + 1, second - first - 1);
            const std::string path = line.substr(second + 1);
            if (path.empty() || path[0] != '/') continue;
            // The v2 line has hierarchy 0 and no controllers, as in "0::/a/b". Other lines are v1
            // and count only if they name the memory controller.
            if (hierarchy == "0" && controllers.empty()) {
                bound(LeastLeftUp(cgroupRoot, path, kV2));
                continue;
            }
            // Controllers may share a hierarchy, as in "cpu,memory", so the list is split and
            // whole names are compared.
            std::istringstream names(controllers);
            std::string name;
            while (std::getline(names, name, ','))
                if (name == "memory") bound(LeastLeftUp(cgroupRoot / "memory", path, kV1));
        }
    }
    bound(MemAvailable(sources.root / "proc/meminfo"));

    if (least) return *least;
    const std::uint64_t quarter = sources.physicalBytes / 4;
    return quarter > 0 ? quarter : kFallbackBytes;
}

MemoryBudget::MemoryBudget() : MemoryBudget(Measure{}) {}

// m_arrays is already zero here, so the first total is half of what is available, and the budget
// is usable before any run starts.
MemoryBudget::MemoryBudget(Measure available) : m_available(std::move(available)) {
    Renew(0);
}

void MemoryBudget::Renew(std::uint64_t keptBytes) {
    const std::uint64_t available = m_available ? m_available() : AvailableMemoryBytes();
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    // With 800 available, 100 in arrays and 50 kept, the total is 400 + 100 + 50 = 550. Both
    // additions stop at the largest value instead of wrapping.
    std::uint64_t total = available / 2;
    total = m_arrays > kMost - total ? kMost : total + m_arrays;
    total = keptBytes > kMost - total ? kMost : total + keptBytes;
    m_total = total;
}

}  // namespace vantrel
