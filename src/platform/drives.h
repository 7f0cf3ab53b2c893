#pragma once

#include <string>
#include <vector>

namespace vantrel::files {

// The places the drive list of the folder chooser offers: the file system's
// root, the user's home folder, then the volumes mounted under /media, /mnt
// and /run/media in name order, each once.
std::vector<std::string> ListDrives();

// The same list built from the text of a mount table (in the form of
// /proc/mounts) and a home folder; an empty home is left out.
std::vector<std::string> DrivesFrom(const std::string& mountTable, const std::string& home);

// The drive that holds `folder`: the longest drive that is the folder itself
// or one of its parents; the first drive when none is.
std::string DriveOf(const std::string& folder, const std::vector<std::string>& drives);

}  // namespace vantrel::files
