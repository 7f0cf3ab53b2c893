/*
 * Requests and navigations pass the same URL test, and whatever fails it is refused and logged.
 */
#include "platform/qt/qt_local_only.h"

#include <QWebEngineUrlRequestInfo>

namespace vantrel::qt {

bool IsLocalFileUrl(const QUrl& url) {
    return url.isLocalFile() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
}

void LocalOnlyInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    // Returning without block() lets the request go on.
    if (IsLocalFileUrl(info.requestUrl())) return;
    info.block(true);
    m_log.Add(info.requestUrl());
}

bool LocalOnlyPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
    if (IsLocalFileUrl(url)) return true;
    m_log.Add(url);
    // False cancels the navigation, so the current page stays.
    return false;
}

}  // namespace vantrel::qt
