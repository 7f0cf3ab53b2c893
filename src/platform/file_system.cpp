#include "platform/file_system.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <iterator>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/memory.h"
#include "platform/own_files.h"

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

constexpr const char kTempPrefix[] = ".vantrel-";

[[noreturn]] void FailTooLarge(std::uint64_t size, const ReadLimit& limit) {
    throw FileError(err::kOutOfMemory,
                    "The file is " + SizeText(size) + ", larger than the " + SizeText(limit.maxBytes) +
                        " that Vantrel reads of " + limit.kind + ".",
                    FileError::Stage::Open);
}

// Up to `limit` bytes of the descriptor from where it stands; a file that
// holds more (or grows while it is read) raises at the first byte beyond.
std::string ReadUpTo(int fd, const ReadLimit& limit, std::uint64_t sizeHint) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(sizeHint, limit.maxBytes)));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno, FileError::Stage::Transfer);
        }
        if (n == 0) return bytes;
        if (bytes.size() + static_cast<std::uint64_t>(n) > limit.maxBytes)
            FailTooLarge(bytes.size() + static_cast<std::uint64_t>(n), limit);
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// The mark an in-place save puts on the article while the article is half
// old, half new: "<user id> <recovery copy's letters>" ("-" for no copy).
// It goes with the file, so whoever opens a torn article is told, whoever
// made the save and wherever its copy lies; a complete save removes it.
constexpr const char kSaveMark[] = "user.vantrel.save";

// 0, or the error that stopped the writing.
int WriteAll(int fd, const char* p, std::size_t left) {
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

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

// The folder of a file being written, opened once: every later step of the
// save is relative to it, so that a folder swapped for a link meanwhile does
// not move the save elsewhere. O_PATH asks no permission of the folder
// itself, as a plain open of a file inside would not.
int OpenFolderOf(const std::string& target) {
    const int dir = ::open(FolderOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) Fail(errno, FileError::Stage::Open);
    return dir;
}

void SyncFolder(int dir) {
    Descriptor listed(::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listed.IsOpen() && ::fsync(listed.Get()) != 0 && errno == EIO) Fail(EIO, FileError::Stage::Transfer);
}

// Writes to a descriptor through a buffer of bounded size.
class FdSink : public ByteSink {
public:
    explicit FdSink(int fd) : m_fd(fd) { m_buffer.reserve(kCapacity); }
    void Write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const std::size_t take = std::min(bytes.size(), kCapacity - m_buffer.size());
            m_buffer.append(bytes.data(), take);
            bytes.remove_prefix(take);
            if (m_buffer.size() == kCapacity) Flush();
        }
    }
    void Flush() {
        if (const int e = WriteAll(m_fd, m_buffer.data(), m_buffer.size())) Fail(e, FileError::Stage::Transfer);
        m_written += m_buffer.size();
        m_buffer.clear();
    }
    std::uint64_t Written() const { return m_written; }

private:
    static constexpr std::size_t kCapacity = 1u << 20;
    int m_fd;
    std::string m_buffer;
    std::uint64_t m_written = 0;
};

// A recovery copy: ".vantrel-save-" and twelve random letters or digits,
// beside the file it was written for. It starts with a header naming that
// file and the number of bytes that follow; the number is written last, so
// that a copy cut short says so.
constexpr const char kRecoveryPrefix[] = ".vantrel-save-";
constexpr const char kRecoveryMagic[] = "Vantrel interrupted save 1\n";
constexpr std::size_t kSizeDigits = 20;

bool IsRecoveryName(const std::string& name) {
    const std::size_t prefix = sizeof kRecoveryPrefix - 1;
    return name.size() == prefix + 12 && name.compare(0, prefix, kRecoveryPrefix) == 0 &&
           name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", prefix) ==
               std::string::npos;
}

std::string RecoveryHeader(const std::string& name) {
    return kRecoveryMagic + std::to_string(name.size()) + "\n" + name + "\n" + std::string(kSizeDigits, '-') +
           "\n";
}

