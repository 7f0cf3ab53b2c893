#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

// The whole file as bytes; raises FileError. Only a regular file is read: a
// pipe, a device or a folder under the name is refused at once (a pipe never
// blocks the caller).
std::string ReadAllBytes(const std::string& path);

// Where the writer stands while it writes a file in place; a test stops a
// save at each step to show what a save killed there leaves.
enum class WriteStep {
    RecoveryWritten,    // the new bytes are in the recovery copy beside the file
    RecoverySynced,     // ... and on the disk
    HalfWrittenInPlace, // the first half of the new bytes is over the old ones
    WrittenInPlace,     // all new bytes are there, the old tail still follows
    Truncated,          // the old tail is gone
    Synced,             // the file is on the disk
    RecoveryRemoved,    // the save is done
};
using WriteStepHook = std::function<void(WriteStep)>;

// Receives the bytes of a file in pieces, through a bounded buffer; raises
// FileError when they cannot be written.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Write(std::string_view bytes) = 0;
};
// Writes a file's bytes to the sink, the same bytes each time it is called.
using ByteProducer = std::function<void(ByteSink&)>;

// Writes `bytes` to the file `path` names, following symbolic links to
// their end, which must be a regular file or nothing yet. The bytes go to a
// new temporary file of unguessable name beside the target, which gets the
// target's mode (and owner where allowed) and is renamed over it: a crash or
// a full disk leaves the old file whole. A file with other hard links, or
// one in a folder the user may not write into, is written in place instead,
// after room for the new bytes is reserved; where the folder allows it, the
// new bytes first go to a recovery copy beside the file that stays until the
// file is written whole, so that a save killed midway can be restored.
// Refuses what a plain open for writing would refuse. Raises FileError.
void WriteFileAtomic(const std::string& path, const std::string& bytes);
void WriteFileAtomic(const std::string& path, const std::string& bytes, const WriteStepHook& hook);
// The same for bytes made piece by piece: `size` is the number of bytes the
// producer writes, `produce` is called once.
void WriteFileAtomic(const std::string& path, std::uint64_t size, const ByteProducer& produce);

// The room left for a file in `folder`, in bytes: the file system's free
// space for this user, and where the file system keeps its files in memory
// (tmpfs), what memory the program may still take. Nothing when not known.
std::optional<std::uint64_t> RoomForFileIn(const std::string& folder);

// A recovery copy that a save killed midway left beside an article whose
// bytes now differ from what it was saving.
struct InterruptedSave {
    std::string article;  // the file the save wrote (links followed)
    std::string copy;     // the recovery copy
    std::string bytes;    // what the save was writing
};

// The interrupted saves of the article `path` names. Copies whose save did
// finish, and copies of saves killed before the article was touched, are
// removed; a copy that a running save holds is left alone. Raises nothing.
std::vector<InterruptedSave> FindInterruptedSaves(const std::string& path);
// Writes the bytes the save was writing into the article, then removes the
// copy. Raises FileError.
void RestoreInterruptedSave(const InterruptedSave& save);
// Removes the copy; the article stays as it is.
void DiscardInterruptedSave(const InterruptedSave& save);

void SetCurrentFolder(const std::string& path);
std::string CurrentFolder();

}  // namespace vantrel::files
