/*
 * Keeps a Qt slider and a core control in step both ways. Changes in the core reach Sync through
 * the observer, while moves by the user go through the event guard to UserChange. An event filter
 * on the frame and the picture places the slider and gives it the keyboard focus.
 */
#include "qt/qt_slide_slider.h"

#include <algorithm>

#include <QEvent>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QSlider>

#include "qt/qt_control_binding.h"
#include "qt/qt_event_guard.h"

namespace vantrel::qt {

namespace {
constexpr int kMargin = 8;
}  // namespace

QtSlideSlider::QtSlideSlider(Slider& control, QGroupBox* frame, QWidget* picture, const EventGuard& guard)
    : m_control(control),
      m_frame(frame),
      m_picture(picture),
      m_slider(new QSlider(Qt::Horizontal, frame)),
      m_guard(guard) {
    m_slider->setObjectName(QStringLiteral("sldSnapShot"));
    m_slider->setFocusPolicy(Qt::StrongFocus);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(4);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(1);
    m_control.SetObserver([this] { Sync(); });
    Sync();
    QObject::connect(m_slider, &QSlider::valueChanged, m_slider, [this](int value) {
        m_guard.Run("in sldSnapShot_Change", [this, value] { m_control.UserChange(value); });
    });
    if (m_frame) m_frame->installEventFilter(this);
    if (m_picture) m_picture->installEventFilter(this);
    Place();
}

QtSlideSlider::~QtSlideSlider() {
    // The observer captures this object, so it has to be gone before the object is.
    m_control.SetObserver(nullptr);
}

void QtSlideSlider::Sync() {
    if (!m_slider) return;
    const bool wasHidden = m_slider->isHidden();
    {
        // Unblocked, values copied from the core would go back to it as user changes. The range is
        // set before the value because QSlider clamps a value to its current range.
        const QSignalBlocker quiet(m_slider);
        if (m_slider->minimum() != m_control.Min() || m_slider->maximum() != m_control.Max())
            m_slider->setRange(m_control.Min(), m_control.Max());
        if (m_slider->value() != m_control.Value()) m_slider->setValue(m_control.Value());
        // Many nodes make ticks a grey band; every tenth is enough then.
        m_slider->setTickInterval(m_control.Max() - m_control.Min() > 100 ? 10 : 1);
    }
    SyncCommon(m_control, m_slider, Placement::ByLayout);
    if (wasHidden && !m_slider->isHidden()) {
        Place();
        TakeKeys();
    }
}

void QtSlideSlider::Place() {
    if (!m_slider || !m_frame) return;
    const QRect picture = m_picture ? m_picture->geometry() : QRect(kMargin, 2 * kMargin, 0, 0);
    // With the picture at x 8 and 600 wide in a frame 620 wide, this gives min(604, 600) = 600, so
    // the slider starts at 16 and is 584 wide. Without a picture the floor of 40 leaves 24.
    const int width = std::max(40, std::min(m_frame->width() - picture.x() - kMargin, picture.width()));
    m_slider->setGeometry(picture.x() + kMargin, picture.y() + 2, width - 2 * kMargin,
                          m_slider->sizeHint().height());
    m_slider->raise();
}

void QtSlideSlider::TakeKeys() {
    // Does nothing while the frame is hidden; the frame's Show event calls this again.
    if (m_slider && m_slider->isVisible()) m_slider->setFocus(Qt::OtherFocusReason);
}

bool QtSlideSlider::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_frame) {
        if (event->type() == QEvent::Resize) Place();
        if (event->type() == QEvent::Show) {
            Place();
            TakeKeys();
        }
    } else if (watched == m_picture && event->type() == QEvent::MouseButtonPress) {
        TakeKeys();
    }
    return false;
}

}  // namespace vantrel::qt
