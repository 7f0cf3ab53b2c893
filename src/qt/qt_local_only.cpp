#include "qt/qt_local_only.h"

#include <QWebEngineUrlRequestInfo>

#include "qt/qt_article_scheme.h"

namespace vantrel::qt {

namespace {

// The path with "." and ".." segments and doubled separators taken out, as
// the engine writes it; the folders themselves are checked when a file is
// opened.
std::string CleanPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string clean;
    for (const std::string& part : parts) clean += '/' + part;
    return clean.empty() ? "/" : clean;
}

bool Inside(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.empty()) return false;
    const std::string prefix = folder.back() == '/' ? folder : folder + '/';
    return path.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void RefusalLog::Add(const QUrl& url) {
    m_urls.push_back(AsFileUrl(url));
}

bool IsLocalFileUrl(const QUrl& url) {
    return url.isLocalFile() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
}

void ArticleScope::SetLibraryFolder(const std::string& folder) {
    m_libraryFolder = folder.empty() ? std::string() : CleanPath(folder);
}

void ArticleScope::SetArticle(const QUrl& url) {
    m_article = url;
    m_articlePath.clear();
    m_articleFolder.clear();
    if (!IsArticleSchemeUrl(url)) return;
    const std::optional<std::string> path = LocalPathOf(url);
    if (!path) return;
    m_articlePath = CleanPath(*path);
    const std::size_t slash = m_articlePath.rfind('/');
    m_articleFolder = slash == 0 ? "/" : m_articlePath.substr(0, slash);
}

bool ArticleScope::IsArticle(const QUrl& url) const {
    if (m_article.isEmpty()) return false;
    if (IsArticleSchemeUrl(url) && !m_articlePath.empty()) {
        // The engine hands back its own spelling of the address (percent
        // escapes, "." segments); the file and the query decide.
        const std::optional<std::string> path = LocalPathOf(url);
        return path && CleanPath(*path) == m_articlePath &&
               url.query(QUrl::FullyEncoded) == m_article.query(QUrl::FullyEncoded);
    }
    return url.adjusted(QUrl::RemoveFragment) == m_article.adjusted(QUrl::RemoveFragment);
}

bool ArticleScope::MayRead(const QUrl& url) const {
    if (!IsArticleSchemeUrl(url)) return false;
    if (IsArticle(url)) return true;
    const std::optional<std::string> path = LocalPathOf(url);
    if (!path) return false;
    const std::string clean = CleanPath(*path);
    return Inside(clean, m_articleFolder) || Inside(clean, m_libraryFolder);
}

void LocalOnlyInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (m_scope.MayRead(info.requestUrl())) return;
    info.block(true);
    m_log.Add(info.requestUrl());
}

void LocalOnlyPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                             int lineNumber, const QString& sourceID) {
    if (!m_word.isEmpty() && message.startsWith(m_word)) {
        if (m_heard) m_heard(message.mid(m_word.size()));
        return;
    }
    QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
}

bool LocalOnlyPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    bool accept;
    if (isMainFrame) {
        // A page that refreshes itself would reload without end.
        accept = m_scope.IsArticle(url) && type != NavigationTypeRedirect;
    } else {
        accept = m_scope.MayRead(url);
    }
    if (accept) return true;
    m_log.Add(url);
    // Page scripts do not run, so a link navigation is the user's click (or
    // key) on a link.
    if (type == NavigationTypeLinkClicked && m_refusedClick) m_refusedClick(url);
    return false;
}

}  // namespace vantrel::qt
