/*
 * Gives a test a disk small enough to fill, without touching the mounts of the test process. The
 * child started by OnSmallDisk moves into its own namespaces, mounts the tmpfs and then runs the
 * job there.
 */
#include "support/small_disk.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "support/child_process.h"

namespace vantrel::test {

std::string MountSmallDisk(const std::string& folder, const std::string& size) {
    // Read before unshare: in a new user namespace without a map, both calls return the overflow
    // id.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return std::string("unshare: ") + std::strerror(errno);
    if (uid != 0) {
        auto put = [](const char* file, const std::string& text) {
            const int fd = open(file, O_WRONLY);
            if (fd < 0) return false;
            const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            close(fd);
            return ok;
        };
        // An unprivileged process may write gid_map only after setgroups is denied.
        put("/proc/thread-self/setgroups", "deny");
        // User 1000 writes "0 1000 1": id 0 inside stands for 1000 outside, for one id.
        if (!put("/proc/thread-self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !put("/proc/thread-self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return "cannot map the user";
    }
    // A new mount namespace can inherit shared propagation, which would carry the mount below back
    // outside.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("private mounts: ") + std::strerror(errno);
    if (mount("vantrel-small", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
        return std::string("mount: ") + std::strerror(errno);
    return {};
}

SmallDiskRun OnSmallDisk(const std::string& folder, const std::function<std::string()>& job,
                         const std::string& size) {
    // Marks the child's answer that tells why there is no disk.
    static const std::string kNoDisk = "\x01no small disk: ";
    const std::string report = InChild([&] {
        const std::string why = MountSmallDisk(folder, size);
        return why.empty() ? job() : kNoDisk + why;
    });
    if (report.rfind(kNoDisk, 0) == 0) return {report.substr(kNoDisk.size()), {}};
    return {{}, report};
}

void FillUp(const std::string& folder) {
    const int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    // Once no further block is accepted, single bytes use up whatever room is left.
    while (write(fd, block.data(), 1) > 0) {
    }
    close(fd);
}

}  // namespace vantrel::test
