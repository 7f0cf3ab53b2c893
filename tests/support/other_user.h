#pragma once

#include <functional>
#include <string>

#include <sys/types.h>

namespace vantrel::test {

// The tests run as root in CI, where every permission check passes. The
// permission cases run as this user instead, the one nobody is.
inline constexpr uid_t kOtherUser = 65534;

bool RunningAsRoot();

// Runs `job` in a child process that is not root (uid and gid kOtherUser
// when the tests run as root) and returns the text the job returned, or why
// the child could not leave root.
std::string AsOtherUser(const std::function<std::string()>& job);

}  // namespace vantrel::test
