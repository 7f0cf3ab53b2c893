#include "platform/file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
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
    // Keep the permissions of the file being replaced.
    mode_t mode = 0644;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;

    std::string temp = path + ".vantrel-tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) Fail(errno, FileError::Stage::Open);
    auto abandon = [&](int e) {
        ::close(fd);
        ::unlink(temp.c_str());
        Fail(e, FileError::Stage::Transfer);
    };
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon(errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) abandon(errno);
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(temp.c_str());
        Fail(e, FileError::Stage::Transfer);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(temp.c_str());
        Fail(e, FileError::Stage::Transfer);
    }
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
