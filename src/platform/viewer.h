#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/controls.h"

namespace vantrel {

// The HTML article viewer. Navigate loads in the background; nothing waits.
class Viewer : public Control {
public:
    // Flags 14: no history entry, neither read from nor write to the cache.
    static constexpr int kNavigateFlags = 14;

    // Writes the page's bytes to the target, asking first what the program
    // asks before any save; given, when the target is the page's own
    // article, the bytes the page was made of (nullptr otherwise). False
    // when the user cancelled; raises AppError when the write fails.
    using PageWriter =
        std::function<bool(const std::string& target, const std::string* pageRead, const std::string& bytes)>;

    virtual void Navigate(const std::string& address, int flags) = 0;
    // The full path of the article the viewer was last told to show; empty
    // when it was told to show something else or nothing.
    virtual std::string ShownArticle() const = 0;
    // "On" lets the user edit the page in place, "Off" shows it read-only.
    virtual void SetDesignMode(const std::string& mode) = 0;
    // Asks the user for the target (preset to proposedPath, which must be
    // the article shown) and writes the page there; true only when it was
    // written. A page that is not wholly the article's is never written.
    // Without a writer the page is written as it is, unasked.
    virtual bool SaveAs(bool noUserInterface, const std::string& proposedPath, const PageWriter& write) = 0;
    bool SaveAs(bool noUserInterface, const std::string& proposedPath) {
        return SaveAs(noUserInterface, proposedPath, {});
    }

    // Whether the user has edited the page (in design mode) since it was
    // loaded. `onPageEdited` is told once, at the first edit of each page.
    virtual bool PageEdited() const { return false; }
    std::function<void()> onPageEdited;
    // The page's text as an article, as the text pane would hold it after a
    // save of the page; nothing when the page cannot be read.
    virtual std::optional<std::string> PageText() { return std::nullopt; }
};

}  // namespace vantrel
