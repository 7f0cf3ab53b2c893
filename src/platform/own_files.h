#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace vantrel::files {

// The program's own files (the per-user library's manifest and copies, the
// temporaries of every save) live in a folder the program opened once: each
// is reached relative to that folder's descriptor, never through a symbolic
// link, and is a regular file or is refused.

// Temporaries are ".vantrel-" and twelve random letters or digits: short, so
// that a target whose name is already near the limit still saves, and
// unguessable, so that nobody can plant a link under the name beforehand.
bool IsTemporaryName(const std::string& name);

// Creates a new temporary file of mode 0600 in the folder `dir`,
// exclusively and never through a link, and locks it for as long as it is
// open (the lock tells other saves it is in use). `prefix` is ".vantrel-"
// for plain temporaries. Returns the descriptor and its name, or -1 with
// the error in `error`.
int CreateTemporaryAt(int dir, const std::string& prefix, std::string& name, int& error);

// Removes the temporaries that saves or copies killed midway left in the
// folder `dir`: those no live save holds locked.
void RemoveAbandonedTemporariesAt(int dir);

// Opens `name` in the folder `dir` for reading when it is a regular file of
// at most `maxBytes` and returns its bytes; nothing when no file of that
// name is there. Anything else standing there (a link, a pipe, a device, a
// folder, a file too large) raises an AppError that names `shownPath`; a
// pipe never blocks the caller.
std::optional<std::string> ReadOwnFile(int dir, const std::string& name, std::size_t maxBytes,
                                       const std::string& shownPath);

// Writes what `fill` writes to the descriptor it gets as the whole new file
// `name` in the folder `dir`: to a temporary first, synced, then renamed, so
// that only a complete file ever has the name. With `replace` false an
// existing entry of that name (whatever it is) is kept and false returned.
// Raises AppError; the temporary is removed on failure.
bool WriteOwnFile(int dir, const std::string& name, mode_t mode, bool replace,
                  const std::function<void(int fd)>& fill);

// What a plain creation gives a new file: 0666 less the umask.
mode_t CreationMode();

// Writes every byte or raises AppError.
void WriteAllTo(int fd, const char* data, std::size_t size);

}  // namespace vantrel::files
