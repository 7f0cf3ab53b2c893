#include "library/user_library.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/app_error.h"
#include "platform/file_system.h"
#include "platform/own_files.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

constexpr const char kLibraryOption[] = "--library";
constexpr const char kShippedFolders[2][7] = {"Models", "Readme"};

// Folders the program makes for the user's library are the user's alone.
constexpr mode_t kFolderMode = 0700;

int NumberOfErrno(int e) {
    switch (e) {
    case ENOENT: case ENOTDIR: return err::kPathNotFound;
    case EACCES: case EPERM: case EROFS: return err::kPermissionDenied;
    case ENOSPC: case EDQUOT: return err::kDiskFull;
    case ENAMETOOLONG: return err::kBadFileName;
    case ENOMEM: return err::kOutOfMemory;
    default: return err::kDeviceIo;
    }
}

[[noreturn]] void Fail(int e) { throw AppError(NumberOfErrno(e), std::strerror(e)); }

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    int Close() { return ::close(std::exchange(m_fd, -1)); }

private:
    int m_fd;
};

std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool IsFolderFollowing(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder named on the command line (the last --library wins), else the
// one in the environment; empty when none is.
std::string GivenFolder(const LibraryRequest& request) {
    std::string given;
    const std::string prefix = std::string(kLibraryOption) + "=";
    const std::vector<std::string>& args = request.arguments;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") break;
        if (args[i] == kLibraryOption) {
            if (i + 1 < args.size()) given = args[++i];
        } else if (args[i].rfind(prefix, 0) == 0) {
            given = args[i].substr(prefix.size());
        }
    }
    if (given.empty()) given = request.libraryVariable;
    if (given.empty()) return {};
    // The program may change its current folder later; the library stays.
    std::error_code ec;
    const fs::path absolute = fs::absolute(given, ec);
    if (ec) return WithoutTrailingSeparators(given);
    return WithoutTrailingSeparators(absolute.lexically_normal().string());
}

// Where the user's own library lies; empty when neither variable names a
// place (a relative XDG_DATA_HOME is ignored, as the XDG rules say).
std::string UserFolder(const LibraryRequest& request) {
    if (!request.xdgDataHome.empty() && request.xdgDataHome.front() == '/')
        return WithoutTrailingSeparators(request.xdgDataHome) + "/vantrel";
    if (!request.home.empty() && request.home.front() == '/')
        return WithoutTrailingSeparators(request.home) + "/.local/share/vantrel";
    return {};
}

// Makes `folder` and the missing folders above it; an existing one may be a
// link to a folder (the user's own arrangement of their home).
void MakeFolders(const std::string& folder) {
    std::string prefix;
    std::size_t start = 1;
    while (start <= folder.size()) {
        std::size_t slash = folder.find('/', start);
        if (slash == std::string::npos) slash = folder.size();
        prefix = folder.substr(0, slash);
        start = slash + 1;
        if (prefix.empty() || prefix.back() == '/') continue;
        struct stat st {};
        if (::stat(prefix.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                throw AppError(err::kPathFileAccess, "a file named " + prefix + " is in the way");
            continue;
        }
        if (::mkdir(prefix.c_str(), kFolderMode) != 0 && errno != EEXIST) Fail(errno);
        if (!IsFolderFollowing(prefix))
            throw AppError(err::kPathFileAccess, "a file named " + prefix + " is in the way");
    }
}

// The shipped files below `folder` (relative to the library, "/" between
// folders), sorted by name. Links are followed to regular files and folders
// only; anything else (devices, pipes, dangling links, a link back to a
// folder above) is left out.
void ListShipped(const std::string& library, const std::string& relative,
                 std::set<std::pair<dev_t, ino_t>>& above, std::vector<std::string>& out) {
    const std::string folder = library + "/" + relative;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // A name with a line end could not be recorded in the manifest.
        if (name == "." || name == ".." || name.find('\n') != std::string::npos) continue;
        names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = relative + "/" + name;
        struct stat st {};
        if (::stat((library + "/" + path).c_str(), &st) != 0) continue;
        if (S_ISREG(st.st_mode)) {
            out.push_back(path);
        } else if (S_ISDIR(st.st_mode)) {
            const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
            if (!above.insert(id).second) continue;
            ListShipped(library, path, above, out);
            above.erase(id);
        }
    }
}

