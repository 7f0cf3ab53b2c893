#pragma once

#include <functional>
#include <string>

namespace vantrel::test {

// A small memory file system (tmpfs of `size`, as mount(8) writes it)
// mounted over `folder` in a mount namespace of the calling thread's own (a
// user namespace first when not root, which needs a process of one
// thread). Returns an empty text, or why it could not be made.
std::string MountSmallDisk(const std::string& folder, const std::string& size = "256k");

// What a job run on a small disk returned, or why the disk could not be had
// (then the job did not run).
struct SmallDiskRun {
    std::string noDisk;  // empty when the disk was mounted
    std::string report;
};

// Runs `job` in a child process, with the small disk mounted over `folder`
// in the child's own mount namespace; where user namespaces or tmpfs mounts
// are off, says why instead, so that a test can skip with the reason.
SmallDiskRun OnSmallDisk(const std::string& folder, const std::function<std::string()>& job,
                         const std::string& size = "256k");

// Fills the file system that holds `folder` to the last byte with a file
// named "filler".
void FillUp(const std::string& folder);

}  // namespace vantrel::test
