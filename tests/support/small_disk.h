#pragma once

#include <string>

namespace vantrel::test {

// A small memory file system (tmpfs of `size`, as mount(8) writes it)
// mounted over `folder` in a mount namespace of the calling thread's own (a
// user namespace first when not root, which needs a process of one
// thread). Returns an empty text, or why it could not be made.
std::string MountSmallDisk(const std::string& folder, const std::string& size = "256k");

// Fills the file system that holds `folder` to the last byte with a file
// named "filler".
void FillUp(const std::string& folder);

}  // namespace vantrel::test
