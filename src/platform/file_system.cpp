#include "platform/file_system.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel::files {
namespace fs = std::filesystem;

namespace {

int NumberOfErrno(int e) {
    switch (e) {
    case ENOENT: case ENOTDIR: return err::kPathNotFound;
    case EACCES: case EPERM: case EROFS: return err::kPermissionDenied;
    case ENOSPC: case EDQUOT: return err::kDiskFull;
    case EISDIR: return err::kPathFileAccess;
    case ENAMETOOLONG: return err::kBadFileName;
    case ENOMEM: return err::kOutOfMemory;
    default: return err::kDeviceIo;
    }
}

[[noreturn]] void Fail(int e, FileError::Stage stage) {
    int number = NumberOfErrno(e);
    if (stage == FileError::Stage::Open && (e == ENOENT)) number = err::kFileNotFound;
    throw FileError(number, std::strerror(e), stage);
}

[[noreturn]] void FailFs(const std::error_code& ec) {
    throw AppError(NumberOfErrno(ec.value()), ec.message());
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    void Reset(int fd = -1) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }
    // Closes now and tells whether the close reported an error.
    int Close() {
        const int r = ::close(m_fd);
        m_fd = -1;
        return r;
    }

private:
    int m_fd;
};

// Temporary files are ".vantrel-" and twelve random letters or digits: short,
// so that a target whose name is already near the limit still saves, and
// unguessable, so that nobody can plant a link under the name beforehand.
constexpr const char kTempPrefix[] = ".vantrel-";
constexpr std::size_t kTempRandomLength = 12;
constexpr const char kTempAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsTemporaryName(const std::string& name) {
    const std::size_t prefix = sizeof kTempPrefix - 1;
    if (name.size() != prefix + kTempRandomLength || name.compare(0, prefix, kTempPrefix) != 0) return false;
    return name.find_first_not_of(kTempAlphabet, prefix) == std::string::npos;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

// Follows a chain of symbolic links to the file at its end, which may not
// exist yet (a dangling link names the file to create). A relative link is
// read against the folder of the link.
std::string ResolveLinks(std::string path) {
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) return path;
            Fail(errno, FileError::Stage::Open);
        }
        if (!S_ISLNK(st.st_mode)) return path;
        if (hops == 40) Fail(ELOOP, FileError::Stage::Open);
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
        if (n < 0) Fail(errno, FileError::Stage::Open);
        if (static_cast<std::size_t>(n) == sizeof buffer) Fail(ENAMETOOLONG, FileError::Stage::Open);
        std::string link(buffer, static_cast<std::size_t>(n));
        if (link.empty()) Fail(ENOENT, FileError::Stage::Open);
        path = link[0] == '/' || path.find('/') == std::string::npos ? link : Join(FolderOf(path), link);
    }
}

bool SameFile(int fd, const std::string& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// What a plain creation would give a new file: 0666 less the umask.
mode_t CreationMode() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0)
            return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    // Without /proc the umask can only be read by setting it.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

// Creates a new temporary file in `folder`, exclusively, never through a
// link, and locks it for as long as it is open. Returns the descriptor, or
// -1 with the error in `error`.
int CreateTemporary(const std::string& folder, std::string& name, int& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[kTempRandomLength];
        if (::getentropy(random, sizeof random) != 0) {
            error = errno;
            return -1;
        }
        name = Join(folder, kTempPrefix);
        for (const unsigned char r : random) name += kTempAlphabet[r % (sizeof kTempAlphabet - 1)];
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = errno;
            return -1;
        }
        // The lock tells other saves that this temporary is in use. One may
        // have found it unlocked in the moment before and removed it: then
        // start again under another name.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (SameFile(fd, name)) return fd;
        ::close(fd);
    }
    error = EEXIST;
    return -1;
}

// Removes the temporaries that saves killed midway left in `folder`: those
// no live save holds locked.
void RemoveAbandonedTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name)) continue;
        const std::string path = Join(folder, entry->d_name);
        Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd.IsOpen() || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        if (SameFile(fd.Get(), path)) ::unlink(path.c_str());
    }
    ::closedir(dir);
}

// 0, or the error that stopped the writing.
int WriteAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Writes over the target's own bytes, for a file that a rename would break
// off from its other names or that sits in a folder the user may not write
// into. The room is reserved first, so a full disk fails before anything is
// changed.
void WriteInPlace(const std::string& target, Descriptor& file, const std::string& bytes) {
    if (!file.IsOpen()) {
        file.Reset(::open(target.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.IsOpen()) Fail(errno, FileError::Stage::Open);
    }
    const int fd = file.Get();
    struct stat st {};
    if (::fstat(fd, &st) != 0) Fail(errno, FileError::Stage::Transfer);
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) Fail(errno, FileError::Stage::Transfer);
    const bool regular = S_ISREG(st.st_mode);
    const auto size = static_cast<off_t>(bytes.size());
    if (regular && size > 0) {
        // Only a lack of room fails; a file system that cannot reserve
        // ahead is written all the same.
        const int e = ::posix_fallocate(fd, 0, size);
        if (e == ENOSPC || e == EDQUOT || e == EFBIG || e == EIO) Fail(e, FileError::Stage::Transfer);
    }
    if (const int e = WriteAll(fd, bytes)) Fail(e, FileError::Stage::Transfer);
    if (regular && ::ftruncate(fd, size) != 0) Fail(errno, FileError::Stage::Transfer);
    if (::fsync(fd) != 0 && (regular || errno != EINVAL)) Fail(errno, FileError::Stage::Transfer);
    if (file.Close() != 0) Fail(errno, FileError::Stage::Transfer);
}