std::vector<std::string> ShippedFiles(const std::string& library) {
    std::vector<std::string> files;
    for (const char* top : kShippedFolders) {
        struct stat st {};
        if (::stat((library + "/" + top).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        std::set<std::pair<dev_t, ino_t>> above{{st.st_dev, st.st_ino}};
        ListShipped(library, top, above, files);
    }
    return files;
}

struct Manifest {
    bool present = false;
    std::string version;
    std::vector<std::string> lines;  // as recorded, in order
    std::set<std::string> offered;
};

// The manifest is a list of names: anything larger is not one of the
// program's making (a link to a device, say) and is not read.
constexpr std::size_t kManifestMaxBytes = 4u << 20;

Manifest ReadManifest(int root, const std::string& shownPath) {
    Manifest manifest;
    const std::optional<std::string> read = files::ReadOwnFile(root, kLibraryManifest, kManifestMaxBytes, shownPath);
    if (!read) return manifest;
    const std::string& bytes = *read;
    manifest.present = true;
    std::size_t start = 0;
    bool first = true;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        if (first) {
            manifest.version = line;
            first = false;
        } else if (!line.empty() && manifest.offered.insert(line).second) {
            manifest.lines.push_back(line);
        }
    }
    return manifest;
}

// Opens the folder of `relative` inside the user's library, making the
// folders that are missing. Returns an unopened descriptor when something
// of the user's that is not a folder (a link among them) stands in the way:
// nothing is written through it.
Descriptor OpenTargetFolder(int root, const std::string& relative) {
    Descriptor current(::dup(root));
    if (current.Get() < 0) Fail(errno);
    std::size_t start = 0;
    for (std::size_t slash; (slash = relative.find('/', start)) != std::string::npos; start = slash + 1) {
        const std::string name = relative.substr(start, slash - start);
        if (::mkdirat(current.Get(), name.c_str(), kFolderMode) != 0 && errno != EEXIST) Fail(errno);
        const int next = ::openat(current.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            if (errno == ELOOP || errno == ENOTDIR) return Descriptor();
            Fail(errno);
        }
        current = Descriptor(next);
    }
    return current;
}

// A shipped regular file, opened for reading; an unopened descriptor when it
// is no longer one (a pipe put in its place does not block the start).
Descriptor OpenShipped(const std::string& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) return fd;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return Descriptor();
    return fd;
}

void CopyBytes(int from, int to) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        if (n == 0) return;
        files::WriteAllTo(to, buffer, static_cast<std::size_t>(n));
    }
}

enum class CopyOutcome {
    Copied,         // a complete copy has the name now
    UsersOwn,       // something of the user's has the name or stands in the way: kept
    NotCopied,      // the shipped file could not be read: offered again later
};

