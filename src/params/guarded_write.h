#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace vantrel {

class Desktop;

// Writes a file the user asked to save, asking first where the write might
// not be what the user meant: a symbolic link under the name that leads out
// of the library and of the folder the name lies in is written through only
// when the user says so, naming where it leads; a file that no longer holds
// `asRead` (when given), or that cannot be read to tell, is overwritten only
// when the user says so. The checks are made on the descriptors of the write
// itself. False when the user cancelled; raises FileError.
bool WriteAskingFirst(Desktop& desktop, const std::string& path, std::uint64_t size,
                      const files::ByteProducer& produce, const std::string* asRead);
bool WriteAskingFirst(Desktop& desktop, const std::string& path, const std::string& bytes,
                      const std::string* asRead);

// "The file <path> was changed elsewhere after Vantrel read it. Overwrite
// those changes with the text shown here?"
std::string ChangedElsewhereQuestion(const std::string& path);
// "The file <path> is a link to <target> ... Write to that file through
// the link?"
std::string LinkLeadsOutQuestion(const std::string& path, const std::string& target);

}  // namespace vantrel
