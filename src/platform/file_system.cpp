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

// Writes over the target's own bytes, for a file that a rename would break
// off from its other names or that sits in a folder the user may not write
// into. The new bytes go to a recovery copy beside the file first, where the
// folder allows one: a save killed while the file is half old, half new
// leaves the whole new text there. The room is reserved before anything of
// the file changes, so a full disk fails first.
void WriteInPlace(int dir, const std::string& name, Descriptor& file, std::uint64_t size,
                  const ByteProducer& produce, const WriteStepHook& hook) {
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
    Descriptor recovery(CreateTemporaryAt(dir, kRecoveryPrefix, recoveryName, error));
    if (!recovery.IsOpen()) {
        if (error != EACCES && error != EPERM && error != EROFS) Fail(error, FileError::Stage::Transfer);
        // No copy can lie beside the file: it is written in place alone.
        Reserve(fd, size);
        FdSink sink(fd);
        produce(sink);
        sink.Flush();
        if (::ftruncate(fd, static_cast<off_t>(sink.Written())) != 0) Fail(errno, FileError::Stage::Transfer);
        if (::fsync(fd) != 0) Fail(errno, FileError::Stage::Transfer);
        if (file.Close() != 0) Fail(errno, FileError::Stage::Transfer);
        return;
    }

    // The copy, complete and on the disk, before the file is touched; a
    // failure up to there leaves the file as it was and no copy.
    const std::string header = RecoveryHeader(name);
    std::uint64_t written = 0;
    try {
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
        SyncFolder(dir);
        Step(hook, WriteStep::RecoverySynced);
        Reserve(fd, written);
    } catch (...) {
        ::unlinkat(dir, recoveryName.c_str(), 0);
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
    Step(hook, WriteStep::Synced);
    if (file.Close() != 0) Fail(errno, FileError::Stage::Transfer);
    ::unlinkat(dir, recoveryName.c_str(), 0);
    recovery.Reset();
    Step(hook, WriteStep::RecoveryRemoved);
}

// The errors of a rename that writing in place gets round.
bool RenameImpossible(int e) {
    return e == EACCES || e == EPERM || e == EROFS || e == EBUSY || e == EXDEV;
}

void WriteFile(const std::string& path, std::uint64_t size, const ByteProducer& produce,
               const WriteStepHook& hook) {
    if (path.empty()) throw FileError(err::kBadFileName, "Bad file name", FileError::Stage::Open);
    if (IsFolder(path)) throw FileError(err::kPathFileAccess, "Path is a folder", FileError::Stage::Open);
    const std::string target = ResolveLinks(path);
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
                FdSink sink(out.Get());
                produce(sink);
                sink.Flush();
                if (::fsync(out.Get()) != 0) Fail(errno, FileError::Stage::Transfer);
                if (exists) {
                    // The owner where the user may give it, else the group
                    // alone; before the mode, since a change of owner clears
                    // the set-id bits.
                    struct stat own {};
                    if (::fstat(out.Get(), &own) != 0) Fail(errno, FileError::Stage::Transfer);
                    if ((own.st_uid != st.st_uid || own.st_gid != st.st_gid) &&
                        ::fchown(out.Get(), st.st_uid, st.st_gid) != 0) {
                        if (errno != EPERM) Fail(errno, FileError::Stage::Transfer);
                        if (::fchown(out.Get(), static_cast<uid_t>(-1), st.st_gid) != 0 && errno != EPERM)
                            Fail(errno, FileError::Stage::Transfer);
                    }
                }
                if (::fchmod(out.Get(), exists ? st.st_mode & 07777 : CreationMode()) != 0)
                    Fail(errno, FileError::Stage::Transfer);
            } catch (...) {
                out.Reset();
                ::unlinkat(dir.Get(), temp.c_str(), 0);
                throw;
            }
            if (::renameat(dir.Get(), temp.c_str(), dir.Get(), name.c_str()) == 0) {
                out.Reset();  // the lock is held until the temporary has its final name
                SyncFolder(dir.Get());
                RemoveAbandonedTemporariesAt(dir.Get());
                return;
            }
            const int e = errno;
            out.Reset();
            ::unlinkat(dir.Get(), temp.c_str(), 0);
            if (!RenameImpossible(e)) Fail(e, FileError::Stage::Transfer);
        }
    }
    WriteInPlace(dir.Get(), name, file, size, produce, hook);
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
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.IsOpen()) Fail(errno, FileError::Stage::Open);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) Fail(errno, FileError::Stage::Open);
    // A folder opens but cannot be read, as before.
    if (S_ISDIR(st.st_mode)) Fail(EISDIR, FileError::Stage::Transfer);
    if (!S_ISREG(st.st_mode)) throw FileError(err::kPathFileAccess, "Not a regular file", FileError::Stage::Open);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno, FileError::Stage::Transfer);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

