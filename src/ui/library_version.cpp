/*
 * Compares the article in the text pane with its counterpart in the library the program was
 * installed with, enables a menu item while they differ, and on a click puts the shipped text into
 * the pane. An article is matched by its path below the library folder, and the comparison is made
 * on bytes, not on decoded text. UpdateEnabled remembers its last comparison, while the click
 * compares afresh, before and after the question about unsaved edits. The article's path and its
 * bytes as read come from the shared application state.
 */
#include "ui/library_version.h"

#include <utility>

#include "app/app_state.h"
#include "app/char_constants.h"
#include "params/article_encoding.h"
#include "platform/app_error.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/file_system.h"
#include "ui/panes.h"

namespace vantrel {

namespace {

// Makes folder names comparable: "/opt/lib//" becomes "/opt/lib", while a lone "/" stays.
std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// The path below `folder`, when `path` lies inside it without a step up;
// empty otherwise.
std::string Below(const std::string& folder, const std::string& path) {
    // The character after the folder must be a slash, so "/a/lib2/x" does not count as lying below
    // "/a/lib". The size test demands at least one character after that slash.
    if (folder.empty() || path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 ||
        path[folder.size()] != '/')
        return {};
    const std::string relative = path.substr(folder.size() + 1);
    // With a slash at both ends, one search finds a step at the start, middle or end: ".." becomes
    // "/../", while "a..b" passes.
    const std::string padded = "/" + relative + "/";
    if (padded.find("/../") != std::string::npos || padded.find("/./") != std::string::npos ||
        padded.find("//") != std::string::npos)
        return {};
    return relative;
}

}  // namespace

LibraryVersion::LibraryVersion(AppState& state, Controls controls, Panes& panes, Desktop& desktop,
                               std::function<bool()> confirmUnsavedEdits)
    : m_state(state), m_c(controls), m_panes(panes), m_desktop(desktop),
      m_confirmUnsavedEdits(std::move(confirmUnsavedEdits)) {
    m_c.mnuRestoreLibraryVersion.SetEnabled(false);
}

void LibraryVersion::SetShippedFolder(std::string folder) {
    m_shippedFolder = WithoutTrailingSlash(std::move(folder));
    // The remembered comparison does not record which shipped folder it used, so it must be
    // dropped when that folder changes.
    m_compared = {};
    UpdateEnabled();
}

std::string LibraryVersion::ShippedPathOf(const std::string& articlePath) const {
    const std::string library = WithoutTrailingSlash(m_desktop.ProgramFolder());
    // If both folders are the same, an article would be compared with itself.
    if (m_shippedFolder.empty() || m_shippedFolder == library) return {};
    const std::string relative = Below(library, articlePath);
    // A prefix test: rfind from position 0 can match only at the start.
    if (relative.rfind("Models/", 0) != 0) return {};
    const std::string shipped = m_shippedFolder + "/" + relative;
    return files::IsFile(shipped) ? shipped : std::string();
}

// The contents of bytes count only when the result is true; they are also filled when the two
// versions turn out equal.
bool LibraryVersion::DifferingShippedBytes(const std::string& articlePath, std::string& bytes) const {
    const std::string shipped = ShippedPathOf(articlePath);
    if (shipped.empty()) return false;
    try {
        bytes = files::ReadAllBytes(shipped);
    } catch (const AppError&) {
        return false;
    }
    const auto known = m_state.ArticlesAsRead.find(articlePath);
    std::string own;
    if (known != m_state.ArticlesAsRead.end()) {
        own = known->second;
    } else {
        try {
            own = files::ReadAllBytes(articlePath);
        } catch (const AppError&) {
            // An article whose own file cannot be read counts as different, so the shipped version
            // is still offered.
            return true;
        }
    }
    return own != bytes;
}

void LibraryVersion::UpdateEnabled() {
    const std::string& article = m_state.TextPaneArticle;
    const auto known = m_state.ArticlesAsRead.find(article);
    // The remembered result holds only for the same path with the same bytes as read. An article
    // missing from ArticlesAsRead is compared again on each call.
    const bool same = !article.empty() && known != m_state.ArticlesAsRead.end() &&
                      m_compared.article == article && m_compared.own == known->second;
    if (!same) {
        std::string bytes;
        m_compared.article = article;
        m_compared.own = known != m_state.ArticlesAsRead.end() ? known->second : std::string();
        m_compared.differs = !article.empty() && DifferingShippedBytes(article, bytes);
    }
    const bool differs = m_compared.differs;
    if (m_c.mnuRestoreLibraryVersion.Enabled() != differs) m_c.mnuRestoreLibraryVersion.SetEnabled(differs);
}

void LibraryVersion::mnuRestoreLibraryVersion_Click() {
    const std::string crlf(kCrLf);
    std::string bytes;
    if (m_state.TextPaneArticle.empty() || !DifferingShippedBytes(m_state.TextPaneArticle, bytes)) {
        UpdateEnabled();
        return;
    }
    // Asked first: the pane's own edits would be replaced.
    if (m_confirmUnsavedEdits && !m_confirmUnsavedEdits()) return;
    // The question's handlers may have shown another article meanwhile.
    const std::string article = m_state.TextPaneArticle;
    // Compares again for the article now in the pane, which also refills bytes with that article's
    // shipped version.
    if (article.empty() || !DifferingShippedBytes(article, bytes)) {
        UpdateEnabled();
        return;
    }
    const DecodedArticle shipped = DecodeArticleFile(bytes);
    if (!shipped.faithful) {
        m_desktop.MsgBox("The library's version of" + crlf + article + crlf +
                             "cannot be shown as text without changing it: " + shipped.why + ".",
                         vbOKOnly);
        return;
    }
    // An edit like any other: the article's file is unchanged until the user
    // saves, and the unsaved-edits question covers it. A save writes it in
    // the encoding the library's version has.
    m_state.TextPaneFrom.encoding = shipped.encoding;
    m_state.TextPaneFrom.addedLine.clear();
    m_panes.ShowTextPane();
    m_c.txtProblemText.SetText(shipped.text);
    // The pane's text takes no part in the comparison, so restoring it does not by itself disable
    // the item.
    UpdateEnabled();
}

}  // namespace vantrel