void Step(const WriteStepHook& hook, WriteStep step) {
    if (hook) hook(step);
}

// 0, or the error that stopped the copy.
int CopyRange(int from, off_t fromOffset, int to, off_t toOffset, std::uint64_t size) {
    std::vector<char> buffer(std::min<std::uint64_t>(size, 1u << 20));
    while (size > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, buffer.size()));
        const ssize_t n = ::pread(from, buffer.data(), want, fromOffset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        std::size_t done = 0;
        while (done < static_cast<std::size_t>(n)) {
            const ssize_t w = ::pwrite(to, buffer.data() + done, static_cast<std::size_t>(n) - done,
                                       toOffset + static_cast<off_t>(done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += static_cast<std::size_t>(w);
        }
        fromOffset += n;
        toOffset += n;
        size -= static_cast<std::uint64_t>(n);
    }
    return 0;
}

// Reserves room for `size` bytes; only a lack of room fails, a file system
// that cannot reserve ahead is written all the same.
void Reserve(int fd, std::uint64_t size) {
    if (size == 0) return;
    const int e = ::posix_fallocate(fd, 0, static_cast<off_t>(size));
    if (e == ENOSPC || e == EDQUOT || e == EFBIG || e == EIO) Fail(e, FileError::Stage::Transfer);
}

// The folder of this user's recovery copies for the file `st` describes,
// made where missing, or -1: copies of one article share a folder named by
// the file's identity, so that they are found from the article again.
// This user's folder of copies for the file `st` describes, or empty.
std::string PrivateCopyFolderOf(const struct stat& st) {
    const std::string root = PrivateRecoveryFolder();
    if (root.empty()) return root;
    return Join(root, std::to_string(static_cast<unsigned long long>(st.st_dev)) + "-" +
                          std::to_string(static_cast<unsigned long long>(st.st_ino)));
}

int OpenPrivateCopyFolder(const struct stat& st) {
    const std::string root = PrivateRecoveryFolder();
    if (root.empty()) return -1;
    std::string folder;
    for (std::size_t at = 1;; ++at) {
        at = root.find('/', at);
        folder = root.substr(0, at);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return -1;
        if (at == std::string::npos) break;
    }
    const std::string own = PrivateCopyFolderOf(st);
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    return ::open(own.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

void MarkSave(int fd, const std::string& token) {
    const std::string mark = std::to_string(static_cast<unsigned long long>(::geteuid())) + " " + token;
    ::fsetxattr(fd, kSaveMark, mark.data(), mark.size(), 0);  // a file system without marks saves all the same
}

void UnmarkSave(int fd) { ::fremovexattr(fd, kSaveMark); }

// Writes over the target's own bytes, for a file that a rename would break
// off from its other names or that sits in a folder the user may not write
// into. The new bytes go to a recovery copy first, beside the file where the
// folder allows one, else in the user's private recovery folder: a save
// killed while the file is half old, half new leaves the whole new text
// there, and the file is marked meanwhile. The room is reserved before
// anything of the file changes, so a full disk fails first.
void WriteInPlace(int dir, const std::string& target, Descriptor& file, std::uint64_t size,
                  const ByteProducer& produce, const WriteStepHook& hook) {
    const std::string name = NameOf(target);
    if (!file.IsOpen()) {
        file.Reset(::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                            CreationMode()));
        if (!file.IsOpen() && errno == ENXIO)
            throw FileError(err::kPathFileAccess, "Not a regular file", FileError::Stage::Open);
        if (!file.IsOpen()) Fail(errno, FileError::Stage::Open);
        // Something other than a file put under the name meanwhile is not
        // written to either.
        struct stat st {};
        if (::fstat(file.Get(), &st) != 0) Fail(errno, FileError::Stage::Open);
        if (!S_ISREG(st.st_mode))
            throw FileError(err::kPathFileAccess, "Not a regular file", FileError::Stage::Open);
        ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
    }
    const int fd = file.Get();
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) Fail(errno, FileError::Stage::Transfer);

    std::string recoveryName;
    int error = 0;
    int copyFolder = dir;
    std::string copyNames = name;  // what the copy's header names
    Descriptor privateFolder;
    Descriptor recovery(CreateTemporaryAt(dir, kRecoveryPrefix, recoveryName, error));
    if (!recovery.IsOpen()) {
        if (error != EACCES && error != EPERM && error != EROFS) Fail(error, FileError::Stage::Transfer);
        struct stat st {};
        if (::fstat(fd, &st) == 0) privateFolder.Reset(OpenPrivateCopyFolder(st));
        if (privateFolder.IsOpen()) {
            recovery.Reset(CreateTemporaryAt(privateFolder.Get(), kRecoveryPrefix, recoveryName, error));
            copyFolder = privateFolder.Get();
            copyNames = target;
        }
    }
    if (!recovery.IsOpen()) {
        // No copy can be kept anywhere: the file is written in place alone,
        // marked while it is torn.
        Reserve(fd, size);
        MarkSave(fd, "-");
        FdSink sink(fd);
        produce(sink);
        sink.Flush();
        if (::ftruncate(fd, static_cast<off_t>(sink.Written())) != 0) Fail(errno, FileError::Stage::Transfer);
        if (::fsync(fd) != 0) Fail(errno, FileError::Stage::Transfer);
        UnmarkSave(fd);
        if (file.Close() != 0) Fail(errno, FileError::Stage::Transfer);
        return;
    }

    // The copy, complete and on the disk, before the file is touched; a
    // failure up to there leaves the file as it was and no copy. The mark
    // comes first: a complete copy whose file lacks the mark tells that the
    // file was written again since.
    const std::string header = RecoveryHeader(copyNames);
    std::uint64_t written = 0;
    try {
        MarkSave(fd, recoveryName.substr(sizeof kRecoveryPrefix - 1));
        FdSink sink(recovery.Get());
        sink.Write(header);
        produce(sink);
        sink.Flush();
        written = sink.Written() - header.size();
        char digits[kSizeDigits + 1];
        std::snprintf(digits, sizeof digits, "%020llu", static_cast<unsigned long long>(written));
        const off_t at = static_cast<off_t>(header.size() - kSizeDigits - 1);
        if (::pwrite(recovery.Get(), digits, kSizeDigits, at) != static_cast<ssize_t>(kSizeDigits))
            Fail(errno ? errno : EIO, FileError::Stage::Transfer);
        Step(hook, WriteStep::RecoveryWritten);
        if (::fsync(recovery.Get()) != 0) Fail(errno, FileError::Stage::Transfer);
        SyncFolder(copyFolder);
        Step(hook, WriteStep::RecoverySynced);
        Reserve(fd, written);
    } catch (...) {
        ::unlinkat(copyFolder, recoveryName.c_str(), 0);
        UnmarkSave(fd);
        throw;
    }

    // From here on a failure leaves the copy for the next open to offer.
    const auto offset = static_cast<off_t>(header.size());
    const std::uint64_t half = written / 2;
    if (const int e = CopyRange(recovery.Get(), offset, fd, 0, half)) Fail(e, FileError::Stage::Transfer);
    Step(hook, WriteStep::HalfWrittenInPlace);
    if (const int e = CopyRange(recovery.Get(), offset + static_cast<off_t>(half), fd, static_cast<off_t>(half),
                                written - half))
        Fail(e, FileError::Stage::Transfer);
    Step(hook, WriteStep::WrittenInPlace);
    if (::ftruncate(fd, static_cast<off_t>(written)) != 0) Fail(errno, FileError::Stage::Transfer);
    Step(hook, WriteStep::Truncated);
    if (::fsync(fd) != 0) Fail(errno, FileError::Stage::Transfer);
    UnmarkSave(fd);
    Step(hook, WriteStep::Synced);
    if (file.Close() != 0) Fail(errno, FileError::Stage::Transfer);
    ::unlinkat(copyFolder, recoveryName.c_str(), 0);
    recovery.Reset();
    Step(hook, WriteStep::RecoveryRemoved);
}

// The errors of a rename that writing in place gets round.
bool RenameImpossible(int e) {
    return e == EACCES || e == EPERM || e == EROFS || e == EBUSY || e == EXDEV;
}

// The errors by which a file system refuses to give a file an owner.
bool OwnerRefused(int e) { return e == EPERM || e == EACCES || e == EINVAL || e == ENOTSUP || e == EROFS; }

// The folder itself with its links followed, or empty.
std::string RealFolder(const std::string& folder) {
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real) return {};
    std::string out(real);
    std::free(real);
    return out;
}

