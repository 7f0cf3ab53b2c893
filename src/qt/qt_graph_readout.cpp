/*
 * Shows the graph value under the pointer, or under a cross-hair moved by keys, in a tool tip and
 * the status line. A filter on the whole application passes events through SurfaceOf, which finds
 * the graph surface they belong to. Pointer moves read a value by position, while keys go through
 * Key, which steps from the reading in m_crossHair and has PlaceCrossHair draw it. Show and Hide
 * keep the tool tip, the status line and m_shown in step.
 */
#include "qt/qt_graph_readout.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QToolTip>

#include "qt/qt_graph_menu.h"
#include "qt/qt_surface.h"
#include "graphs/enlarged_boxes.h"
#include "ui/main_window.h"

namespace vantrel::qt {

// A cross over the surface's widget at the value the keyboard reads; it
// takes no input and lets everything through to the surface.
class CrossHair : public QWidget {
public:
    explicit CrossHair(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("graphCrossHair"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    // Takes a point in the parent's coordinates. The cross covers the parent's whole rectangle, so
    // its own coordinates are the same; the geometry is set anew each time because the parent may
    // have been resized. raise() keeps the cross above the parent's other children.
    void Place(QPointF at) {
        m_at = at;
        if (parentWidget()) setGeometry(parentWidget()->rect());
        show();
        raise();
        update();
    }
    QPointF At() const { return m_at; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Dark under light, so that it shows on a black and on a white back.
        for (const auto& [colour, thickness] :
             {std::pair{QColor(0, 0, 0), 3.0}, std::pair{QColor(255, 255, 255), 1.0}}) {
            // The light stroke of 1 pixel covers the middle of the dark one of 3 pixels, which
            // leaves a dark edge of 1 pixel on either side.
            p.setPen(QPen(colour, thickness));
            p.drawLine(QPointF(m_at.x(), 0), QPointF(m_at.x(), height()));
            p.drawLine(QPointF(0, m_at.y()), QPointF(width(), m_at.y()));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(m_at, 5, 5);
        }
    }

private:
    QPointF m_at;
};

QtGraphReadout::QtGraphReadout(MainWindow& core, QMainWindow& window, QtSurface& mainSurface,
                               QtSurface& slide, QtGraphMenu& menu)
    : m_core(core),
      m_window(window),
      m_main(mainSurface),
      m_slide(slide),
      m_menu(menu),
      m_readout(core.Record(), core.Replay()) {
    // Every graph surface takes the focus from the Tab key too, so that its
    // cross-hair and menu need no mouse; the main area is the stop before
    // the control panel's first button (Shift+Tab from Model:).
    Prepare(m_main.Widget(), true);
    Prepare(m_slide.Widget(), true);
    // The filter sits on the application, so it sees the events of its widgets, boxes made later
    // included. SurfaceOf therefore has to sort out those that concern a graph.
    qApp->installEventFilter(this);
}

QtGraphReadout::~QtGraphReadout() {
    // Taken off first, so that no event reaches the filter while the members are being destroyed.
    qApp->removeEventFilter(this);
}

// Without mouse tracking, moves would arrive only while a button is held. A focus policy already
// set is kept, so calling this again each time a box is shown changes nothing more.
void QtGraphReadout::Prepare(QWidget* widget, bool tabFocus) {
    if (!widget) return;
    widget->setMouseTracking(true);
    if (widget->focusPolicy() == Qt::NoFocus)
        widget->setFocusPolicy(tabFocus ? Qt::StrongFocus : Qt::ClickFocus);
}

std::optional<QtGraphReadout::Hit> QtGraphReadout::SurfaceOf(const QObject* object) const {
    if (!object || !object->isWidgetType()) return std::nullopt;
    if (object == m_main.Widget()) return Hit{{GraphTarget::Kind::Main, 0}, &m_main};
    if (object == m_slide.Widget()) return Hit{{GraphTarget::Kind::Slide, 0}, &m_slide};
    // The boxes are searched anew for each event, so the index fits the boxes there are at that
    // moment.
    EnlargedBoxes& boxes = m_core.Enlarged();
    for (int i = 0; i < boxes.Count(); ++i) {
        auto* box = dynamic_cast<QtSurface*>(&boxes[i]);
        if (box && object == box->Widget()) return Hit{{GraphTarget::Kind::Enlarged, i}, box};
    }
    return std::nullopt;
}

void QtGraphReadout::Show(const std::string& text, QWidget* widget, const QPoint& globalPos) {
    const QString shown = QString::fromStdString(text);
    QToolTip::showText(globalPos, shown, widget);
    // Remembered for the test on MouseMove, where a move passed up to an ancestor of this widget
    // must not hide the readout.
    m_shownOn = widget;
    if (QStatusBar* bar = m_window.statusBar()) bar->showMessage(shown);
    m_shown = text;
}

void QtGraphReadout::Hide() {
    // Without this return, each move off the graphs would clear tool tips and status messages that
    // other code has put up.
    if (m_shown.empty()) return;
    m_shown.clear();
    QToolTip::hideText();
    if (QStatusBar* bar = m_window.statusBar()) bar->clearMessage();
}

// Only keys that were used and the keyboard's context-menu event are consumed; the rest returns
// false, so the surfaces still get their moves and focus changes.
bool QtGraphReadout::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove: {
            const std::optional<Hit> hit = SurfaceOf(watched);
            if (!hit) {
                // Elsewhere in the window: not on a graph. The tool tip's own
                // window, which may open under the pointer, is not elsewhere.
                // A move the surface let pass reaches its ancestors too.
                auto* w = qobject_cast<QWidget*>(watched);
                if (!m_shown.empty() && !m_crossHair && w && w->window() == &m_window &&
                    !(m_shownOn && w->isAncestorOf(m_shownOn)))
                    Hide();
                return false;
            }
            auto* e = static_cast<QMouseEvent*>(event);
            // On the main area, the panes and the panel lie over the graphs.
            if (hit->target.kind == GraphTarget::Kind::Main && hit->surface->Widget() &&
                hit->surface->Widget()->childAt(e->position().toPoint())) {
                // While a cross-hair is up, its readout stays although the pointer is over a pane
                // or the panel.
                if (!m_crossHair) Hide();
                return false;
            }
            // The readout works in the surface's twips, not in widget pixels. A reading found here
            // replaces the text shown but leaves m_crossHair alone, so the next arrow key goes on
            // from the cross.
            const QPointF twips = hit->surface->TwipsAt(e->position());
            const std::optional<GraphReading> r = m_readout.At(hit->target, twips.x(), twips.y());
            if (r)
                Show(r->text, hit->surface->Widget(), e->globalPosition().toPoint());
            else
                Hide();
            return false;
        }
        case QEvent::Leave:
            // The tool tip opening over the surface takes the pointer for a
            // moment: only a pointer gone from the surface leaves it.
            if (const std::optional<Hit> hit = SurfaceOf(watched); hit && !m_crossHair) {
                QWidget* w = hit->surface->Widget();
                if (w && !w->rect().contains(w->mapFromGlobal(QCursor::pos()))) Hide();
            }
            return false;
        case QEvent::Show:
            // The constructor prepares only the main area and the slide; an enlarged box gets its
            // mouse tracking and focus policy when it is shown.
            if (const std::optional<Hit> hit = SurfaceOf(watched);
                hit && hit->target.kind == GraphTarget::Kind::Enlarged)
                Prepare(hit->surface->Widget(), true);
            return false;
        case QEvent::FocusOut:
            // Only the surface that carries the cross counts. The reading is dropped with it, so
            // the next arrow key there starts again at First; the hidden widget is kept for reuse.
            if (m_crossHairWidget && SurfaceOf(watched) && watched == m_crossHairWidget->parentWidget()) {
                m_crossHairWidget->hide();
                m_crossHair.reset();
                Hide();
            }
            return false;
        case QEvent::KeyPress: {
            const std::optional<Hit> hit = SurfaceOf(watched);
            if (!hit) return false;
            auto* e = static_cast<QKeyEvent*>(event);
            return Key(*hit, e->key(), e->modifiers());
        }
        case QEvent::ContextMenu: {
            const std::optional<Hit> hit = SurfaceOf(watched);
            auto* e = static_cast<QContextMenuEvent*>(event);
            // A right click is left to QtGraphMenu's filter. Application filters run before a
            // widget's own, so returning true for the keyboard keeps that filter from opening a
            // second menu.
            if (!hit || e->reason() != QContextMenuEvent::Keyboard) return false;
            OpenMenu(*hit);
            return true;
        }
        default:
            return false;
    }
}

bool QtGraphReadout::Key(const Hit& hit, int key, Qt::KeyboardModifiers modifiers) {
    if ((key == Qt::Key_F10 && (modifiers & Qt::ShiftModifier)) || key == Qt::Key_Menu) {
        OpenMenu(hit);
        return true;
    }
    // A cross-hair on another surface does not count: the first key on this one only sets the
    // cross at its first reading, and movement starts with the next key.
    const bool sameSurface = m_crossHair && m_crossHair->target.kind == hit.target.kind &&
                             m_crossHair->target.index == hit.target.index;
    const std::int32_t stride = (modifiers & Qt::ControlModifier) ? 10 : 1;
    std::optional<GraphReading> next;
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            if (!sameSurface) {
                next = m_readout.First(hit.target);
                break;
            }
            // Arrows move 1 step, or 10 with Ctrl; the page keys move 10 with or without it.
            // Ctrl+Left and Page Up both give -10.
            std::int32_t steps = key == Qt::Key_PageUp || key == Qt::Key_PageDown ? 10 : stride;
            if (key == Qt::Key_Left || key == Qt::Key_PageUp) steps = -steps;
            next = m_readout.Moved(*m_crossHair, steps);
            break;
        }
        case Qt::Key_Home:
        case Qt::Key_End:
            next =
                sameSurface ? m_readout.End(*m_crossHair, key == Qt::Key_End) : m_readout.First(hit.target);
            // On a surface without the cross, End needs two readings: First supplies one to start
            // from, then End goes to the last. Home stops at First.
            if (next && !sameSurface && key == Qt::Key_End) next = m_readout.End(*next, true);
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            next = sameSurface ? m_readout.OtherGraph(*m_crossHair, key == Qt::Key_Up ? -1 : 1)
                               : m_readout.First(hit.target);
            break;
        case Qt::Key_Escape:
            // With no cross to remove, Escape is passed on for others to use.
            if (!m_crossHair) return false;
            m_crossHair.reset();
            if (m_crossHairWidget) m_crossHairWidget->hide();
            Hide();
            return true;
        default:
            return false;
    }
    // Where nothing can be read, the old cross stays and the key is passed on.
    if (!next) return false;
    m_crossHair = next;
    PlaceCrossHair(hit);
    return true;
}

