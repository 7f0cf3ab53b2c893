#pragma once

#include <vector>

#include <QObject>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace vantrel {
class Label;
}

namespace vantrel::qt {

class QtSurface;

// Covers the main area's surface while one of the panes over it shows, so
// that no graph of it shows in the strips the panes leave free.
class MainAreaCover : public QObject {
public:
    MainAreaCover(QtSurface& surface, const std::vector<QWidget*>& panes);
    // A pane made later (the viewer's, once its engine is built).
    void Watch(QWidget* pane);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Update();

    QtSurface& m_surface;
    std::vector<QPointer<QWidget>> m_panes;
};

// A sentence that stands over the whole of a pane (its caption and tabs
// too), in place of a picture the current model does not draw: the core's
// label gives the text, the colours, whether it shows and when it comes to
// the front.
class PaneNotice : public QObject {
public:
    PaneNotice(Label& label, QWidget* pane);
    ~PaneNotice() override;
    PaneNotice(const PaneNotice&) = delete;
    PaneNotice& operator=(const PaneNotice&) = delete;

    QLabel* Widget() const { return m_widget.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Sync();

    Label& m_label;
    QPointer<QWidget> m_pane;
    QPointer<QLabel> m_widget;
};

}  // namespace vantrel::qt