bool IsInside(const std::string& folder, const std::string& root) {
    if (root.empty() || folder.empty()) return false;
    if (root == "/") return true;
    return folder == root || (folder.size() > root.size() && folder.compare(0, root.size(), root) == 0 &&
                              folder[root.size()] == '/');
}

// A link under `path` that leads out of the folders the guards allow.
void CheckLinkTarget(const std::string& path, const std::string& target, const WriteGuards& guards) {
    if (guards.linksInto.empty() || target == path) return;
    if (!guards.acceptedTarget.empty() && guards.acceptedTarget == target) return;
    const std::string folder = RealFolder(FolderOf(target));
    for (const std::string& root : guards.linksInto)
        if (IsInside(folder, RealFolder(root))) return;
    throw LinkLeadsOut(target);
}

// The file open for the write still holds the bytes it was read as. Read
// through a descriptor of its own, which must be the same file.
void CheckAsRead(int dir, const std::string& target, const struct stat& open, const std::string& asRead) {
    if (static_cast<std::uint64_t>(open.st_size) != asRead.size()) throw ChangedElsewhere(target, {});
    Descriptor reading(::openat(dir, NameOf(target).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!reading.IsOpen()) throw ChangedElsewhere(target, std::strerror(errno));
    struct stat st {};
    if (::fstat(reading.Get(), &st) != 0) throw ChangedElsewhere(target, std::strerror(errno));
    if (st.st_dev != open.st_dev || st.st_ino != open.st_ino) throw ChangedElsewhere(target, {});
    std::string now;
    try {
        now = ReadAllBytesOf(reading.Get(), ReadLimit{asRead.size(), "the file it was read as"});
    } catch (const FileError& e) {
        if (e.Number() == err::kOutOfMemory) throw ChangedElsewhere(target, {});
        throw ChangedElsewhere(target, e.Description());
    }
    if (now != asRead) throw ChangedElsewhere(target, {});
}

void WriteFile(const std::string& path, std::uint64_t size, const ByteProducer& produce, const WriteGuards& guards,
               const WriteStepHook& hook) {
    if (path.empty()) throw FileError(err::kBadFileName, "Bad file name", FileError::Stage::Open);
    if (IsFolder(path)) throw FileError(err::kPathFileAccess, "Path is a folder", FileError::Stage::Open);
    const std::string target = ResolveLinks(path);
    CheckLinkTarget(path, target, guards);
    const std::string name = NameOf(target);
    Descriptor dir(OpenFolderOf(target));

    // Opening the target for writing first refuses what a plain open would
    // refuse, before anything is written; only a regular file is written.
    Descriptor file(::openat(dir.Get(), name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (file.IsOpen()) {
        if (::fstat(file.Get(), &st) != 0) Fail(errno, FileError::Stage::Open);
        if (!S_ISREG(st.st_mode))
            throw FileError(err::kPathFileAccess, "Not a regular file", FileError::Stage::Open);
        ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
        if (guards.asRead) CheckAsRead(dir.Get(), target, st, *guards.asRead);
    } else if (errno == ENXIO) {
        // A pipe nobody reads.
        throw FileError(err::kPathFileAccess, "Not a regular file", FileError::Stage::Open);
    } else if (errno != ENOENT) {
        Fail(errno, FileError::Stage::Open);
    }
    const bool exists = file.IsOpen();

    if (!exists || st.st_nlink == 1) {
        std::string temp;
        int error = 0;
        Descriptor out(CreateTemporaryAt(dir.Get(), kTempPrefix, temp, error));
        if (!out.IsOpen() && error != EACCES && error != EPERM && error != EROFS)
            Fail(error, FileError::Stage::Open);
        if (out.IsOpen()) {
            try {
                Step(hook, WriteStep::TemporaryCreated);
                FdSink sink(out.Get());
                produce(sink);
                sink.Flush();
                Step(hook, WriteStep::TemporaryWritten);
                if (::fsync(out.Get()) != 0) Fail(errno, FileError::Stage::Transfer);
                Step(hook, WriteStep::TemporarySynced);
                if (exists) {
                    // The owner where the user may give it, else the group
                    // alone, else the saver's own; before the mode, since a
                    // change of owner clears the set-id bits.
                    struct stat own {};
                    if (::fstat(out.Get(), &own) != 0) Fail(errno, FileError::Stage::Transfer);
                    if ((own.st_uid != st.st_uid || own.st_gid != st.st_gid) &&
                        ::fchown(out.Get(), st.st_uid, st.st_gid) != 0) {
                        if (!OwnerRefused(errno)) Fail(errno, FileError::Stage::Transfer);
                        if (::fchown(out.Get(), static_cast<uid_t>(-1), st.st_gid) != 0 && !OwnerRefused(errno))
                            Fail(errno, FileError::Stage::Transfer);
                    }
                }
                if (::fchmod(out.Get(), exists ? st.st_mode & 07777 : CreationMode()) != 0)
                    Fail(errno, FileError::Stage::Transfer);
                Step(hook, WriteStep::TemporaryReady);
            } catch (...) {
                out.Reset();
                ::unlinkat(dir.Get(), temp.c_str(), 0);
                throw;
            }
            if (::renameat(dir.Get(), temp.c_str(), dir.Get(), name.c_str()) == 0) {
                out.Reset();  // the lock is held until the temporary has its final name
                Step(hook, WriteStep::Renamed);
                SyncFolder(dir.Get());
                Step(hook, WriteStep::FolderSynced);
                RemoveAbandonedTemporariesAt(dir.Get());
                return;
            }
            const int e = errno;
            out.Reset();
            ::unlinkat(dir.Get(), temp.c_str(), 0);
            if (!RenameImpossible(e)) Fail(e, FileError::Stage::Transfer);
        }
    }
    WriteInPlace(dir.Get(), target, file, size, produce, hook);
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

std::string SizeText(std::uint64_t bytes) {
    const char* units[] = {"bytes", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    double value = static_cast<double>(bytes);
    int unit = 0;
    while (value >= 1024 && unit < 6) {
        value /= 1024;
        ++unit;
    }
    if (unit == 0) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    // With a point whatever the user's locale.
    char text[32];
    const auto end = std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, 1).ptr;
    return std::string(text, end) + " " + units[unit] + " (" + std::to_string(bytes) + " bytes)";
}

std::string ReadAllBytesOf(int fd, const ReadLimit& limit) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) Fail(errno, FileError::Stage::Open);
    // A folder opens but cannot be read, as before.
    if (S_ISDIR(st.st_mode)) Fail(EISDIR, FileError::Stage::Transfer);
    if (!S_ISREG(st.st_mode)) throw FileError(err::kPathFileAccess, "Not a regular file", FileError::Stage::Open);
    if (static_cast<std::uint64_t>(st.st_size) > limit.maxBytes)
        FailTooLarge(static_cast<std::uint64_t>(st.st_size), limit);
    return ReadUpTo(fd, limit, static_cast<std::uint64_t>(st.st_size));
}

std::string ReadAllBytes(const std::string& path, const ReadLimit& limit) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.IsOpen()) Fail(errno, FileError::Stage::Open);
    return ReadAllBytesOf(fd.Get(), limit);
}

