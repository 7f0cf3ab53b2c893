/*
 * Reads and writes the program's own small files relative to an open folder descriptor, without
 * following a link in the last name. A write goes to a locked temporary that takes the final name
 * only once it is complete and synced. The lock marks a temporary as in use: it vanishes with the
 * process that held it, so the cleanup removes just those temporaries it can lock. Both sides lock
 * first and then check that the name still leads to the same file, because either may act between
 * the other's open and lock.
 */
#include "platform/own_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/app_error.h"

namespace vantrel::files {

namespace {

constexpr const char kTempPrefix[] = ".vantrel-";
constexpr std::size_t kTempRandomLength = 12;
constexpr const char kTempAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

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

[[noreturn]] void Fail(int e) { throw AppError(NumberOfErrno(e), std::strerror(e)); }

// Sole owner of a descriptor, negative when it holds none. Copying is barred because two owners
// would close the same number, which may by then belong to another file.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_fd; }
    // The member is cleared before closing, so the destructor does not close the number again.
    int Close() { return ::close(std::exchange(m_fd, -1)); }

private:
    int m_fd;
};

// The descriptor's file is the one `name` in `dir` names now.
bool SameFileAt(int fd, int dir, const char* name) {
    struct stat open {};
    struct stat named {};
    // Device and inode together identify a file. A symbolic link under the name does not count as
    // the file, even if it points to it.
    return ::fstat(fd, &open) == 0 && ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(named.st_mode) && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

bool IsTemporaryName(const std::string& name) {
    // sizeof counts the closing zero, hence the minus one: 9 characters of prefix and 12 random
    // ones make a name of 21.
    const std::size_t prefix = sizeof kTempPrefix - 1;
    if (name.size() != prefix + kTempRandomLength || name.compare(0, prefix, kTempPrefix) != 0) return false;
    return name.find_first_not_of(kTempAlphabet, prefix) == std::string::npos;
}

// Returns an open descriptor holding the exclusive lock, which the caller must close, with the
// chosen name in `name`; on failure returns -1 with the cause in `error`. A name already taken or
// a file lost before locking costs one of 100 attempts.
int CreateTemporaryAt(int dir, const std::string& prefix, std::string& name, int& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[kTempRandomLength];
        if (::getentropy(random, sizeof random) != 0) {
            error = errno;
            return -1;
        }
        name = prefix;
        for (const unsigned char r : random) name += kTempAlphabet[r % (sizeof kTempAlphabet - 1)];
        // O_EXCL makes the call fail on an existing entry, links included, instead of opening it.
        // Mode 0600 keeps the content private until the writer sets the final mode.
        const int fd = ::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = errno;
            return -1;
        }
        // One may have found it unlocked in the moment before and removed
        // it: then start again under another name.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (SameFileAt(fd, dir, name.c_str())) return fd;
        ::close(fd);
    }
    error = EEXIST;
    return -1;
}

void RemoveAbandonedTemporariesAt(int dir) {
    // The folder is opened a second time because closedir closes the descriptor it was given, and
    // `dir` belongs to the caller.
    const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    DIR* entries = ::fdopendir(listed);
    if (!entries) {
        ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (!IsTemporaryName(entry->d_name)) continue;
        Fd fd(::openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        // A lock that cannot be had at once means a writer is still at work on the file, so it is
        // left alone.
        if (fd.Get() < 0 || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        // Between the open and the lock the writer may have renamed its file into place; the name
        // is removed only if it still leads to the locked file.
        if (SameFileAt(fd.Get(), dir, entry->d_name)) ::unlinkat(dir, entry->d_name, 0);
    }
    ::closedir(entries);
}

std::optional<std::string> ReadOwnFile(int dir, const std::string& name, std::size_t maxBytes,
                                       const std::string& shownPath) {
    // O_NONBLOCK keeps a pipe under this name from blocking the open before the type check below
    // can refuse it.
    Fd fd(::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        // An absent file is an ordinary answer, not a failure; every other error raises.
        if (errno == ENOENT) return std::nullopt;
        if (errno == ELOOP || errno == ENXIO)
            throw AppError(err::kPathFileAccess, shownPath + " is not a file of Vantrel's");
        Fail(errno);
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) Fail(errno);
    if (!S_ISREG(st.st_mode)) throw AppError(err::kPathFileAccess, shownPath + " is not a file of Vantrel's");
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        throw AppError(err::kPathFileAccess, shownPath + " is too large to be a file of Vantrel's");
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        if (n == 0) return bytes;
        // A file that grows while it is read is still held to the limit.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            throw AppError(err::kPathFileAccess, shownPath + " is too large to be a file of Vantrel's");
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// The mode a plain creation would give: a umask of 022 leaves 0666 & ~022 = 0644. WriteOwnFile
// sets modes with fchmod, which ignores the umask, so it has to be applied beforehand.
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

// One write may take only part of the data, so the loop goes on from where it stopped.
void WriteAllTo(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Returns false only when `replace` is off and the name is already taken; that entry then stays
// untouched. Other failures raise, after the temporary is removed.
bool WriteOwnFile(int dir, const std::string& name, mode_t mode, bool replace,
                  const std::function<void(int fd)>& fill) {
    std::string temp;
    int error = 0;
    Fd out(CreateTemporaryAt(dir, kTempPrefix, temp, error));
    if (out.Get() < 0) Fail(error);
    auto abandon = [&] { ::unlinkat(dir, temp.c_str(), 0); };
    try {
        fill(out.Get());
        // Mode and content reach the disk before the rename, so that a crash cannot leave the
        // final name on a partly written file.
        if (::fchmod(out.Get(), mode) != 0 || ::fsync(out.Get()) != 0) Fail(errno);
        if (replace) {
            // A rename replaces whatever has the name, a link itself included,
            // and never writes where a link points.
            if (::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) Fail(errno);
        } else if (::renameat2(dir, temp.c_str(), dir, name.c_str(), RENAME_NOREPLACE) != 0) {
            const int e = errno;
            if (e == EEXIST) {
                abandon();
                return false;
            }
            // These two errors mean the exclusive rename is not supported here, and the hard link
            // below takes its place.
            if (e != EINVAL && e != ENOSYS) Fail(e);
            // A file system without the exclusive rename: a hard link is
            // made only where no entry is, and the temporary then goes.
            if (::linkat(dir, temp.c_str(), dir, name.c_str(), 0) != 0) {
                if (errno == EEXIST) {
                    abandon();
                    return false;
                }
                Fail(errno);
            }
            ::unlinkat(dir, temp.c_str(), 0);
        }
    } catch (...) {
        // Also reached when `fill` throws, so a failed producer leaves no temporary behind.
        abandon();
        throw;
    }
    // The lock is held until the temporary has its final name.
    out.Close();
    ::fsync(dir);
    return true;
}

}  // namespace vantrel::files
