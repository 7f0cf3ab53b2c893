#pragma once

#include <functional>
#include <string>

namespace vantrel::test {

// Runs `job` in a child process and returns the text it returned, for what
// a test must not do to its own process (limits, namespaces, mounts). A job
// that throws, or a child ended by a signal, adds a line that says so.
std::string InChild(const std::function<std::string()>& job);

}  // namespace vantrel::test