void WriteFileAtomic(const std::string& path, const std::string& bytes) { WriteFileAtomic(path, bytes, nullptr); }

void WriteFileAtomic(const std::string& path, const std::string& bytes, const WriteStepHook& hook) {
    WriteFile(path, bytes.size(), [&](ByteSink& sink) { sink.Write(bytes); }, {}, hook);
}

void WriteFileAtomic(const std::string& path, std::uint64_t size, const ByteProducer& produce) {
    WriteFile(path, size, produce, {}, nullptr);
}

void WriteFileAtomic(const std::string& path, std::uint64_t size, const ByteProducer& produce,
                     const WriteGuards& guards, const WriteStepHook& hook) {
    WriteFile(path, size, produce, guards, hook);
}

std::string LinkTarget(const std::string& path) { return ResolveLinks(path); }

std::optional<std::string> LinkLeadingOut(const std::string& path, const std::vector<std::string>& linksInto) {
    try {
        WriteGuards guards;
        guards.linksInto = linksInto;
        CheckLinkTarget(path, ResolveLinks(path), guards);
    } catch (const LinkLeadsOut& e) {
        return e.Target();
    } catch (const AppError&) {
        // The write itself says what is wrong with the name.
    }
    return std::nullopt;
}

std::optional<std::uint64_t> RoomForFileIn(const std::string& folder) {
    struct statfs fsInfo {};
    if (::statfs(folder.c_str(), &fsInfo) != 0) return std::nullopt;
    std::uint64_t room = static_cast<std::uint64_t>(fsInfo.f_bavail) * static_cast<std::uint64_t>(fsInfo.f_bsize);
    // A file in memory is the program's memory: beyond what it may take,
    // the kernel ends the program however much the file system says is free.
    constexpr long kTmpfsMagic = 0x01021994;
    constexpr long kRamfsMagic = 0x858458f6;
    if (static_cast<long>(fsInfo.f_type) == kTmpfsMagic || static_cast<long>(fsInfo.f_type) == kRamfsMagic) {
        const std::uint64_t memory = AvailableMemoryBytes();
        if (static_cast<long>(fsInfo.f_type) == kRamfsMagic || memory < room) room = memory;
    }
    return room;
}