// One cross serves all surfaces and moves between them by a change of parent. setParent hides a
// widget, so Place has to show it again. If the cross was deleted along with its parent, the
// QPointer is null and a new one is made.
void QtGraphReadout::PlaceCrossHair(const Hit& hit) {
    QWidget* widget = hit.surface->Widget();
    if (!widget || !m_crossHair) return;
    if (!m_crossHairWidget)
        m_crossHairWidget = new CrossHair(widget);
    else if (m_crossHairWidget->parentWidget() != widget)
        m_crossHairWidget->setParent(widget);
    const QPointF at = hit.surface->PointAt(m_crossHair->x, m_crossHair->y);
    m_crossHairWidget->Place(at);
    Show(m_crossHair->text, widget, widget->mapToGlobal(at.toPoint()));
}

void QtGraphReadout::OpenMenu(const Hit& hit) {
    QWidget* widget = hit.surface->Widget();
    if (!widget) return;
    QPoint at = widget->rect().center();
    // The menu opens at the cross only if it is visible on this very surface, else at the
    // surface's centre.
    if (m_crossHair && m_crossHairWidget && m_crossHairWidget->isVisible() &&
        m_crossHairWidget->parentWidget() == widget)
        at = m_crossHairWidget->At().toPoint();
    m_menu.ShowMenu(hit.target, widget->mapToGlobal(at));
}

}  // namespace vantrel::qt
