#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/app_error.h"

namespace vantrel::files {

// A file failure, telling whether it came while opening the file or later,
// while reading, writing or closing it.
class FileError : public AppError {
public:
    enum class Stage { Open, Transfer };
    FileError(int number, std::string description, Stage stage)
        : AppError(number, std::move(description)), m_stage(stage) {}
    Stage GetStage() const { return m_stage; }

private:
    Stage m_stage;
};

struct Entry {
    std::string name;
    bool isFolder = false;
};

// The native separator set: the first is used to join paths.
#ifdef _WIN32
inline constexpr const char* kSeparators = "\\:";
inline constexpr char kSeparator = '\\';
#else
inline constexpr const char* kSeparators = "/";
inline constexpr char kSeparator = '/';
#endif

// The entries of a folder sorted by name (byte order); "." and ".." and hidden
// entries are left out. A folder that does not exist lists nothing; other
// failures raise an AppError.
std::vector<Entry> ListFolder(const std::string& folder);

bool IsFolder(const std::string& path);
bool IsFile(const std::string& path);

// The name of the plain file `name` inside `folder` as the file system spells
// it: an exact match first, otherwise one that differs only in letter case;
// the empty text when there is none.
std::string FindFile(const std::string& folder, const std::string& name);

// The whole file as bytes; raises FileError.
std::string ReadAllBytes(const std::string& path);

// Writes `bytes` to the file `path` names, following symbolic links to
// their end. The bytes go to a new temporary file of unguessable name beside
// the target, which gets the target's mode (and owner where allowed) and is
// renamed over it: a crash or a full disk leaves the old file whole. A file
// with other hard links, or one in a folder the user may not write into, is
// written in place instead, after room for the new bytes is reserved.
// Refuses what a plain open for writing would refuse. Raises FileError.
void WriteFileAtomic(const std::string& path, const std::string& bytes);

void SetCurrentFolder(const std::string& path);
std::string CurrentFolder();

}  // namespace vantrel::files
