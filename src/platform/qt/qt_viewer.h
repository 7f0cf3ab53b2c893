#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWebEngineView>

#include "platform/qt/qt_local_only.h"
#include "platform/qt/qt_text_codec.h"
#include "platform/viewer.h"

class QWebEngineProfile;

namespace vantrel::qt {

// The article viewer on Qt WebEngine. Pages come from local files only and
// their scripts do not run; the program's own scripts (design mode, reading
// the page) run in the application's script world, which page scripts can
// neither reach nor switch off.
class QtViewer : public Viewer {
public:
    // Answers the save question: the chosen target, or nothing on cancel.
    using SaveTargetChooser = std::function<std::optional<std::string>(const std::string& proposed)>;

    explicit QtViewer(QWidget* parent);
    ~QtViewer() override;

    void Navigate(const std::string& address, int flags) override;
    void SetDesignMode(const std::string& mode) override;
    bool SaveAs(bool noUserInterface, const std::string& proposedPath) override;

    // Closes the page and its profile so that no renderer is left; the viewer
    // shows nothing afterwards.
    void Shutdown();

    void SetSaveTargetChooser(SaveTargetChooser chooser) { m_chooseTarget = std::move(chooser); }

    QWebEngineView* View() const { return m_view.data(); }
    QWebEnginePage* Page() const { return m_page; }
    const RefusalLog& Refusals() const { return m_refusals; }
    int LoadsFinished() const { return m_loadsFinished; }
    bool Loading() const { return m_loading; }
    bool LastLoadOk() const { return m_lastLoadOk; }

    // Runs a script of the program in the application world and waits for
    // its result; nothing when the page did not answer in time.
    std::optional<QVariant> RunProgramScript(const QString& script);
    // The document as the engine serialises it.
    std::optional<QString> PageHtml();

    // The page as written by SaveAs: parameter block markers in their article
    // form ("<!computer:>", "<!.>"), encoded as the page was read.
    static QString RestoreArticleMarkers(QString html);

private:
    void Sync();
    void LoadFinished(bool ok);
    void ApplyDesignMode();
    std::optional<std::string> AskTarget(const std::string& proposed);
    ArticleEncoding PageEncoding();

    QPointer<QWebEngineView> m_view;
    RefusalLog m_refusals;
    std::unique_ptr<LocalOnlyInterceptor> m_interceptor;
    QWebEngineProfile* m_profile = nullptr;
    LocalOnlyPage* m_page = nullptr;
    SaveTargetChooser m_chooseTarget;

    std::string m_designMode = "Off";  // wanted; applied to every loaded page
    bool m_loading = false;
    bool m_clearHistory = true;
    bool m_lastLoadOk = false;
    int m_loadsFinished = 0;
    bool m_originalCrlf = false;
    ArticleEncoding m_originalEncoding = ArticleEncoding::Utf8;
    unsigned long m_frontSerial = 0;
};

}  // namespace vantrel::qt
