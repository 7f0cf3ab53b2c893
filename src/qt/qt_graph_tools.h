#pragma once

#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>

#include "graphs/graph_export.h"

class QAction;
class QMainWindow;
class QTimer;

namespace vantrel {
class MainWindow;
}

namespace vantrel::qt {

class EventGuard;
class QtGraphMenu;
class QtGraphReadout;
class QtSurface;

// What the binding adds to the graphs for reading and printing them: the
// readout under the pointer and the keyboard's cross-hair; File, "Export as
// PDF..." and "Print..." of the graphs in view; View, "Show Axes and
// Values" and "Projector Colours", both off at start.
class QtGraphTools : public QObject {
public:
    QtGraphTools(MainWindow& core, QMainWindow& window, QtSurface& mainSurface, QtSurface& slide,
                 QtGraphMenu& menu, const EventGuard& guard);
    ~QtGraphTools() override;

    QtGraphReadout& Readout() { return *m_readout; }
    // The surface whose graphs File's items take: the focused graph surface,
    // else the enlarged tab shown, else the slide shown, else the main area.
    GraphTarget ViewedTarget() const;
    void ExportPdf();
    void Print();
    void SetShowAxes(bool on);
    void SetProjectorColours(bool on);
    bool ShowAxes() const { return m_axes; }
    bool ProjectorColours() const { return m_projector; }

private:
    // Every graph surface there is now, with its target.
    std::vector<std::pair<GraphTarget, QtSurface*>> Surfaces() const;
    void Present();
    void Refresh();

    MainWindow& m_core;
    QMainWindow& m_window;
    QtSurface& m_main;
    QtSurface& m_slide;
    QtGraphMenu& m_menu;
    const EventGuard& m_guard;
    std::unique_ptr<QtGraphReadout> m_readout;
    QPointer<QAction> m_axesAction;
    QPointer<QAction> m_projectorAction;
    QPointer<QTimer> m_refresh;
    bool m_axes = false;
    bool m_projector = false;
    int m_presentedBoxes = 0;
    std::uint64_t m_generation = 0;
};

}  // namespace vantrel::qt
