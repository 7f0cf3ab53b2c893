#include "qt/qt_local_only.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEngineUrlRequestInfo>

namespace vantrel::qt {

namespace {

// The path with every symbolic link resolved; empty when it does not exist,
// so that nothing is read through a link whose target cannot be checked.
QString CanonicalPath(const QString& path) {
    if (path.isEmpty()) return {};
    return QFileInfo(path).canonicalFilePath();
}

bool Inside(const QString& path, const QString& folder) {
    if (folder.isEmpty() || path.isEmpty()) return false;
    if (path == folder) return true;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

}  // namespace

bool IsLocalFileUrl(const QUrl& url) {
    return url.isLocalFile() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
}

void ArticleScope::SetLibraryFolder(const QString& folder) { m_libraryFolder = folder; }

void ArticleScope::SetArticle(const QUrl& url) {
    m_article = url;
    m_articleFolder.clear();
    if (url.isLocalFile()) m_articleFolder = QFileInfo(url.toLocalFile()).absolutePath();
}

bool ArticleScope::IsArticle(const QUrl& url) const {
    if (m_article.isEmpty()) return false;
    if (url.isLocalFile() && m_article.isLocalFile()) {
        // The engine hands back its own spelling of the address (percent
        // escapes, "." segments); the file and the query decide.
        return QDir::cleanPath(url.toLocalFile()) == QDir::cleanPath(m_article.toLocalFile()) &&
               url.query(QUrl::FullyDecoded) == m_article.query(QUrl::FullyDecoded);
    }
    return url.adjusted(QUrl::RemoveFragment) == m_article.adjusted(QUrl::RemoveFragment);
}

bool ArticleScope::MayRead(const QUrl& url) const {
    if (!IsLocalFileUrl(url)) return false;
    // The article itself, even where it is a link to a file elsewhere.
    if (IsArticle(url)) return true;
    if (!url.isLocalFile()) return false;
    // Resolved at each request: a folder may appear, move or become a link
    // while the article is shown.
    const QString path = CanonicalPath(url.toLocalFile());
    return Inside(path, CanonicalPath(m_articleFolder)) || Inside(path, CanonicalPath(m_libraryFolder));
}

void LocalOnlyInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (m_scope.MayRead(info.requestUrl())) return;
    info.block(true);
    m_log.Add(info.requestUrl());
}

bool LocalOnlyPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    bool accept;
    if (isMainFrame) {
        // A page that refreshes itself would reload without end.
        accept = IsLocalFileUrl(url) && m_scope.IsArticle(url) && type != NavigationTypeRedirect;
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