// Copies one shipped file into the user's library: into a temporary beside
// it first, renamed only when complete and only where nothing has the name,
// so that a start killed midway leaves no part of an article under its name.
CopyOutcome CopyIn(const std::string& shipped, int root, const std::string& relative) {
    Descriptor source = OpenShipped(shipped + "/" + relative);
    if (source.Get() < 0) return CopyOutcome::NotCopied;
    Descriptor folder = OpenTargetFolder(root, relative);
    if (folder.Get() < 0) return CopyOutcome::UsersOwn;
    files::RemoveAbandonedTemporariesAt(folder.Get());
    const std::string name = relative.substr(relative.rfind('/') + 1);
    struct stat st {};
    if (::fstatat(folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return CopyOutcome::UsersOwn;
    const bool copied = files::WriteOwnFile(folder.Get(), name, files::CreationMode(), false,
                                            [&](int out) { CopyBytes(source.Get(), out); });
    return copied ? CopyOutcome::Copied : CopyOutcome::UsersOwn;
}

void WriteManifest(int root, const std::string& version, const std::vector<std::string>& lines) {
    std::string bytes = version + "\n";
    for (const std::string& line : lines) bytes += line + "\n";
    files::WriteOwnFile(root, kLibraryManifest, files::CreationMode(), true,
                        [&](int fd) { files::WriteAllTo(fd, bytes.data(), bytes.size()); });
}

// Makes the user's library and gives it what it was not offered yet.
void FillUserLibrary(const std::string& shipped, const std::string& user, const std::string& version,
                     std::vector<std::string>& copied) {
    MakeFolders(user);
    Descriptor root(::open(user.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.Get() < 0) Fail(errno);
    const std::string manifestPath = user + "/" + kLibraryManifest;
    Manifest manifest = ReadManifest(root.Get(), manifestPath);
    files::RemoveAbandonedTemporariesAt(root.Get());
    std::vector<std::string> lines = manifest.lines;
    std::size_t recorded = lines.size();
    try {
        for (const std::string& relative : ShippedFiles(shipped)) {
            if (manifest.offered.count(relative)) continue;
            const CopyOutcome outcome = CopyIn(shipped, root.Get(), relative);
            if (outcome == CopyOutcome::NotCopied) continue;
            if (outcome == CopyOutcome::Copied) copied.push_back(relative);
            lines.push_back(relative);
        }
    } catch (const AppError&) {
        // What was copied before the failure is recorded all the same.
        if (lines.size() != recorded) {
            try {
                WriteManifest(root.Get(), version, lines);
            } catch (const AppError&) {
            }
        }
        throw;
    }
    if (!manifest.present || manifest.version != version || lines.size() != recorded)
        WriteManifest(root.Get(), version, lines);
}

}  // namespace

std::string ShippedLibraryFolder(const std::string& executableFolder) {
    const std::string exe = WithoutTrailingSeparators(executableFolder);
    if (IsFolderFollowing(exe + "/Models")) return exe;
    const std::string share = exe + "/../share/vantrel";
    if (IsFolderFollowing(share + "/Models")) {
        std::error_code ec;
        const fs::path real = fs::canonical(share, ec);
        return ec ? fs::path(share).lexically_normal().string() : real.string();
    }
    return exe;
}

LibraryChoice ChooseLibrary(const LibraryRequest& request) {
    LibraryChoice choice;
    choice.shippedFolder = ShippedLibraryFolder(request.executableFolder);
    const std::string given = GivenFolder(request);
    if (!given.empty()) {
        choice.folder = given;
        choice.source = LibraryChoice::Source::Given;
        return choice;
    }
    choice.folder = choice.shippedFolder;
    choice.source = LibraryChoice::Source::Shipped;
    // A build folder or a copy on a stick: the library beside the program.
    if (::access(choice.shippedFolder.c_str(), W_OK) == 0) return choice;

    choice.userFolder = UserFolder(request);
    try {
        if (choice.userFolder.empty())
            throw AppError(err::kPathNotFound, "neither XDG_DATA_HOME nor HOME names a folder");
        FillUserLibrary(choice.shippedFolder, choice.userFolder, request.programVersion, choice.copied);
        choice.folder = choice.userFolder;
        choice.source = LibraryChoice::Source::PerUser;
    } catch (const AppError& e) {
        choice.error = e.Description();
        choice.errorNumber = e.Number();
    } catch (const std::bad_alloc&) {
        choice.error = "out of memory";
        choice.errorNumber = err::kOutOfMemory;
    } catch (const std::exception& e) {
        choice.error = e.what();
        choice.errorNumber = err::kDeviceIo;
    }
    return choice;
}

std::string LibraryWarning(const LibraryChoice& choice) {
    if (choice.error.empty()) return {};
    const std::string user = choice.userFolder.empty() ? std::string("your data folder") : choice.userFolder;
    return "Vantrel could not set up your own library in " + user + " (" + choice.error +
           "), so it shows the library in " + choice.folder + ", where articles cannot be saved.";
}

}  // namespace vantrel