namespace {

// A recovery copy read from its folder.
struct FoundCopy {
    int folder;          // the descriptor of the folder it lies in
    std::string name;    // its name there
    std::string path;    // its path, for the restore
    std::string token;   // the letters of its name, which the article's mark names
    std::string bytes;   // what the save was writing
};

// The header of a copy: the magic line, the length of the name it was
// written for and the name, the number of bytes that follow. Nothing when
// the copy is not one of the article `named` or was cut short.
std::optional<std::string> BytesOfCopy(const std::string& copy, const std::string& named) {
    const std::string magic = kRecoveryMagic;
    if (copy.compare(0, magic.size(), magic) != 0) return std::nullopt;
    std::size_t at = magic.size();
    const std::size_t lengthEnd = copy.find('\n', at);
    if (lengthEnd == std::string::npos) return std::nullopt;
    const std::size_t nameLength = std::strtoull(copy.c_str() + at, nullptr, 10);
    at = lengthEnd + 1;
    if (nameLength != named.size() || nameLength > copy.size() - at || copy.compare(at, nameLength, named) != 0)
        return std::nullopt;
    at += nameLength + 1;
    if (at + kSizeDigits + 1 > copy.size()) return std::nullopt;
    const std::string digits = copy.substr(at, kSizeDigits);
    at += kSizeDigits + 1;
    if (digits.find_first_not_of("0123456789") != std::string::npos ||
        std::strtoull(digits.c_str(), nullptr, 10) != copy.size() - at)
        return std::nullopt;
    return copy.substr(at);
}

// The copies of the article `named` in the folder `dir`: this user's are
// read (those cut short or empty are removed, their letters added to
// `cutShort`); `othersSaving` gets what another user's copies were saving,
// whose saves are not this user's to restore but may have torn the article.
std::vector<FoundCopy> CopiesIn(int dir, const std::string& folderPath, const std::string& named,
                                std::vector<std::string>& othersSaving, std::vector<std::string>& cutShort) {
    std::vector<FoundCopy> found;
    std::vector<std::string> names;
    const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0) ::close(listed);
        return found;
    }
    while (const dirent* entry = ::readdir(entries))
        if (IsRecoveryName(entry->d_name)) names.emplace_back(entry->d_name);
    ::closedir(entries);
    std::sort(names.begin(), names.end());
    // Room for the header beside the largest article a copy may hold.
    const ReadLimit limit{kArticleLimit.maxBytes + 4096 + named.size(), "a recovery copy"};
    for (const std::string& name : names) {
        Descriptor fd(::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd.IsOpen()) continue;
        // A save still running holds its copy locked.
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        struct stat st {};
        if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        std::string bytes;
        try {
            bytes = ReadAllBytesOf(fd.Get(), limit);
        } catch (const AppError&) {
            continue;  // not this program's to judge
        }
        const std::optional<std::string> saved = BytesOfCopy(bytes, named);
        if (st.st_uid != ::geteuid()) {
            // Only a copy this user made is taken for one of their saves.
            if (saved) othersSaving.push_back(*saved);
            continue;
        }
        if (!saved) {
            // Cut short, or empty: a save killed before the article was
            // touched. A complete copy of another article is left alone.
            if (bytes.compare(0, sizeof kRecoveryMagic - 1, kRecoveryMagic) != 0 ||
                bytes.find('\n' + named + '\n') != std::string::npos) {
                ::unlinkat(dir, name.c_str(), 0);
                cutShort.push_back(name.substr(sizeof kRecoveryPrefix - 1));
            }
            continue;
        }
        found.push_back({dir, name, Join(folderPath, name), name.substr(sizeof kRecoveryPrefix - 1), *saved});
    }
    return found;
}

}  // namespace

