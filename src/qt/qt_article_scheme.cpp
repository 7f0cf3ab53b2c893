#include "qt/qt_article_scheme.h"

#include <QBuffer>
#include <QFile>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "qt/qt_local_only.h"

namespace vantrel::qt {

namespace {

// The characters kept as they are in the scheme's paths; every other byte is
// percent-encoded, so any name survives the way through the engine.
const QByteArray kPathKeep = QByteArrayLiteral("/-._~!$&'()*+,;=:@");

bool Inside(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.empty()) return false;
    if (path == folder) return true;
    const std::string prefix = folder.back() == '/' ? folder : folder + '/';
    return path.compare(0, prefix.size(), prefix) == 0;
}

// The folder's path with every link resolved, now; empty when it does not
// exist.
std::string RealFolder(const std::string& folder) {
    if (folder.empty()) return {};
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real) return {};
    std::string result(real);
    std::free(real);
    return result;
}

// The path of the file that the descriptor has open, as the kernel knows it.
std::string PathOfDescriptor(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string buffer(PATH_MAX, '\0');
    const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// The file's bytes up to the limit of its kind; nothing for a larger one,
// which is never read whole.
std::optional<std::string> ReadDescriptor(int fd, bool article) {
    try {
        return files::ReadAllBytesOf(fd, article ? files::kArticleLimit : files::kShownFileLimit);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

QByteArray MimeTypeOf(const std::string& path, bool article) {
    static const QMimeDatabase database;
    const QMimeType type =
        database.mimeTypeForFile(QFile::decodeName(QByteArray::fromStdString(path)), QMimeDatabase::MatchExtension);
    if (type.isValid() && !type.isDefault()) return type.name().toLatin1();
    // An article is a page whatever its name.
    return article ? QByteArrayLiteral("text/html") : QByteArrayLiteral("application/octet-stream");
}

}  // namespace

void RegisterArticleScheme() {
    if (QWebEngineUrlScheme::schemeByName(kArticleScheme).name() == kArticleScheme) return;
    QWebEngineUrlScheme scheme(kArticleScheme);
    // Paths like a file address, so relative links resolve as they do
    // among files; local, so its pages reach nothing else.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl ArticleSchemeUrl(const std::string& path) {
    const QByteArray encoded = QByteArray::fromStdString(path).toPercentEncoding(kPathKeep);
    return QUrl::fromEncoded(QByteArray(kArticleScheme) + ':' + encoded, QUrl::StrictMode);
}

bool IsArticleSchemeUrl(const QUrl& url) {
    return url.scheme().compare(QLatin1String(kArticleScheme), Qt::CaseInsensitive) == 0;
}

std::optional<std::string> LocalPathOf(const QUrl& url) {
    if (IsArticleSchemeUrl(url)) {
        const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (path.isEmpty() || path.front() != '/' || path.contains('\0')) return std::nullopt;
        return path.toStdString();
    }
    if (url.isLocalFile()) return QFile::encodeName(url.toLocalFile()).toStdString();
    return std::nullopt;
}

QUrl AsFileUrl(const QUrl& url) {
    if (!IsArticleSchemeUrl(url)) return url;
    const std::optional<std::string> path = LocalPathOf(url);
    if (!path) return url;
    QUrl file = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(*path)));
    file.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    return file;
}

std::optional<ServedFile> ReadAllowedFile(const ArticleScope& scope, const std::string& path) {
    // Never blocks on a pipe or a device: only a regular file is read.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Get() < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const bool article = path == scope.ArticlePath();
    if (!article) {
        // What the descriptor really opened, whatever links led there or
        // were swapped in on the way: the file read below is this one.
        const std::string real = PathOfDescriptor(fd.Get());
        if (!Inside(real, RealFolder(scope.ArticleFolder())) && !Inside(real, RealFolder(scope.LibraryFolder())))
            return std::nullopt;
    }
    std::optional<std::string> bytes = ReadDescriptor(fd.Get(), article);
    if (!bytes) return std::nullopt;
    return ServedFile{std::move(*bytes), MimeTypeOf(path, article)};
}

void ArticleSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    const std::optional<std::string> path = LocalPathOf(url);
    std::optional<ServedFile> file;
    if (path && job->requestMethod() == "GET" && m_scope.MayRead(url)) file = ReadAllowedFile(m_scope, *path);
    if (!file) {
        m_log.Add(AsFileUrl(url));
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    if (m_served && *path == m_scope.ArticlePath()) m_served(*path, file->bytes);
    auto* buffer = new QBuffer(job);
    buffer->setData(QByteArray::fromStdString(file->bytes));
    buffer->open(QIODevice::ReadOnly);
    job->reply(file->mimeType, buffer);
}

}  // namespace vantrel::qt
