#include "platform/qt/qt_viewer.h"

#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include "platform/app_error.h"
#include "platform/file_system.h"
#include "platform/qt/qt_units.h"

namespace vantrel::qt {

namespace {
// Navigate flag: leave no history entry.
constexpr int kNavNoHistory = 2;
// Long enough for a large article on a slow machine; the wait processes
// events, so the window stays usable meanwhile.
constexpr int kPageAnswerMs = 15000;

QUrl AddressToUrl(const std::string& address) {
    const std::string prefix = "file://";
    if (address.compare(0, prefix.size(), prefix) == 0) {
        // The path is taken as it is: it may hold '#', '?' or spaces.
        std::string path = address.substr(prefix.size());
        return QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path)));
    }
    return QUrl(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
}

void LockDown(QWebEngineSettings* s) {
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
}
}  // namespace

QtViewer::QtViewer(QWidget* parent)
    : m_view(new QWebEngineView(parent)),
      m_interceptor(std::make_unique<LocalOnlyInterceptor>(m_refusals)) {
    // An off-the-record profile: nothing is cached or kept on disk.
    m_profile = new QWebEngineProfile();
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setSpellCheckEnabled(false);
    m_profile->setUrlRequestInterceptor(m_interceptor.get());
    LockDown(m_profile->settings());

    m_page = new LocalOnlyPage(m_profile, m_refusals);
    LockDown(m_page->settings());
    m_view->setPage(m_page);

    QObject::connect(m_page, &QWebEnginePage::loadStarted, m_view, [this] { m_loading = true; });
    QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view,
                     [this](bool ok) { LoadFinished(ok); });

    SetObserver([this] { Sync(); });
    Sync();
}

QtViewer::~QtViewer() { Shutdown(); }

void QtViewer::Shutdown() {
    // The page goes before its profile, the view before the page.
    if (m_view) delete m_view.data();
    delete m_page;
    m_page = nullptr;
    delete m_profile;
    m_profile = nullptr;
}

void QtViewer::Sync() {
    if (!m_view) return;
    QRect r = PixelRect(*this);
    if (m_view->geometry() != r) m_view->setGeometry(r);
    m_view->setEnabled(Enabled());
    if (m_view->isHidden() == Visible()) m_view->setVisible(Visible());
    if (FrontSerial() != m_frontSerial) {
        m_frontSerial = FrontSerial();
        m_view->raise();
    }
}

void QtViewer::Navigate(const std::string& address, int flags) {
    if (!m_page) return;
    const QUrl url = AddressToUrl(address);
    // Saving writes the page back in the article's own encoding and line ends.
    m_originalEncoding = ArticleEncoding::Utf8;
    m_originalCrlf = false;
    if (url.isLocalFile()) {
        try {
            std::string bytes = files::ReadAllBytes(QFile::encodeName(url.toLocalFile()).toStdString());
            m_originalEncoding = IsValidUtf8(bytes) ? ArticleEncoding::Utf8 : ArticleEncoding::Windows1252;
            m_originalCrlf = bytes.find("\r\n") != std::string::npos;
        } catch (const files::FileError&) {
            // The viewer shows its own error page for a file it cannot read.
        }
    }
    m_clearHistory = (flags & kNavNoHistory) != 0;
    m_loading = true;
    m_page->load(url);
}

void QtViewer::LoadFinished(bool ok) {
    m_loading = false;
    ++m_loadsFinished;
    m_lastLoadOk = ok;
    if (m_clearHistory && m_page) m_page->history()->clear();
    ApplyDesignMode();
}

void QtViewer::SetDesignMode(const std::string& mode) {
    m_designMode = mode;
    // A page still loading takes the mode when it has loaded.
    if (!m_loading) ApplyDesignMode();
}

void QtViewer::ApplyDesignMode() {
    if (!m_page) return;
    QString mode = QString::fromStdString(m_designMode).toLower();
    // The document ignores any other word, as designMode does.
    if (mode != QLatin1String("on") && mode != QLatin1String("off")) return;
    m_page->runJavaScript(QStringLiteral("document.designMode = '%1';").arg(mode),
                          QWebEngineScript::ApplicationWorld);
}

std::optional<QVariant> QtViewer::RunProgramScript(const QString& script) {
    if (!m_page) return std::nullopt;
    struct Answer {
        bool done = false;
        QVariant value;
    };
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    QPointer<QEventLoop> guard(&loop);
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [answer, guard](const QVariant& v) {
        answer->done = true;
        answer->value = v;
        if (guard) guard->quit();
    });
    if (!answer->done) {
        QTimer::singleShot(kPageAnswerMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!answer->done) return std::nullopt;
    return answer->value;
}

std::optional<QString> QtViewer::PageHtml() {
    if (!m_page) return std::nullopt;
    struct Answer {
        bool done = false;
        QString html;
    };
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    QPointer<QEventLoop> guard(&loop);
    m_page->toHtml([answer, guard](const QString& html) {
        answer->done = true;
        answer->html = html;
        if (guard) guard->quit();
    });
    if (!answer->done) {
        QTimer::singleShot(kPageAnswerMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!answer->done) return std::nullopt;
    return answer->html;
}

QString QtViewer::RestoreArticleMarkers(QString html) {
    // The engine reads "<!computer:>" and "<!.>" as comments and writes them
    // back in comment form.
    html.replace(QStringLiteral("<!--computer:-->"), QStringLiteral("<!computer:>"));
    html.replace(QStringLiteral("<!--.-->"), QStringLiteral("<!.>"));
    return html;
}

ArticleEncoding QtViewer::PageEncoding() {
    // The page is written in the encoding the engine read it in, which is
    // what the article's own charset declares; the bytes decide otherwise.
    std::optional<QVariant> set = RunProgramScript(QStringLiteral("document.characterSet"));
    if (set) {
        const QString name = set->toString().toLower();
        if (name == QLatin1String("utf-8")) return ArticleEncoding::Utf8;
        if (name == QLatin1String("windows-1252")) return ArticleEncoding::Windows1252;
    }
    return m_originalEncoding;
}

std::optional<std::string> QtViewer::AskTarget(const std::string& proposed) {
    if (m_chooseTarget) return m_chooseTarget(proposed);
    // The viewer's own save asks before it overwrites a file.
    const QString chosen = QFileDialog::getSaveFileName(
        m_view ? m_view->window() : nullptr, QStringLiteral("Save As"),
        QFile::decodeName(QByteArray::fromStdString(proposed)));
    if (chosen.isEmpty()) return std::nullopt;
    return QFile::encodeName(chosen).toStdString();
}

bool QtViewer::SaveAs(bool noUserInterface, const std::string& proposedPath) {
    std::string target = proposedPath;
    if (!noUserInterface) {
        std::optional<std::string> chosen = AskTarget(proposedPath);
        if (!chosen) return false;
        target = *chosen;
    }
    std::optional<QString> html = PageHtml();
    if (!html) throw AppError(err::kDeviceIo, "The page could not be read for saving");
    const ArticleEncoding encoding = PageEncoding();
    files::WriteFileAtomic(target, EncodeArticle(RestoreArticleMarkers(*html), encoding, m_originalCrlf));
    return true;
}

}  // namespace vantrel::qt
