#include "qt/qt_focus_ring.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace vantrel::qt {

namespace {
// The ring's lines, in device-independent pixels, from the outside in: an
// edge, the band and an edge again. It lies this far outside the widget
// where its parent leaves room, else just inside its edge.
constexpr int kEdge = 1;
constexpr int kBand = 2;
constexpr int kWidth = 2 * kEdge + kBand;

// The face the ring lies on: the parent's, where the widget has one.
QColor FaceAround(const QWidget* w) {
    const QWidget* face = w->parentWidget() ? w->parentWidget() : w;
    return face->palette().color(QPalette::Active, face->backgroundRole());
}
}  // namespace

class FocusRingWidget : public QWidget {
public:
    explicit FocusRingWidget(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    // Black and white: every colour stands out from one of them, so that
    // each side of the ring shows whatever it lies over (a neighbour, the
    // widget's own edge, the black main area). The edges take the one that
    // stands out from the face around the widget.
    void SetColours(const QColor& around) {
        const bool dark = around.lightnessF() < 0.5;
        m_edge = dark ? QColor(Qt::white) : QColor(Qt::black);
        m_band = dark ? QColor(Qt::black) : QColor(Qt::white);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect();
        // A frame drawn as four filled bands, so that no pen width or
        // antialiasing makes it fainter.
        auto frame = [&p](const QRect& box, int width, const QColor& colour) {
            p.fillRect(QRect(box.left(), box.top(), box.width(), width), colour);
            p.fillRect(QRect(box.left(), box.bottom() - width + 1, box.width(), width), colour);
            p.fillRect(QRect(box.left(), box.top(), width, box.height()), colour);
            p.fillRect(QRect(box.right() - width + 1, box.top(), width, box.height()), colour);
        };
        frame(r, kEdge, m_edge);
        frame(r.adjusted(kEdge, kEdge, -kEdge, -kEdge), kBand, m_band);
        frame(r.adjusted(kEdge + kBand, kEdge + kBand, -kEdge - kBand, -kEdge - kBand), kEdge, m_edge);
    }

private:
    QColor m_edge = Qt::black;
    QColor m_band = Qt::white;
};

QtFocusRing::QtFocusRing(QObject* parent) : QObject(parent) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Follow(now); });
    Follow(QApplication::focusWidget());
}

QtFocusRing::~QtFocusRing() {
    Unwatch();
    delete m_ring.data();
}

void QtFocusRing::Unwatch() {
    for (const QPointer<QWidget>& w : m_watched)
        if (w) w->removeEventFilter(this);
    m_watched.clear();
}

QWidget* QtFocusRing::Ring() const {
    return m_ring.data();
}

void QtFocusRing::Follow(QWidget* focus) {
    Unwatch();
    m_target = nullptr;
    // A window that has the focus itself, or one with nothing inside to
    // frame, shows no ring.
    if (!focus || focus->isWindow() || !focus->window()) {
        if (m_ring) m_ring->hide();
        return;
    }
    m_target = focus;
    // The ring is a child of the window, above everything in it, so that no
    // layout places it and no sibling covers it.
    QWidget* window = focus->window();
    if (!m_ring) {
        m_ring = new FocusRingWidget(window);
    } else if (m_ring->parentWidget() != window) {
        m_ring->setParent(window);
    }
    m_ring->SetColours(FaceAround(focus));
    // Moves, resizes and hiding of the widget and its ancestors move the ring.
    for (QWidget* w = focus; w && w != window; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.emplace_back(w);
    }
    Place();
}

void QtFocusRing::Place() {
    if (!m_ring) return;
    QWidget* target = m_target.data();
    if (!target || !target->isVisible()) {
        m_ring->hide();
        return;
    }
    QWidget* window = target->window();
    QRect box(target->mapTo(window, QPoint(0, 0)), target->size());
    box.adjust(-kWidth, -kWidth, kWidth, kWidth);
    // Where the widget fills its parent (the main area's surface fills the
    // window), the ring lies inside the parent's edge.
    if (QWidget* parent = target->parentWidget()) {
        const QRect room(parent->mapTo(window, QPoint(0, 0)), parent->size());
        box = box.intersected(room);
    }
    if (box.width() < 2 * kWidth + 1 || box.height() < 2 * kWidth + 1) {
        m_ring->hide();
        return;
    }
    // The ring frames the widget; its inside lets the widget show through.
    const QRect inside(kWidth, kWidth, box.width() - 2 * kWidth, box.height() - 2 * kWidth);
    m_ring->setGeometry(box);
    m_ring->setMask(QRegion(QRect(QPoint(0, 0), box.size())).subtracted(QRegion(inside)));
    m_ring->raise();
    m_ring->show();
}

bool QtFocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (m_target && watched->isWidgetType()) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::ParentChange:
            case QEvent::PaletteChange:
                if (event->type() == QEvent::PaletteChange && m_ring) m_ring->SetColours(FaceAround(m_target));
                Place();
                break;
            default:
                break;
        }
    }
    return false;
}

}  // namespace vantrel::qt
