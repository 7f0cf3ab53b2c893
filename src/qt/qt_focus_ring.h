#pragma once

#include <vector>

#include <QObject>
#include <QPointer>

class QWidget;

namespace vantrel::qt {

class FocusRingWidget;

// A ring round the widget that has the keyboard focus, in every window of
// the program, whatever the style draws of its own: the panel's buttons, the
// tabs and the graph surfaces over the black main area show where the focus
// is in any palette. The ring is a band between two edges, one of them black
// and the other white, so that one of them stands out against whatever lies
// under it. It takes no mouse events and no focus.
class QtFocusRing : public QObject {
public:
    explicit QtFocusRing(QObject* parent);
    ~QtFocusRing() override;

    // The widget the ring is round now; none while no widget of a window has
    // the focus.
    QWidget* Around() const { return m_target.data(); }
    QWidget* Ring() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(QWidget* focus);
    void Place();

    void Unwatch();

    QPointer<QWidget> m_target;
    // The widget and its ancestors inside the window: a move of any of them
    // moves the ring.
    std::vector<QPointer<QWidget>> m_watched;
    QPointer<FocusRingWidget> m_ring;
};

}  // namespace vantrel::qt
