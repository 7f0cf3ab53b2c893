#pragma once

#include <string>

namespace vantrel::test {

// Where a program run as a child of the test process `testProcess` writes
// its process id, under the build folder.
std::string PidFile(const std::string& tag, long testProcess);

// The processes of a session still alive (zombies not counted). A program
// ended in a test leads its own session, and the web engine's helper
// processes belong to it.
int AliveInSession(long session);

}  // namespace vantrel::test