// The errors of a rename that writing in place gets round.
bool RenameImpossible(int e) {
    return e == EACCES || e == EPERM || e == EROFS || e == EBUSY || e == EXDEV;
}

}  // namespace

std::vector<Entry> ListFolder(const std::string& folder) {
    std::vector<Entry> entries;
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return entries;
    fs::directory_iterator it(folder, ec), end;
    if (ec) FailFs(ec);
    for (; it != end; it.increment(ec)) {
        if (ec) FailFs(ec);
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code typeEc;
        bool isFolder = it->is_directory(typeEc);
        entries.push_back({name, isFolder});
    }
    if (ec) FailFs(ec);
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::string FindFile(const std::string& folder, const std::string& name) {
    if (name.empty()) return {};
    if (IsFile(folder + kSeparator + name)) return name;
    std::string wanted = Lower(name);
    for (const Entry& e : ListFolder(folder))
        if (!e.isFolder && Lower(e.name) == wanted && IsFile(folder + kSeparator + e.name))
            return e.name;
    return {};
}

std::string ReadAllBytes(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(errno, FileError::Stage::Open);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            Fail(e, FileError::Stage::Transfer);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

void WriteFileAtomic(const std::string& path, const std::string& bytes) {
    if (path.empty()) throw FileError(err::kBadFileName, "Bad file name", FileError::Stage::Open);
    if (IsFolder(path)) throw FileError(err::kPathFileAccess, "Path is a folder", FileError::Stage::Open);
    const std::string target = ResolveLinks(path);

    // Opening the target for writing first refuses what a plain open would
    // refuse, before anything is written.
    Descriptor file(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (file.IsOpen()) {
        if (::fstat(file.Get(), &st) != 0) Fail(errno, FileError::Stage::Open);
        ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
    } else if (errno != ENOENT) {
        Fail(errno, FileError::Stage::Open);
    }
    const bool exists = file.IsOpen();

    if (!exists || (S_ISREG(st.st_mode) && st.st_nlink == 1)) {
        const std::string folder = FolderOf(target);
        std::string temp;
        int error = 0;
        Descriptor out(CreateTemporary(folder, temp, error));
        if (!out.IsOpen() && error != EACCES && error != EPERM && error != EROFS)
            Fail(error, FileError::Stage::Open);
        if (out.IsOpen()) {
            auto abandon = [&](int e) {
                out.Reset();
                ::unlink(temp.c_str());
                Fail(e, FileError::Stage::Transfer);
            };
            if (const int e = WriteAll(out.Get(), bytes)) abandon(e);
            if (::fsync(out.Get()) != 0) abandon(errno);
            if (exists) {
                // The owner where the user may give it, else the group
                // alone; before the mode, since a change of owner clears
                // the set-id bits.
                struct stat own {};
                if (::fstat(out.Get(), &own) != 0) abandon(errno);
                if ((own.st_uid != st.st_uid || own.st_gid != st.st_gid) &&
                    ::fchown(out.Get(), st.st_uid, st.st_gid) != 0) {
                    if (errno != EPERM) abandon(errno);
                    if (::fchown(out.Get(), static_cast<uid_t>(-1), st.st_gid) != 0 && errno != EPERM)
                        abandon(errno);
                }
            }
            if (::fchmod(out.Get(), exists ? st.st_mode & 07777 : CreationMode()) != 0) abandon(errno);
            if (::rename(temp.c_str(), target.c_str()) == 0) {
                out.Reset();  // the lock is held until the temporary has its final name
                Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
                if (dir.IsOpen() && ::fsync(dir.Get()) != 0 && errno == EIO)
                    Fail(EIO, FileError::Stage::Transfer);
                RemoveAbandonedTemporaries(folder);
                return;
            }
            const int e = errno;
            out.Reset();
            ::unlink(temp.c_str());
            if (!RenameImpossible(e)) Fail(e, FileError::Stage::Transfer);
        }
    }
    WriteInPlace(target, file, bytes);
}

void SetCurrentFolder(const std::string& path) {
    std::error_code ec;
    fs::current_path(path, ec);
    if (ec) FailFs(ec);
}

std::string CurrentFolder() {
    std::error_code ec;
    auto p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

}  // namespace vantrel::files
