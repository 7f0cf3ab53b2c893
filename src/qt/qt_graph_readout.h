#pragma once

#include <optional>
#include <string>

#include <QObject>
#include <QPointer>

#include "graphs/graph_readout.h"

class QMainWindow;
class QWidget;

namespace vantrel {
class MainWindow;
}

namespace vantrel::qt {

class QtGraphMenu;
class QtSurface;
class CrossHair;

// The values of the graphs where the pointer is, in a tool tip and in the
// status line, read from the last run's kept data; and, on a focused graph
// surface, a cross-hair that the arrow keys move along the graph with the
// same readout (Home and End to its ends, Up and Down to the graph drawn
// before or after), and the graph's menu on Shift+F10 and the Menu key.
class QtGraphReadout : public QObject {
public:
    QtGraphReadout(MainWindow& core, QMainWindow& window, QtSurface& mainSurface, QtSurface& slide,
                   QtGraphMenu& menu);
    ~QtGraphReadout() override;

    const GraphReadout& Readout() const { return m_readout; }
    // What the readout shows now; empty when it shows nothing.
    const std::string& Shown() const { return m_shown; }
    const std::optional<GraphReading>& CrossHairReading() const { return m_crossHair; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Hit {
        GraphTarget target;
        QtSurface* surface;
    };
    std::optional<Hit> SurfaceOf(const QObject* object) const;
    void Prepare(QWidget* widget, bool tabFocus);
    void Show(const std::string& text, QWidget* widget, const QPoint& globalPos);
    void Hide();
    bool Key(const Hit& hit, int key, Qt::KeyboardModifiers modifiers);
    void PlaceCrossHair(const Hit& hit);
    void OpenMenu(const Hit& hit);

    MainWindow& m_core;
    QMainWindow& m_window;
    QtSurface& m_main;
    QtSurface& m_slide;
    QtGraphMenu& m_menu;
    GraphReadout m_readout;
    std::string m_shown;
    QPointer<QWidget> m_shownOn;
    std::optional<GraphReading> m_crossHair;
    QPointer<CrossHair> m_crossHairWidget;
};

}  // namespace vantrel::qt
