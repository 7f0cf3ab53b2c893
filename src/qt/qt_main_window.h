#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QMainWindow>
#include <QPointer>
#include <QSize>

#include "library/command_line.h"
#include "qt/qt_desktop.h"
#include "qt/qt_event_guard.h"

class QAction;
class QGroupBox;
class QStatusBar;

namespace vantrel {
class MainWindow;
}

namespace vantrel::qt {

class QtParametersWindow;
class QtRunReportWindow;
class QtProblemsMenu;
class QtModelsMenu;
class MainAreaCover;
class PaneNotice;

class QtControlPanel;
class QtGraphMenu;
class QtGraphTools;
class QtSlideSlider;
class QtSurface;
class QtTabStrip;
class QtTextPane;
class QtValuesForm;
class QtViewer;

// The program's window: it owns the Qt surfaces, the viewer and the desktop
// services, builds the core window on them and a widget for each of its
// controls, and forwards the window's own events.
class QtMainWindow : public QMainWindow {
public:
    struct Options {
        // Empty: the folder that holds the executable.
        std::string programFolder;
    };

    explicit QtMainWindow(Options options = {});
    ~QtMainWindow() override;

    // The window is shown: the startup sequence runs.
    void Load();
    // The article named on the command line, shown by Load in place of the
    // library's first model and problem.
    void SetStartArticle(const GivenArticle& article) { m_startArticle = article; }

    MainWindow& Core() { return *m_core; }
    QtDesktop& Desktop() { return m_desktop; }
    QtViewer& Viewer() { return *m_viewer; }
    QtSurface& MainSurface() { return *m_mainSurface; }
    QtSurface& SnapShot() { return *m_snapShot; }
    QtTextPane& TextPane() { return *m_text; }
    QtTabStrip& TabStrip() { return *m_tabStrip; }
    QtGraphMenu& GraphMenu() { return *m_graphMenu; }
    QtGraphTools& GraphTools() { return *m_graphTools; }
    QtSlideSlider& SlideSlider() { return *m_slideSlider; }

    // "Fit Graphs to Window" in the View menu, ticked at start: the main
    // area's drawing at the design size fills what the control panel leaves
    // free of the window, the slide fills its frame and each enlarged box
    // its page. A view setting of this binding alone; the core draws in the
    // same twips either way.
    void SetFitGraphs(bool fit);
    bool FitGraphs() const { return m_fitGraphs; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BindWindow();
    void StoreOuterSize();
    // Once framed: the core's outer size follows the frame, and the window
    // goes to its design position where it fits the screen.
    void FollowFrame();
    void PlaceOnScreen();
    // The panel's frames side by side, or one above the other in a narrow window.
    void FitPanelToWidth();
    // The status line's height while it is shown, in pixels.
    int StatusLineHeight() const;
    void FitMainSurface();
    void RefitGraphs();
    // The main area at the window's design size, in pixels.
    QSize DesignArea() const;

    QtDesktop m_desktop;
    EventGuard m_guard;
    std::unique_ptr<QtSurface> m_mainSurface;
    std::unique_ptr<QtViewer> m_viewer;
    QPointer<QGroupBox> m_fraSnapShot;
    std::unique_ptr<QtSurface> m_snapShot;
    std::unique_ptr<QtTabStrip> m_tabStrip;
    std::unique_ptr<QtSurface> m_enlarged0;
    std::unique_ptr<MainWindow> m_core;
    std::unique_ptr<QtControlPanel> m_panel;
    std::unique_ptr<QtTextPane> m_text;
    std::unique_ptr<QtGraphMenu> m_graphMenu;
    std::unique_ptr<QtSlideSlider> m_slideSlider;
    std::unique_ptr<QtModelsMenu> m_modelsMenu;
    std::unique_ptr<QtProblemsMenu> m_problemsMenu;
    std::unique_ptr<QtGraphTools> m_graphTools;
    // Beside the article; it goes before the core it shows.
    std::unique_ptr<QtValuesForm> m_valuesForm;
    bool m_loaded = false;
    bool m_placed = false;
    bool m_fitGraphs = false;
    // The event filter reads the surface and the panel while both live.
    bool m_watching = false;
    bool m_refitPosted = false;
    QPointer<QAction> m_fitAction;
    QPointer<QStatusBar> m_statusBar;
    QPointer<QtParametersWindow> m_parametersWindow;
    QPointer<QtRunReportWindow> m_reportWindow;
    QSize m_designSize;  // the window's outer size as designed, in pixels
    std::optional<GivenArticle> m_startArticle;
    // Nothing of the graphs around a pane; a sentence for a pane the model
    // draws nothing on.
    std::unique_ptr<MainAreaCover> m_areaCover;
    std::unique_ptr<PaneNotice> m_noSlide;
    std::unique_ptr<PaneNotice> m_noEnlarged;
};

}  // namespace vantrel::qt