std::vector<InterruptedSave> FindInterruptedSaves(const std::string& path) {
    std::vector<InterruptedSave> saves;
    try {
        if (path.empty()) return saves;
        const std::string target = ResolveLinks(path);
        const std::string name = NameOf(target);
        const std::string folder = FolderOf(target);
        Descriptor article(::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat st {};
        if (article.IsOpen() && (::fstat(article.Get(), &st) != 0 || !S_ISREG(st.st_mode))) article.Reset();
        // While a save of it runs, nothing of it is interrupted.
        if (article.IsOpen() && ::flock(article.Get(), LOCK_SH | LOCK_NB) != 0) return saves;
        std::string mark;
        bool marksKept = false;
        if (article.IsOpen()) {
            char value[256];
            const ssize_t n = ::fgetxattr(article.Get(), kSaveMark, value, sizeof value);
            if (n >= 0) mark.assign(value, static_cast<std::size_t>(n));
            marksKept = n >= 0 || errno == ENODATA;
        }
        const std::string markUser = mark.substr(0, mark.find(' '));
        const std::string markToken = mark.find(' ') == std::string::npos ? "" : mark.substr(mark.find(' ') + 1);
        const bool markMine = !mark.empty() && markUser == std::to_string(static_cast<unsigned long long>(::geteuid()));

        std::vector<std::string> othersSaving;
        std::vector<std::string> cutShort;
        Descriptor beside(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        std::vector<FoundCopy> copies;
        if (beside.IsOpen()) copies = CopiesIn(beside.Get(), folder, name, othersSaving, cutShort);
        Descriptor privateFolder;
        if (article.IsOpen()) {
            const std::string own = PrivateCopyFolderOf(st);
            if (!own.empty())
                privateFolder.Reset(::open(own.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (privateFolder.IsOpen()) {
                std::vector<std::string> ignored;
                for (FoundCopy& copy : CopiesIn(privateFolder.Get(), own, target, ignored, cutShort))
                    copies.push_back(std::move(copy));
            }
        }
        // The copy the mark names first, so that of two equal copies the
        // one kept is the one the mark speaks for.
        std::stable_partition(copies.begin(), copies.end(),
                              [&](const FoundCopy& c) { return markMine && c.token == markToken; });

        std::string now;
        bool nowRead = false;
        if ((!copies.empty() || !othersSaving.empty()) && article.IsOpen()) {
            try {
                now = ReadAllBytesOf(article.Get(), kArticleLimit);
                nowRead = true;
            } catch (const AppError&) {
            }
        }
        bool markAccounted = false;
        std::vector<std::string> kept;
        for (const FoundCopy& copy : copies) {
            const bool marked = markMine && copy.token == markToken;
            // One equal to the article belongs to a save that ended; one
            // equal to another copy, to a restore killed midway.
            const bool ended = nowRead && copy.bytes == now;
            if (ended || std::find(kept.begin(), kept.end(), copy.bytes) != kept.end()) {
                ::unlinkat(copy.folder, copy.name.c_str(), 0);
                if (marked && ended) {
                    UnmarkSave(article.Get());
                    markAccounted = true;
                }
                continue;
            }
            kept.push_back(copy.bytes);
            markAccounted = markAccounted || marked;
            // Where the file system keeps marks, a copy whose mark is gone
            // was followed by a save that went through.
            saves.push_back({target, copy.path, copy.bytes, marksKept && !marked});
        }
        // This user's save killed before its copy was complete never touched
        // the article.
        if (!markAccounted && markMine && std::find(cutShort.begin(), cutShort.end(), markToken) != cutShort.end()) {
            UnmarkSave(article.Get());
            markAccounted = true;
        }
        // A torn article with nothing here to restore: another user's save,
        // or one whose copy could be kept nowhere or is gone.
        // Where the file system keeps no marks, another user's copy that the
        // article does not equal tells of such a save.
        const bool othersTorn = !marksKept && std::any_of(othersSaving.begin(), othersSaving.end(), [&](const std::string& b) {
            return !nowRead || b != now;
        });
        if (!markAccounted && (!mark.empty() || othersTorn)) saves.push_back({target, {}, {}, false});
    } catch (const std::exception&) {
    }
    return saves;
}

void RestoreInterruptedSave(const InterruptedSave& save) {
    WriteFileAtomic(save.article, save.bytes);
    DiscardInterruptedSave(save);
}

void DiscardInterruptedSave(const InterruptedSave& save) {
    if (save.copy.empty()) return;
    // The article's mark speaks for this copy no more.
    const std::string token = NameOf(save.copy).substr(sizeof kRecoveryPrefix - 1);
    Descriptor article(::open(save.article.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (article.IsOpen()) {
        char value[256];
        const ssize_t n = ::fgetxattr(article.Get(), kSaveMark, value, sizeof value);
        const std::string mine = std::to_string(static_cast<unsigned long long>(::geteuid())) + " " + token;
        if (n >= 0 && std::string(value, static_cast<std::size_t>(n)) == mine) UnmarkSave(article.Get());
    }
    ::unlink(save.copy.c_str());
}

std::string PrivateRecoveryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return Join(state, "vantrel/saves");
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
        home = h;
    } else if (const passwd* user = ::getpwuid(::geteuid()); user && user->pw_dir && user->pw_dir[0] == '/') {
        home = user->pw_dir;
    }
    return home.empty() ? home : Join(home, ".local/state/vantrel/saves");
}

bool ChangesAreNotified(const std::string& path) {
    struct statfs fsInfo {};
    if (::statfs(path.c_str(), &fsInfo) != 0) return true;
    // Network and user-space file systems: another machine's write, or the
    // server's, raises no event here.
    switch (static_cast<unsigned long>(fsInfo.f_type)) {
    case 0x65735546UL:  // FUSE (sshfs and the like)
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFE534D42UL:  // SMB2
    case 0xFF534D42UL:  // CIFS
    case 0x01021997UL:  // 9P
    case 0x00C36400UL:  // Ceph
    case 0x5346414FUL:  // AFS
    case 0x47504653UL:  // GPFS
    case 0x0BD00BD0UL:  // Lustre
        return false;
    default:
        return true;
    }
}

FileSignature SignatureOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    FileSignature s;
    s.exists = true;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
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
