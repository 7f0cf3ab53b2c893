#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

namespace vantrel::qt {

// Articles are data that users share: the viewer reads local files and
// nothing else. Every refused address is kept, newest last; a file is kept
// as its file address.
class RefusalLog {
public:
    void Add(const QUrl& url);
    const std::vector<QUrl>& Urls() const { return m_urls; }

private:
    std::vector<QUrl> m_urls;
};

bool IsLocalFileUrl(const QUrl& url);

// What the shown page may be and read: the article the program loaded, and
// files inside the library's folder or the article's own folder. Pages are
// addressed in the viewer's own scheme, paths taken as bytes. Whether a file
// really lies inside is decided where it is opened (ReadAllowedFile), so a
// link planted beside an article reaches no further than the article's
// folder.
class ArticleScope {
public:
    // A folder that does not exist allows nothing.
    void SetLibraryFolder(const std::string& folder);
    void SetArticle(const QUrl& url);
    const QUrl& Article() const { return m_article; }
    // The article's path and folder (bytes); empty when there is none.
    const std::string& ArticlePath() const { return m_articlePath; }
    const std::string& ArticleFolder() const { return m_articleFolder; }
    const std::string& LibraryFolder() const { return m_libraryFolder; }

    // The same document as the article: only the fragment may differ.
    bool IsArticle(const QUrl& url) const;
    // An address of the viewer's scheme whose path lies, as written, inside
    // one of the allowed folders (or is the article).
    bool MayRead(const QUrl& url) const;

private:
    QUrl m_article;
    std::string m_articlePath;
    std::string m_articleFolder;
    std::string m_libraryFolder;
};

// Blocks every request of the engine that is not for a file the scope
// allows, before the engine starts it; file addresses are always blocked.
class LocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    LocalOnlyInterceptor(RefusalLog& log, const ArticleScope& scope) : m_log(log), m_scope(scope) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    RefusalLog& m_log;
    const ArticleScope& m_scope;
};

// Keeps the main frame on the article (a link, a refresh, a form, a script
// or a redirect is refused; an anchor in the article stays in the document
// and is never asked about) and keeps frames on files the scope allows.
class LocalOnlyPage : public QWebEnginePage {
public:
    // Told of a refused link click from inside the engine's question: it
    // must only take note, never show anything or wait there.
    using RefusedClick = std::function<void(const QUrl& url)>;

    LocalOnlyPage(QWebEngineProfile* profile, RefusalLog& log, const ArticleScope& scope)
        : QWebEnginePage(profile, nullptr), m_log(log), m_scope(scope) {}

    void SetRefusedClick(RefusedClick handler) { m_refusedClick = std::move(handler); }
    // The program's own scripts speak to it through the console: a message
    // that begins with `word` is handed, without it, to `heard` (from inside
    // the engine's report: it must only take note) and goes no further.
    void SetConsoleWord(const QString& word, std::function<void(const QString&)> heard) {
        m_word = word;
        m_heard = std::move(heard);
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;

private:
    RefusalLog& m_log;
    const ArticleScope& m_scope;
    RefusedClick m_refusedClick;
    QString m_word;
    std::function<void(const QString&)> m_heard;
};

}  // namespace vantrel::qt
