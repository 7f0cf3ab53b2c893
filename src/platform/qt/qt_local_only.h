#pragma once

#include <vector>

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

namespace vantrel::qt {

// Articles are data that users share: the viewer reads local files and
// nothing else. Every refused address is kept, newest last.
class RefusalLog {
public:
    void Add(const QUrl& url) { m_urls.push_back(url); }
    const std::vector<QUrl>& Urls() const { return m_urls; }

private:
    std::vector<QUrl> m_urls;
};

bool IsLocalFileUrl(const QUrl& url);

// Blocks every request of the engine that is not for a local file.
class LocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    explicit LocalOnlyInterceptor(RefusalLog& log) : m_log(log) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    RefusalLog& m_log;
};

// Refuses navigation to anything but a local file (a link in an article, a
// redirect, a dropped address).
class LocalOnlyPage : public QWebEnginePage {
public:
    LocalOnlyPage(QWebEngineProfile* profile, RefusalLog& log)
        : QWebEnginePage(profile, nullptr), m_log(log) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    RefusalLog& m_log;
};

}  // namespace vantrel::qt
