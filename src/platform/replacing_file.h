#pragma once

#include <string>

namespace vantrel::files {

// The file a write to `chosen` lands in: symbolic links followed to their
// end, as every save follows them. One place, so that a check of where a
// write may go can stand here.
std::string WriteTargetOf(const std::string& chosen);

// A new file that is to take the place of a target once it is complete,
// for a writer that opens files by name (a printer writing a PDF): a
// temporary of unguessable name beside the target, created exclusively and
// locked while it lives. Commit gives it the target's mode, syncs it and
// renames it over the target; a ReplacingFile that is not committed removes
// its temporary, so the old file stays whole.
class ReplacingFile {
public:
    // Raises AppError (naming the target) when no temporary can be made.
    explicit ReplacingFile(const std::string& target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    const std::string& Target() const { return m_target; }
    const std::string& TemporaryPath() const { return m_temporary; }
    // Raises AppError; the temporary is removed then.
    void Commit();

private:
    void Remove();

    std::string m_target, m_temporary, m_name, m_targetName;
    int m_dir = -1;
    int m_fd = -1;
};

}  // namespace vantrel::files
