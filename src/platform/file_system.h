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

// How much of a file of one kind the program reads, and what it calls the
// kind in the message that refuses a larger one.
struct ReadLimit {
    std::uint64_t maxBytes;
    const char* kind;  // "an article"
};
// An article (and so its recovery copies, its shipped copy, a help text):
// far beyond any lesson's text, far below what a class machine may give.
inline constexpr ReadLimit kArticleLimit{64u << 20, "an article"};
// A help text, beside the articles.
inline constexpr ReadLimit kHelpTextLimit{64u << 20, "a help text"};
// A file an article shows (an image, a style sheet): what the viewer can
// show without taking the machine's memory.
inline constexpr ReadLimit kShownFileLimit{256u << 20, "a file an article shows"};

// "1.5 GiB (1610612736 bytes)", "12 bytes".
std::string SizeText(std::uint64_t bytes);

// The whole file as bytes; raises FileError. Only a regular file is read: a
// pipe, a device or a folder under the name is refused at once (a pipe never
// blocks the caller). A file larger than the limit is not read at all: the
// error names its size and the limit (err::kOutOfMemory, at the open).
std::string ReadAllBytes(const std::string& path, const ReadLimit& limit = kArticleLimit);
// The same through a descriptor already open for reading.
std::string ReadAllBytesOf(int fd, const ReadLimit& limit);

// Where the writer stands while it writes a file, through a temporary that
// is renamed over it or in place; a test stops a save at each step to show
// what a save killed there leaves.
enum class WriteStep {
    // Through a temporary beside the file, renamed over it.
    TemporaryCreated,   // the temporary is there, empty
    TemporaryWritten,   // the new bytes are in it
    TemporarySynced,    // ... and on the disk
    TemporaryReady,     // ... with the file's owner and mode
    Renamed,            // the temporary has the file's name
    FolderSynced,       // the rename is on the disk
    // In place.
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

// What a write checks on the descriptors it opens, just before it writes,
// so that nothing can change between the check and the write.
struct WriteGuards {
    // Where a symbolic link under the name may lead: into one of these
    // folders (their own links followed). A link that leads elsewhere raises
    // LinkLeadsOut. Empty: links are followed wherever they lead.
    std::vector<std::string> linksInto;
    // The one target outside them that the user has accepted.
    std::string acceptedTarget;
    // The bytes the file was read as: a file that holds other bytes now
    // raises ChangedElsewhere. Its size is taken from the descriptor, so a
    // stale cache of a shared folder cannot hide another user's save. A file
    // that is gone is simply written.
    const std::string* asRead = nullptr;
};

// The name is a link to `Target()`, outside the folders a write may reach.
class LinkLeadsOut : public FileError {
public:
    explicit LinkLeadsOut(std::string target)
        : FileError(err::kPermissionDenied, "The file is a link to " + target + ", outside the library",
                    Stage::Open),
          m_target(std::move(target)) {}
    const std::string& Target() const { return m_target; }

private:
    std::string m_target;
};

// The file no longer holds the bytes it was read as, or cannot be read to
// tell (then `Reason()` says why).
class ChangedElsewhere : public FileError {
public:
    ChangedElsewhere(std::string target, std::string reason)
        : FileError(err::kPathFileAccess, "The file was changed elsewhere", Stage::Open),
          m_target(std::move(target)), m_reason(std::move(reason)) {}
    const std::string& Target() const { return m_target; }
    const std::string& Reason() const { return m_reason; }

private:
    std::string m_target;
    std::string m_reason;
};

void WriteFileAtomic(const std::string& path, std::uint64_t size, const ByteProducer& produce,
                     const WriteGuards& guards, const WriteStepHook& hook = nullptr);

// The file's target after its symbolic links, which may not exist yet.
std::string LinkTarget(const std::string& path);
// That target, when `path` is a link to a file outside every folder of
// `linksInto` (their own links followed); nothing otherwise. For writers
// that open the file by name themselves (a printer), whose write cannot
// check it on its descriptors.
std::optional<std::string> LinkLeadingOut(const std::string& path, const std::vector<std::string>& linksInto);

// The room left for a file in `folder`, in bytes: the file system's free
// space for this user, and where the file system keeps its files in memory
// (tmpfs), what memory the program may still take. Nothing when not known.
std::optional<std::uint64_t> RoomForFileIn(const std::string& folder);

// A recovery copy that a save killed midway left beside an article whose
// bytes now differ from what it was saving.
struct InterruptedSave {
    std::string article;  // the file the save wrote (links followed)
    std::string copy;     // the recovery copy; empty for a save of another user's
    std::string bytes;    // what the save was writing
    // The article was written whole again after the save was interrupted:
    // restoring would go over that newer text.
    bool savedSince = false;
};

// The interrupted saves of the article `path` names: this user's recovery
// copies beside it and in the private recovery folder, and a save of
// another user's that the article is marked with or that left its copy
// beside (with no copy: nothing of it can be restored). This user's copies
// whose save did finish, copies of saves killed before the article was
// touched, empty or unreadable copies and copies that repeat another are
// removed; a copy that a running save holds is left alone. Raises nothing.
std::vector<InterruptedSave> FindInterruptedSaves(const std::string& path);
// Writes the bytes the save was writing into the article, then removes the
// copy. Raises FileError.
void RestoreInterruptedSave(const InterruptedSave& save);
// Removes the copy; the article stays as it is.
void DiscardInterruptedSave(const InterruptedSave& save);

// Where this user's recovery copies go when the article's own folder takes
// none: $XDG_STATE_HOME/vantrel/saves (~/.local/state/vantrel/saves).
// Empty when no home is known.
std::string PrivateRecoveryFolder();

// Whether changes to the file reach a watcher as events: false on a file
// system shared over the network or through FUSE, where another client's
// write is never told, so that a watcher must look itself.
bool ChangesAreNotified(const std::string& path);

// What a look at a file tells of it without reading it: equal signatures
// mean the file was most likely not written in between.
struct FileSignature {
    bool exists = false;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0, changedNs = 0;
    bool operator==(const FileSignature&) const = default;
};
FileSignature SignatureOf(const std::string& path);

void SetCurrentFolder(const std::string& path);
std::string CurrentFolder();

}  // namespace vantrel::files
