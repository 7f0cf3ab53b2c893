#pragma once

#include <memory>
#include <string>

#include <QMainWindow>
#include <QPointer>

#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_event_guard.h"

class QGroupBox;

namespace vantrel {
class MainWindow;
}

namespace vantrel::qt {

class QtControlPanel;
class QtGraphMenu;
class QtSlideSlider;
class QtSurface;
class QtTabStrip;
class QtTextPane;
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

    MainWindow& Core() { return *m_core; }
    QtDesktop& Desktop() { return m_desktop; }
    QtViewer& Viewer() { return *m_viewer; }
    QtSurface& MainSurface() { return *m_mainSurface; }
    QtSurface& SnapShot() { return *m_snapShot; }
    QtTextPane& TextPane() { return *m_text; }
    QtTabStrip& TabStrip() { return *m_tabStrip; }
    QtGraphMenu& GraphMenu() { return *m_graphMenu; }
    QtSlideSlider& SlideSlider() { return *m_slideSlider; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildMenus();
    void BindWindow();
    void StoreOuterSize();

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
    bool m_loaded = false;
};

}  // namespace vantrel::qt
