#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWebEngineView>

#include "params/article_encoding.h"
#include "platform/viewer.h"
#include "qt/qt_article_scheme.h"
#include "qt/qt_local_only.h"
#include "qt/qt_text_codec.h"

class QEventLoop;
class QTimer;
class QWebEngineLoadingInfo;
class QWebEngineProfile;

namespace vantrel::qt {

// The article viewer on Qt WebEngine. It shows the article the program
// loaded and nothing else: it follows no link away from it and reads only
// files of the library's folder and the article's own folder, which it opens
// and reads itself (the engine has no file access). Page scripts do
// not run; the program's own scripts (design mode, reading the page) run in
// the application's script world, which page scripts can neither reach nor
// switch off.
class QtViewer : public Viewer {
public:
    // Answers the save question: the chosen target, or nothing on cancel.
    using SaveTargetChooser = std::function<std::optional<std::string>(const std::string& proposed)>;
    // Shows a short notice to the user (a refused link); tests capture it.
    using NoticeShower = std::function<void(const std::string& text)>;
    // Asked before a save that would change the article's parameters, with
    // the whole prompt; true saves anyway, false cancels.
    using ParameterQuestion = std::function<bool(const std::string& prompt)>;

    // `later`: the engine (profile, page, view) is built only when
    // BuildEngine is called or a command needs the page; a page asked for
    // before is loaded then, and counts as loading until it has.
    explicit QtViewer(QWidget* parent, bool later = false);
    ~QtViewer() override;

    void Navigate(const std::string& address, int flags) override;
    std::string ShownArticle() const override { return m_shownArticle; }
    void SetDesignMode(const std::string& mode) override;
    using Viewer::SaveAs;
    bool SaveAs(bool noUserInterface, const std::string& proposedPath, const PageWriter& write) override;
    bool PageEdited() const override { return m_pageEdited; }
    std::optional<std::string> PageText() override;

    // Closes the page and its profile so that no renderer is left; the viewer
    // shows nothing afterwards.
    void Shutdown();
    void BuildEngine();
    // While loads are held, a page asked for waits (only the last one asked
    // for is kept) and counts as loading; it goes when they are released or
    // when a command needs the page.
    void HoldLoads();
    void ReleaseLoads();
    bool EngineBuilt() const { return m_view != nullptr; }
    // The widget in the article's place: the view, or the empty page that
    // stands in for it until the engine is built.
    QWidget* Widget() const;
    // Told with the view once the engine is built.
    void SetEngineBuilt(std::function<void(QWebEngineView*)> built) { m_engineBuilt = std::move(built); }
    // The view's object name, also for a view built later.
    void SetViewName(const QString& name);
    // The view's accessible name and description, also for a view built
    // later (and for the empty page that stands in for it until then).
    void SetViewAccessible(const QString& name, const QString& description);

    void SetSaveTargetChooser(SaveTargetChooser chooser) { m_chooseTarget = std::move(chooser); }
    void SetNoticeShower(NoticeShower shower) { m_showNotice = std::move(shower); }
    void SetParameterQuestion(ParameterQuestion question) { m_askParameters = std::move(question); }
    // The library's folder ("Models" in the program's folder): pages may
    // read its files besides those of the article's own folder.
    void SetLibraryFolder(const std::string& folder);

    QWebEngineView* View() const { return m_view.data(); }
    QWebEnginePage* Page() const { return m_page; }
    const RefusalLog& Refusals() const { return m_refusals; }
    // Told after each load of the article has ended, when no other is waiting.
    void SetLoadEnded(std::function<void()> ended) { m_loadEnded = std::move(ended); }
    int LoadsFinished() const { return m_loadsFinished; }
    bool Loading() const { return m_loading; }
    bool LastLoadOk() const { return m_lastLoadOk; }

    // Runs a script of the program in the application world and waits for
    // its result; nothing when the page did not answer in time. The waits
    // here deliver no user input, so no command runs in the middle.
    std::optional<QVariant> RunProgramScript(const QString& script);
    // The document as the engine serialises it.
    std::optional<QString> PageHtml();

    // The page as written by SaveAs: parameter block markers in their article
    // form ("<!computer:>", "<!.>"), encoded as the page was read.
    static QString RestoreArticleMarkers(QString html);

private:
    struct Parameter {
        std::string name, value, units;
    };

    // The parameter table the program's parser reads from the bytes.
    static std::vector<Parameter> ParsedParameters(const std::string& bytes);

    void Sync();
    void LoadingChanged(const QWebEngineLoadingInfo& info);
    void LoadPending();
    void LoadFinished(bool ok);
    void ArticleServed(const std::string& bytes);
    // Refuses a save of a page that is not wholly the article's.
    void CheckPageIsArticle(bool noUserInterface, const std::string& proposedPath);
    void ApplyDesignMode();
    std::optional<std::string> AskTarget(const std::string& proposed);
    ArticleEncoding PageEncoding();
    void WaitWithoutInput(QEventLoop& loop);
    void WaitForLoad();
    // The engine built and the page asked for on its way.
    void NeedPage();
    // The page asked for before, unless loads are held or there is no page.
    void LoadDeferred();
    bool ConfirmParameters(const std::string& bytes);
    void NoteRefusedClick(const QUrl& url);
    void ShowNotices();

    QWidget* m_parent = nullptr;
    QPointer<QWebEngineView> m_view;
    QPointer<QWidget> m_placeholder;
    QString m_viewName;
    std::function<void(QWebEngineView*)> m_engineBuilt;
    std::function<void()> m_loadEnded;
    QString m_accessibleName, m_accessibleDescription;
    bool m_shutDown = false;
    struct Deferred {
        std::string address;
        int flags = 0;
    };
    std::optional<Deferred> m_deferred;
    bool m_loadsHeld = false;
    RefusalLog m_refusals;
    ArticleScope m_scope;
    std::unique_ptr<LocalOnlyInterceptor> m_interceptor;
    std::unique_ptr<ArticleSchemeHandler> m_files;
    QWebEngineProfile* m_profile = nullptr;
    LocalOnlyPage* m_page = nullptr;
    SaveTargetChooser m_chooseTarget;
    NoticeShower m_showNotice;
    ParameterQuestion m_askParameters;

    std::string m_shownArticle;  // the path Navigate named
    // The bytes the page was made of; nothing until they were served.
    std::optional<std::string> m_pageBytes;
    bool m_awaitingPageBytes = false;
    std::string m_designMode = "Off";  // wanted; applied to every loaded page
    bool m_loading = false;
    // The page asked for while the engine was loading another.
    std::optional<QUrl> m_pendingLoad;
    bool m_clearHistory = true;
    bool m_lastLoadOk = false;
    int m_loadsFinished = 0;
    bool m_originalCrlf = false;
    ArticleEncoding m_originalEncoding = ArticleEncoding::Utf8;
    FileEncoding m_fileEncoding = FileEncoding::Bytes;
    unsigned long m_frontSerial = 0;
    // The parameters of the article as it was read when it was loaded.
    std::vector<Parameter> m_loadedParameters;
    std::vector<std::string> m_pendingNotices;
    int m_waits = 0;  // waits for the page under way
    bool m_showingNotice = false;
    // Edits in design mode: the page's own observer tells of the first one.
    bool m_pageEdited = false;
    QString m_consoleWord;
    void WatchForEdits();
    void PageToldEdit(const QString& load);
};

}  // namespace vantrel::qt