void WriteFileAtomic(const std::string& path, const std::string& bytes) { WriteFileAtomic(path, bytes, nullptr); }

void WriteFileAtomic(const std::string& path, const std::string& bytes, const WriteStepHook& hook) {
    WriteFile(path, bytes.size(), [&](ByteSink& sink) { sink.Write(bytes); }, hook);
}

void WriteFileAtomic(const std::string& path, std::uint64_t size, const ByteProducer& produce) {
    WriteFile(path, size, produce, nullptr);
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

std::vector<InterruptedSave> FindInterruptedSaves(const std::string& path) {
    std::vector<InterruptedSave> saves;
    try {
        if (path.empty()) return saves;
        const std::string target = ResolveLinks(path);
        const std::string name = NameOf(target);
        const std::string folder = FolderOf(target);
        Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!dir.IsOpen()) return saves;
        std::vector<std::string> copies;
        {
            const int listed = ::dup(dir.Get());
            DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
            if (!entries) {
                if (listed >= 0) ::close(listed);
                return saves;
            }
            while (const dirent* entry = ::readdir(entries))
                if (IsRecoveryName(entry->d_name)) copies.emplace_back(entry->d_name);
            ::closedir(entries);
        }
        std::sort(copies.begin(), copies.end());
        std::string article;
        bool articleRead = false;
        for (const std::string& copy : copies) {
            Descriptor fd(::openat(dir.Get(), copy.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            if (!fd.IsOpen()) continue;
            // A save still running holds its copy locked.
            if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
            struct stat st {};
            if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            // Only a copy this user made is taken for one of their saves.
            if (st.st_uid != ::geteuid()) continue;
            std::string bytes;
            char buffer[65536];
            for (ssize_t n; (n = ::read(fd.Get(), buffer, sizeof buffer)) != 0;) {
                if (n < 0) {
                    if (errno == EINTR) continue;
                    break;
                }
                bytes.append(buffer, static_cast<std::size_t>(n));
            }
            // The header: the magic line, the name's length and the name,
            // the number of bytes that follow.
            const std::string magic = kRecoveryMagic;
            if (bytes.compare(0, magic.size(), magic) != 0) continue;
            std::size_t at = magic.size();
            const std::size_t lengthEnd = bytes.find('\n', at);
            if (lengthEnd == std::string::npos) continue;
            const std::size_t nameLength = std::strtoull(bytes.c_str() + at, nullptr, 10);
            at = lengthEnd + 1;
            if (nameLength > bytes.size() - at || bytes.compare(at, nameLength, name) != 0 ||
                nameLength != name.size())
                continue;
            at += nameLength + 1;
            if (at + kSizeDigits + 1 > bytes.size()) continue;
            const std::string digits = bytes.substr(at, kSizeDigits);
            at += kSizeDigits + 1;
            const bool complete = digits.find_first_not_of("0123456789") == std::string::npos &&
                                  std::strtoull(digits.c_str(), nullptr, 10) == bytes.size() - at;
            InterruptedSave save{target, Join(folder, copy), bytes.substr(at)};
            if (complete && !articleRead) {
                try {
                    article = ReadAllBytes(target);
                } catch (const AppError&) {
                    article.clear();
                }
                articleRead = true;
            }
            // A copy cut short belongs to a save killed before the article
            // was touched; one equal to the article, to a save that ended.
            if (!complete || save.bytes == article) {
                ::unlinkat(dir.Get(), copy.c_str(), 0);
                continue;
            }
            saves.push_back(std::move(save));
        }
    } catch (const std::exception&) {
    }
    return saves;
}

void RestoreInterruptedSave(const InterruptedSave& save) {
    WriteFileAtomic(save.article, save.bytes);
    DiscardInterruptedSave(save);
}

void DiscardInterruptedSave(const InterruptedSave& save) { ::unlink(save.copy.c_str()); }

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
