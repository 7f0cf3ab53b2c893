/*
 * Forks a child that gives up root, runs the job and sends its text back through a pipe to the
 * waiting parent.
 */
#include "support/other_user.h"

#include <cerrno>
#include <cstring>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantrel::test {

bool RunningAsRoot() { return geteuid() == 0; }

std::string AsOtherUser(const std::function<std::string()>& job) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no child";
    if (child == 0) {
        close(fds[0]);
        std::string report;
        // Groups go first and the user last, since without root the process could no longer change
        // its groups.
        if (RunningAsRoot() && (setgroups(0, nullptr) != 0 || setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
                                setresuid(kOtherUser, kOtherUser, kOtherUser) != 0))
            report = std::string("cannot leave root: ") + std::strerror(errno);
        else
            report = job();
        (void)!write(fds[1], report.data(), report.size());
        // Leaves without running the exit handlers inherited from the test program.
        _exit(0);
    }
    // While the parent held this end open, read would never report the end.
    close(fds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return report;
}

}  // namespace vantrel::test
