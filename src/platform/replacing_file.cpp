#include "platform/replacing_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/app_error.h"
#include "platform/own_files.h"

namespace vantrel::files {

namespace {

[[noreturn]] void Fail(int error, const std::string& path) {
    int number = err::kDeviceIo;
    if (error == ENOSPC || error == EDQUOT) number = err::kDiskFull;
    if (error == EACCES || error == EPERM || error == EROFS) number = err::kPermissionDenied;
    if (error == ENOENT || error == ENOTDIR) number = err::kPathNotFound;
    throw AppError(number, std::string(std::strerror(error)) + ": " + path);
}

}  // namespace

std::string WriteTargetOf(const std::string& chosen) {
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(chosen, ec);
    return ec ? chosen : resolved.string();
}

ReplacingFile::ReplacingFile(const std::string& target) : m_target(target) {
    const std::filesystem::path path(target);
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
    m_targetName = path.filename().string();
    m_dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_dir < 0) Fail(errno, target);
    int error = 0;
    m_fd = CreateTemporaryAt(m_dir, ".vantrel-", m_name, error);
    if (m_fd < 0) {
        ::close(m_dir);
        m_dir = -1;
        Fail(error, target);
    }
    m_temporary = (std::filesystem::path(folder) / m_name).string();
}

ReplacingFile::~ReplacingFile() {
    Remove();
}

void ReplacingFile::Remove() {
    if (m_fd >= 0) {
        ::unlinkat(m_dir, m_name.c_str(), 0);
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_dir >= 0) {
        ::close(m_dir);
        m_dir = -1;
    }
}

void ReplacingFile::Commit() {
    if (m_fd < 0) return;
    // The new file keeps the mode of the one it replaces.
    struct stat st {};
    const mode_t mode = ::fstatat(m_dir, m_targetName.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode)
                            ? (st.st_mode & 07777)
                            : CreationMode();
    if (::fchmod(m_fd, mode) != 0 || ::fsync(m_fd) != 0 ||
        ::renameat(m_dir, m_name.c_str(), m_dir, m_targetName.c_str()) != 0) {
        const int error = errno;
        Remove();
        Fail(error, m_target);
    }
    ::fsync(m_dir);
    ::close(m_fd);
    m_fd = -1;
    ::close(m_dir);
    m_dir = -1;
}

}  // namespace vantrel::files
