/*
 * Builds the folder chooser's drive list and finds which entry holds a folder. ListDrives gathers
 * the mount table and the home folder, then leaves the building to DrivesFrom, which works on text
 * alone. The choice of volumes and DriveOf both rest on IsUnder, which matches whole path
 * components.
 */
#include "platform/drives.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/file_system.h"

namespace vantrel::files {

namespace {

// The mount table writes blanks, tabs, line ends and backslashes in a path
// as three octal digits after a backslash.
std::string Unescape(const std::string& field) {
    // "\040" becomes a blank; a backslash without three octal digits after it is kept as it
    // stands.
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// The separator check keeps "/media2" from counting as under "/media"; the root ends in its
// separator already, so it needs its own case.
bool IsUnder(const std::string& path, const std::string& folder) {
    if (path == folder) return true;
    if (folder == "/") return !path.empty() && path[0] == '/';
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == kSeparator;
}

bool IsVolumeMount(const std::string& mountPoint) {
    for (const char* root : {"/media", "/mnt", "/run/media"})
        if (IsUnder(mountPoint, root)) return true;
    return false;
}

std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == kSeparator) path.pop_back();
    return path;
}

}  // namespace

std::vector<std::string> DrivesFrom(const std::string& mountTable, const std::string& home) {
    std::vector<std::string> drives{"/"};
    const std::string homeFolder = WithoutTrailingSeparator(home);
    // A home of "/" would list the root twice.
    if (!homeFolder.empty() && homeFolder != "/") drives.push_back(homeFolder);

    std::vector<std::string> volumes;
    std::istringstream lines(mountTable);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint;
        if (!(fields >> device >> mountPoint)) continue;
        // Unescaped only after the split, since a decoded blank would cut the mount point in two.
        mountPoint = WithoutTrailingSeparator(Unescape(mountPoint));
        if (IsVolumeMount(mountPoint)) volumes.push_back(mountPoint);
    }
    std::sort(volumes.begin(), volumes.end());
    // Drops repeated mounts and a volume that is also the home folder.
    for (const std::string& v : volumes)
        if (std::find(drives.begin(), drives.end(), v) == drives.end()) drives.push_back(v);
    return drives;
}

std::vector<std::string> ListDrives() {
    std::ostringstream table;
    // If the table cannot be opened, the text stays empty and the list still has the root.
    if (std::ifstream mounts("/proc/mounts"); mounts) table << mounts.rdbuf();
    const char* home = std::getenv("HOME");
    std::string homeFolder = home && IsFolder(home) ? home : "";
    return DrivesFrom(table.str(), homeFolder);
}

std::string DriveOf(const std::string& folder, const std::vector<std::string>& drives) {
    std::string best;
    // "/media/usb/a" lies under both "/" and "/media/usb"; the longer wins.
    for (const std::string& d : drives)
        if (IsUnder(folder, d) && d.size() > best.size()) best = d;
    if (best.empty() && !drives.empty()) best = drives.front();
    return best;
}

}  // namespace vantrel::files
