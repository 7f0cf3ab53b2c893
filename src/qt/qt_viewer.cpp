#include "qt/qt_viewer.h"

#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include "params/article_encoding.h"
#include "params/parameter_table.h"
#include "params/problem_parser.h"
#include "platform/app_error.h"
#include "platform/desktop.h"
#include "platform/file_system.h"
#include "platform/quiet_desktop.h"
#include "qt/qt_article_scheme.h"
#include "qt/qt_units.h"

#include <sys/stat.h>

namespace vantrel::qt {

namespace {
// Navigate flag: leave no history entry.
constexpr int kNavNoHistory = 2;
// Long enough for a large article on a slow machine. The wait processes
// events but no user input, so the window repaints and no command runs.
constexpr int kPageAnswerMs = 15000;

// The path a "file://" address names, as bytes; nothing for another address.
std::optional<std::string> AddressPath(const std::string& address) {
    const std::string prefix = "file://";
    if (address.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    // The path is taken as it is: it may hold '#', '?', spaces or bytes
    // that are not UTF-8.
    return address.substr(prefix.size());
}

QUrl AddressToUrl(const std::string& address) {
    // Local files are read through the viewer's own scheme, never by the
    // engine itself.
    if (const std::optional<std::string> path = AddressPath(address)) return ArticleSchemeUrl(*path);
    return QUrl(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
}

void LockDown(QWebEngineSettings* s) {
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
}

// The viewer reads a page's parameters for itself, in the middle of a save:
// nothing may run meanwhile and nothing is shown.

QString Shown(const std::string& bytes) {
    return DecodeArticle(bytes).text;
}

std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// Two names of one file (a dialog may spell the article's path its own way).
bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

QtViewer::QtViewer(QWidget* parent, bool later)
    : m_parent(parent),
      m_interceptor(std::make_unique<LocalOnlyInterceptor>(m_refusals, m_scope)),
      m_files(std::make_unique<ArticleSchemeHandler>(m_scope, m_refusals)) {
    SetObserver([this] { Sync(); });
    if (!later) {
        BuildEngine();
        return;
    }
    // Until the engine is built the article's place is an empty page.
    m_placeholder = new QWidget(parent);
    m_placeholder->setObjectName(QStringLiteral("txtProblemPlaceholder"));
    m_placeholder->setAutoFillBackground(true);
    QPalette page = m_placeholder->palette();
    page.setColor(QPalette::Window, Qt::white);
    m_placeholder->setPalette(page);
    Sync();
}

void QtViewer::BuildEngine() {
    if (m_view || m_shutDown) return;
    m_view = new QWebEngineView(m_parent);
    if (!m_viewName.isEmpty()) m_view->setObjectName(m_viewName);
    if (!m_accessibleName.isEmpty()) m_view->setAccessibleName(m_accessibleName);
    if (!m_accessibleDescription.isEmpty()) m_view->setAccessibleDescription(m_accessibleDescription);
    // An off-the-record profile: nothing is cached or kept on disk.
    m_profile = new QWebEngineProfile();
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setSpellCheckEnabled(false);
    m_profile->setUrlRequestInterceptor(m_interceptor.get());
    m_files->SetArticleServed([this](const std::string&, const std::string& bytes) { ArticleServed(bytes); });
    m_profile->installUrlSchemeHandler(kArticleScheme, m_files.get());
    LockDown(m_profile->settings());

    m_page = new LocalOnlyPage(m_profile, m_refusals, m_scope);
    LockDown(m_page->settings());
    m_page->SetRefusedClick([this](const QUrl& url) { NoteRefusedClick(url); });
    m_view->setPage(m_page);

    QObject::connect(m_page, &QWebEnginePage::loadingChanged, m_view,
                     [this](const QWebEngineLoadingInfo& info) { LoadingChanged(info); });

    // The page's observer tells of an edit through the console, under a word
    // no article can know.
    m_consoleWord =
        QStringLiteral("vantrel-%1 ").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    m_page->SetConsoleWord(m_consoleWord, [this](const QString& load) { PageToldEdit(load); });

    if (m_placeholder) {
        delete m_placeholder.data();
        m_placeholder = nullptr;
    }
    m_frontSerial = ~0UL;
    Sync();
    if (m_engineBuilt) m_engineBuilt(m_view);
    // The page asked for while there was no engine.
    LoadDeferred();
}

void QtViewer::HoldLoads() {
    m_loadsHeld = true;
}

void QtViewer::ReleaseLoads() {
    m_loadsHeld = false;
    LoadDeferred();
}

void QtViewer::LoadDeferred() {
    if (!m_page || m_loadsHeld || !m_deferred) return;
    const Deferred asked = *m_deferred;
    m_deferred.reset();
    Navigate(asked.address, asked.flags);
}

void QtViewer::NeedPage() {
    BuildEngine();
    ReleaseLoads();
}

void QtViewer::SetViewAccessible(const QString& name, const QString& description) {
    m_accessibleName = name;
    m_accessibleDescription = description;
    for (QWidget* w : {static_cast<QWidget*>(m_view.data()), m_placeholder.data()}) {
        if (!w) continue;
        w->setAccessibleName(name);
        w->setAccessibleDescription(description);
    }
}

QWidget* QtViewer::Widget() const {
    return m_view ? static_cast<QWidget*>(m_view.data()) : m_placeholder.data();
}

void QtViewer::SetViewName(const QString& name) {
    m_viewName = name;
    if (m_view) m_view->setObjectName(name);
}

QtViewer::~QtViewer() {
    Shutdown();
}

void QtViewer::Shutdown() {
    m_shutDown = true;
    m_deferred.reset();
    if (m_placeholder) delete m_placeholder.data();
    // The page goes before its profile, the view before the page.
    if (m_view) delete m_view.data();
    delete m_page;
    m_page = nullptr;
    delete m_profile;
    m_profile = nullptr;
}

void QtViewer::Sync() {
    QWidget* shown = m_view ? static_cast<QWidget*>(m_view.data()) : m_placeholder.data();
    if (!shown) return;
    QRect r = PixelRect(*this);
    if (shown->geometry() != r) shown->setGeometry(r);
    shown->setEnabled(Enabled());
    if (shown->isHidden() == Visible()) shown->setVisible(Visible());
    if (FrontSerial() != m_frontSerial) {
        m_frontSerial = FrontSerial();
        shown->raise();
    }
}

void QtViewer::SetLibraryFolder(const std::string& folder) {
    m_scope.SetLibraryFolder(folder);
}

std::vector<QtViewer::Parameter> QtViewer::ParsedParameters(const std::string& bytes) {
    QuietDesktop desktop;
    ParameterTable table;
    ParseProblem(bytes, table, desktop);
    std::vector<QtViewer::Parameter> parameters;
    for (int k = 1; k <= table.Count(); ++k)
        parameters.push_back({table.Name(k), table.Value(k), table.Units(k)});
    return parameters;
}

void QtViewer::Navigate(const std::string& address, int flags) {
    if (m_loadsHeld || (!m_page && !m_shutDown && !m_view)) {
        // Loaded once the engine is built and loads are not held; until then
        // the page is loading.
        m_deferred = Deferred{address, flags};
        m_shownArticle = AddressPath(address).value_or(std::string());
        m_loading = true;
        return;
    }
    if (!m_page) return;
    const QUrl url = AddressToUrl(address);
    m_shownArticle = AddressPath(address).value_or(std::string());
    // Saving writes the page back in the article's own encoding and line
    // ends, and checks it against the parameters of the bytes the page is
    // made of, which the viewer's scheme reports when it serves them.
    m_originalEncoding = ArticleEncoding::Utf8;
    m_fileEncoding = FileEncoding::Bytes;
    m_originalCrlf = false;
    m_loadedParameters.clear();
    m_pageBytes.reset();
    m_awaitingPageBytes = true;
    m_scope.SetArticle(url);
    m_pageEdited = false;
    m_clearHistory = (flags & kNavNoHistory) != 0;
    m_loading = true;
    // The engine reports one load at a time: while a load it reported as
    // started has not ended, it reports neither the start nor the end of a
    // page asked for meanwhile (the end comes under the first page's address,
    // or not at all), and the viewer would wait for good. Such a page is
    // loaded once that load has ended.
    m_pendingLoad.reset();
    if (m_page->isLoading()) {
        m_pendingLoad = url;
        return;
    }
    m_page->load(url);
}

void QtViewer::ArticleServed(const std::string& bytes) {
    // Only the first read after Navigate is the page's: the page may ask for
    // its own file again later, perhaps changed by then.
    if (!m_awaitingPageBytes) return;
    m_awaitingPageBytes = false;
    m_pageBytes = bytes;
    // UTF-16 and UTF-32 articles are compared and written back as the text
    // pane takes them: as UTF-8 text, in their own encoding.
    const DecodedArticle decoded = DecodeArticleFile(bytes);
    m_fileEncoding = decoded.encoding;
    m_originalEncoding = IsValidUtf8(decoded.text) ? ArticleEncoding::Utf8 : ArticleEncoding::Windows1252;
    m_originalCrlf = decoded.text.find("\r\n") != std::string::npos;
    m_loadedParameters = ParsedParameters(decoded.text);
}

void QtViewer::LoadPending() {
    if (!m_pendingLoad || !m_page || m_page->isLoading()) return;
    const QUrl url = *m_pendingLoad;
    m_pendingLoad.reset();
    m_page->load(url);
}

void QtViewer::LoadingChanged(const QWebEngineLoadingInfo& info) {
    if (m_pendingLoad && info.status() != QWebEngineLoadingInfo::LoadStartedStatus) {
        // The load under way has ended; the page asked for since goes now,
        // out of the engine's own report.
        if (m_view) QTimer::singleShot(0, m_view, [this] { LoadPending(); });
        return;
    }
    // A refused navigation still reports a start and a failure; the article
    // stays shown, so only the article's own loads count.
    if (!m_scope.IsArticle(info.url())) return;
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        m_loading = true;
        // A reload (the page's menu has one) reads the article anew: the
        // page is made of the bytes served next.
        m_awaitingPageBytes = true;
        return;
    }
    LoadFinished(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
}

void QtViewer::LoadFinished(bool ok) {
    m_loading = false;
    ++m_loadsFinished;
    m_lastLoadOk = ok;
    m_pageEdited = false;
    if (m_clearHistory && m_page) m_page->history()->clear();
    ApplyDesignMode();
    if (m_loadEnded && !m_pendingLoad) {
        const std::function<void()> ended = m_loadEnded;  // it may replace itself
        ended();
    }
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
    if (mode == QLatin1String("on")) WatchForEdits();
}

void QtViewer::WatchForEdits() {
    // The observer lives in the program's script world with the document it
    // watches; a new page starts without it. It speaks once, at the first
    // change, naming the load it was set on.
    const QString said = m_consoleWord + QString::number(m_loadsFinished);
    m_page->runJavaScript(QStringLiteral("(function(said) {"
                                         "  if (window.vantrelEditWatch) return;"
                                         "  window.vantrelEditWatch = new MutationObserver(function() {"
                                         "    window.vantrelEditWatch.disconnect();"
                                         "    console.info(said);"
                                         "  });"
                                         "  window.vantrelEditWatch.observe(document, {subtree: true, "
                                         "childList: true, characterData: true, attributes: true});"
                                         "})('%1');")
                              .arg(said),  // letters, digits, a hyphen and a blank: nothing to quote
                          QWebEngineScript::ApplicationWorld);
}

void QtViewer::PageToldEdit(const QString& load) {
    // Not for a page loaded since, nor one loading now.
    if (!m_view || m_loading || m_pageEdited || load != QString::number(m_loadsFinished)) return;
    m_pageEdited = true;
    // Told from the event loop, never inside the engine's report or a wait
    // for the page.
    QTimer::singleShot(0, m_view, [this] {
        if (m_pageEdited && onPageEdited) onPageEdited();
    });
}

std::optional<std::string> QtViewer::PageText() {
    WaitForLoad();
    if (m_loading) return std::nullopt;
    std::optional<QString> html = PageHtml();
    if (!html || m_loading) return std::nullopt;
    const ArticleEncoding encoding =
        m_fileEncoding == FileEncoding::Bytes ? PageEncoding() : ArticleEncoding::Utf8;
    // As a save would write it and the text pane would read it back.
    const std::string text = EncodeArticle(RestoreArticleMarkers(*html), encoding, m_originalCrlf);
    return DecodeArticleFile(EncodeArticleFile(text, m_fileEncoding)).text;
}

void QtViewer::WaitWithoutInput(QEventLoop& loop) {
    ++m_waits;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    --m_waits;
    if (m_waits == 0 && !m_pendingNotices.empty() && m_view)
        QTimer::singleShot(0, m_view, [this] { ShowNotices(); });
}

void QtViewer::WaitForLoad() {
    // A command that needs the page has it built at once.
    NeedPage();
    if (!m_loading || !m_page) return;
    QEventLoop loop;
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // Connected after the viewer's own handler, so the state is current here.
    QObject::connect(m_page, &QWebEnginePage::loadingChanged, &loop, [&] {
        if (!m_loading) loop.quit();
    });
    deadline.start(kPageAnswerMs);
    while (m_loading && !timedOut) WaitWithoutInput(loop);
}

std::optional<QVariant> QtViewer::RunProgramScript(const QString& script) {
    NeedPage();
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
        WaitWithoutInput(loop);
    }
    if (!answer->done) return std::nullopt;
    return answer->value;
}

std::optional<QString> QtViewer::PageHtml() {
    NeedPage();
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
        WaitWithoutInput(loop);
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
    // A name the dialog cannot hold would come back as another name, in a
    // folder the dialog chose for itself.
    const std::optional<QString> shown = DecodeFileName(proposed);
    if (!shown) throw AppError(err::kBadFileName, UndecodableNameMessage(proposed) + " Nothing was saved.");
    // The viewer's own save asks before it overwrites a file.
    const QString chosen =
        QFileDialog::getSaveFileName(m_view ? m_view->window() : nullptr, QStringLiteral("Save As"), *shown);
    if (chosen.isEmpty()) return std::nullopt;
    return QFile::encodeName(chosen).toStdString();
}

bool QtViewer::ConfirmParameters(const std::string& bytes) {
    const std::vector<Parameter> saved = ParsedParameters(bytes);
    auto find = [](const std::vector<Parameter>& in, const std::string& name) -> const Parameter* {
        for (const Parameter& p : in)
            if (p.name == name) return &p;
        return nullptr;
    };
    std::vector<QString> lines;
    for (const Parameter& old : m_loadedParameters) {
        const Parameter* now = find(saved, old.name);
        if (!now) {
            lines.push_back(Shown(old.name) + QStringLiteral(": lost"));
        } else if (now->value != old.value || now->units != old.units) {
            QString was = Shown(old.value);
            QString is = Shown(now->value);
            if (now->units != old.units) {
                if (!old.units.empty()) was += QLatin1Char(' ') + Shown(old.units);
                if (!now->units.empty()) is += QLatin1Char(' ') + Shown(now->units);
            }
            lines.push_back(Shown(old.name) + QStringLiteral(": ") + was + QStringLiteral(", ") + is);
        }
    }
    for (const Parameter& now : saved)
        if (!find(m_loadedParameters, now.name)) lines.push_back(Shown(now.name) + QStringLiteral(": added"));
    if (lines.empty()) return true;

    QString prompt = QStringLiteral("Saving the page would change its parameters:");
    for (const QString& line : lines) prompt += QStringLiteral("\r\n") + line;
    if (m_askParameters) return m_askParameters(ToUtf8(prompt));
    QMessageBox box(m_view ? m_view->window() : nullptr);
    box.setWindowTitle(QStringLiteral("Vantrel"));
    box.setIcon(QMessageBox::Warning);
    // Names and values come from the article: plain text, never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(prompt);
    QPushButton* save = box.addButton(QStringLiteral("Save anyway"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == save;
}

void QtViewer::CheckPageIsArticle(bool noUserInterface, const std::string& proposedPath) {
    // Half a page would be written as if it were the whole article.
    WaitForLoad();
    if (m_loading) throw AppError(err::kDeviceIo, "The page is still loading; nothing was saved.");
    const std::string crlf = "\r\n";
    // The dialog names the article whose page is written, and no other.
    if (!noUserInterface && proposedPath != m_shownArticle)
        throw AppError(err::kDeviceIo, "The viewer does not show the article" + crlf + proposedPath + crlf +
                                           "but another page, so nothing was saved.");
    // An error page, or a page the viewer did not read itself.
    if (!m_lastLoadOk || !m_pageBytes)
        throw AppError(err::kDeviceIo, "The viewer could not show the article" + crlf + m_shownArticle +
                                           crlf + "so there is no page of it to save.");
}

bool QtViewer::SaveAs(bool noUserInterface, const std::string& proposedPath, const PageWriter& write) {
    // Which page is written is decided here, once, before anything is asked.
    CheckPageIsArticle(noUserInterface, proposedPath);
    const int loads = m_loadsFinished;
    const std::string article = m_shownArticle;
    std::string target = proposedPath;
    if (!noUserInterface) {
        std::optional<std::string> chosen = AskTarget(proposedPath);
        if (!chosen) return false;
        target = *chosen;
    }
    const char* changed = "The viewer's page changed while the file was being chosen; nothing was saved.";
    if (m_loading || m_loadsFinished != loads || m_shownArticle != article)
        throw AppError(err::kDeviceIo, changed);
    std::optional<QString> html = PageHtml();
    if (!html) throw AppError(err::kDeviceIo, "The page could not be read for saving");
    const ArticleEncoding encoding =
        m_fileEncoding == FileEncoding::Bytes ? PageEncoding() : ArticleEncoding::Utf8;
    if (m_loading || m_loadsFinished != loads) throw AppError(err::kDeviceIo, changed);
    // The engine writes the document as it understood it, which is not
    // always what the parser reads from the article's bytes.
    const std::string text = EncodeArticle(RestoreArticleMarkers(*html), encoding, m_originalCrlf);
    if (!ConfirmParameters(text)) return false;
    // The same questions as a save from the text pane, asked by the write
    // itself: the file may have changed while the user chose.
    const bool own = SameFile(target, article);
    const std::string bytes = EncodeArticleFile(text, m_fileEncoding);
    if (write) {
        if (!write(target, own ? &*m_pageBytes : nullptr, bytes)) return false;
    } else {
        files::WriteFileAtomic(target, bytes);
    }
    // What the page now stands for on disk, for the next save's question.
    if (own) m_pageBytes = bytes;
    return true;
}

void QtViewer::NoteRefusedClick(const QUrl& url) {
    const QString text = QStringLiteral("This viewer shows only the article itself; the link to ") +
                         AsFileUrl(url).toDisplayString(QUrl::PreferLocalFile) +
                         QStringLiteral(" was not followed.");
    m_pendingNotices.push_back(ToUtf8(text));
    // Shown once the engine's question has been answered.
    if (m_view) QTimer::singleShot(0, m_view, [this] { ShowNotices(); });
}

void QtViewer::ShowNotices() {
    // Not in the middle of a wait for the page, and one box at a time.
    if (m_waits > 0 || m_showingNotice) return;
    m_showingNotice = true;
    while (!m_pendingNotices.empty()) {
        const std::string text = m_pendingNotices.front();
        m_pendingNotices.erase(m_pendingNotices.begin());
        if (m_showNotice) {
            m_showNotice(text);
            continue;
        }
        QMessageBox box(m_view ? m_view->window() : nullptr);
        box.setWindowTitle(QStringLiteral("Vantrel"));
        box.setTextFormat(Qt::PlainText);
        box.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    }
    m_showingNotice = false;
}

}  // namespace vantrel::qt
