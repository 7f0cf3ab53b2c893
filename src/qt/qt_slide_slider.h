#pragma once

#include <QObject>
#include <QPointer>
#include <QSlider>

#include "platform/slider.h"

class QGroupBox;
class QWidget;

namespace vantrel::qt {

class EventGuard;

// The slider over the time nodes inside the slide's frame, bound to the
// core's sldSnapShot. It lies along the top of the slide, over the band the
// slide's graphs leave empty, and takes the keys (Left, Right, Page Up, Page
// Down, Home, End) whenever the slide is shown.
class QtSlideSlider : public QObject {
public:
    QtSlideSlider(Slider& control, QGroupBox* frame, QWidget* picture, const EventGuard& guard);
    ~QtSlideSlider() override;

    QSlider* Widget() const { return m_slider.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Sync();
    void Place();
    void TakeKeys();

    Slider& m_control;
    QPointer<QGroupBox> m_frame;
    QPointer<QWidget> m_picture;
    QPointer<QSlider> m_slider;
    const EventGuard& m_guard;
};

}  // namespace vantrel::qt
