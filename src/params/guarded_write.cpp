/*
 * Writes a file under guards and turns each guard that trips into a question for the user. A yes
 * relaxes that one guard and the write is tried again; a no ends the attempt with false. Other
 * failures pass to the caller as exceptions.
 */
#include "params/guarded_write.h"

#include <vector>

#include "app/char_constants.h"
#include "platform/desktop.h"

namespace vantrel {

namespace {

// "lib/a.htm" gives "lib", and a bare "a.htm" gives the current folder. For "/a.htm" the separator
// itself is kept, since cutting it would leave an empty path instead of the root.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(files::kSeparators);
    if (slash == std::string::npos) return files::CurrentFolder();
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace

std::string ChangedElsewhereQuestion(const std::string& path) {
    const std::string crlf(kCrLf);
    return "The file" + crlf + path + crlf + "was changed elsewhere after Vantrel read it." + crlf +
           "Overwrite those changes with the text shown here?";
}

std::string LinkLeadsOutQuestion(const std::string& path, const std::string& target) {
    const std::string crlf(kCrLf);
    return "The file" + crlf + path + crlf + "is a link to" + crlf + target + crlf +
           "which lies outside the library and outside the folder of the link." + crlf +
           "Write to that file through the link?";
}

// `asRead` is used again on each try, so its string must outlive the questions, and `produce` must
// be able to deliver the same bytes more than once.
bool WriteAskingFirst(Desktop& desktop, const std::string& path, std::uint64_t size,
                      const files::ByteProducer& produce, const std::string* asRead) {
    files::WriteGuards guards;
    guards.linksInto = {desktop.ProgramFolder(), FolderOf(path)};
    guards.asRead = asRead;
    const std::string crlf(kCrLf);
    for (;;) {
        try {
            files::WriteFileAtomic(path, size, produce, guards);
            return true;
        } catch (const files::LinkLeadsOut& e) {
            if (desktop.Ask(LinkLeadsOutQuestion(path, e.Target()), {"Write There", "Cancel"}) != 0) return false;
            // Accepts this one target, not links in general.
            guards.acceptedTarget = e.Target();
        } catch (const files::ChangedElsewhere& e) {
            const std::string question =
                e.Reason().empty()
                    ? ChangedElsewhereQuestion(path)
                    : "The file" + crlf + path + crlf +
                          "cannot be read to tell whether it was changed elsewhere after Vantrel read it: " +
                          e.Reason() + "." + crlf + "Overwrite it with the text shown here?";
            if (desktop.Ask(question, {"Overwrite", "Cancel"}) != 0) return false;
            // Null drops the comparison with the bytes read earlier, so the next try does not stop
            // at the same question.
            guards.asRead = nullptr;
        }
    }
}

bool WriteAskingFirst(Desktop& desktop, const std::string& path, const std::string& bytes,
                      const std::string* asRead) {
    return WriteAskingFirst(
        desktop, path, bytes.size(), [&](files::ByteSink& sink) { sink.Write(bytes); }, asRead);
}

}  // namespace vantrel
