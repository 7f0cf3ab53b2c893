#pragma once

#include <functional>
#include <string>

namespace vantrel {

struct AppState;
class Desktop;
class MenuItem;
class Panes;
class TextPane;

// Work, Restore the Library's Version: the article in the text pane as the
// program's own library shipped it. A per-user library has the installed
// library behind it, and so has a class library given with --library; a
// library that is the installed one has no other version.
class LibraryVersion {
public:
    struct Controls {
        TextPane& txtProblemText;
        MenuItem& mnuRestoreLibraryVersion;
    };
    // `confirmUnsavedEdits` asks about edits not saved; false cancels.
    LibraryVersion(AppState& state, Controls controls, Panes& panes, Desktop& desktop,
                   std::function<bool()> confirmUnsavedEdits);

    // The library the program was installed with; empty or the library in
    // use: there is no other version.
    void SetShippedFolder(std::string folder);

    // The shipped file of the article at `articlePath` (a file of the
    // library in use); empty when it has none.
    std::string ShippedPathOf(const std::string& articlePath) const;
    // Enabled while the article whose text the pane holds has a shipped
    // version that differs from its file as last read or written.
    void UpdateEnabled();
    void mnuRestoreLibraryVersion_Click();

private:
    // The shipped version's bytes when it exists and differs from the
    // article's own; false otherwise.
    bool DifferingShippedBytes(const std::string& articlePath, std::string& bytes) const;

    AppState& m_state;
    Controls m_c;
    Panes& m_panes;
    Desktop& m_desktop;
    std::function<bool()> m_confirmUnsavedEdits;
    std::string m_shippedFolder;
    // The last comparison, so that typing does not read the files again.
    struct Compared {
        std::string article, own;
        bool differs = false;
    };
    Compared m_compared;
};

}  // namespace vantrel
