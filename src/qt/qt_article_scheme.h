#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace vantrel::qt {

class ArticleScope;
class RefusalLog;

// The viewer reads local files through a scheme of the program's own: the
// engine has no file access, and every file a page shows is opened, checked
// and read by the program in one step.
inline constexpr char kArticleScheme[] = "vantrel-article";

// Makes the scheme known to the engine; call before the QApplication is
// created.
void RegisterArticleScheme();

// The address of a local file in the viewer's scheme. The path is taken as
// bytes: a name that is not valid UTF-8 is carried unchanged.
QUrl ArticleSchemeUrl(const std::string& path);
bool IsArticleSchemeUrl(const QUrl& url);
// The path (bytes) that an address of the viewer's scheme or a file address
// names; nothing for any other address.
std::optional<std::string> LocalPathOf(const QUrl& url);
// The same address as a file address, for the user's eyes and the refusal
// log.
QUrl AsFileUrl(const QUrl& url);

// The content of a local file as the viewer serves it.
struct ServedFile {
    std::string bytes;
    QByteArray mimeType;
};

// Opens the file that `path` names if the scope allows it, and reads it from
// that same descriptor: the article itself (also where it is a link, to a
// regular file), or a regular file whose real path, read back from the open
// descriptor, lies inside the article's folder or the library's. Nothing
// when it is refused or cannot be read, or is larger than the viewer is
// given of its kind (files::kArticleLimit, files::kShownFileLimit).
std::optional<ServedFile> ReadAllowedFile(const ArticleScope& scope, const std::string& path);

// Answers the engine's requests in the viewer's scheme with the bytes that
// ReadAllowedFile gives; anything else fails as "not found" and is logged.
class ArticleSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    // Told of the bytes served for the article itself, before the engine
    // gets them.
    using ArticleServed = std::function<void(const std::string& path, const std::string& bytes)>;

    ArticleSchemeHandler(const ArticleScope& scope, RefusalLog& log, QObject* parent = nullptr)
        : QWebEngineUrlSchemeHandler(parent), m_scope(scope), m_log(log) {}

    void SetArticleServed(ArticleServed served) { m_served = std::move(served); }
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    const ArticleScope& m_scope;
    RefusalLog& m_log;
    ArticleServed m_served;
};

}  // namespace vantrel::qt
