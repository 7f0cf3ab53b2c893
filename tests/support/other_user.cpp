/*
 * Drops root in a forked child, so the test process keeps its own user.
 */
#include "support/other_user.h"

#include <cerrno>
#include <cstring>

#include <grp.h>
#include <unistd.h>

#include "support/child_process.h"

namespace vantrel::test {

bool RunningAsRoot() { return geteuid() == 0; }

std::string AsOtherUser(const std::function<std::string()>& job) {
    return InChild([&job] {
        // Groups go first, because setresuid gives up the privilege that setgroups and setresgid
        // need.
        if (RunningAsRoot() && (setgroups(0, nullptr) != 0 || setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
                                setresuid(kOtherUser, kOtherUser, kOtherUser) != 0))
            return std::string("cannot leave root: ") + std::strerror(errno);
        return job();
    });
}

}  // namespace vantrel::test
