/*
 * Waits for a window's first appearance on the screen and then runs a callback once. A helper
 * object filters the events of both the widget and its native window, since the latter may not
 * exist yet or may be replaced.
 */
#include "qt/qt_first_expose.h"

#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vantrel::qt {

namespace {

// Watches the widget's native window; a window made anew (for another kind
// of surface) is watched in its place.
class FirstExpose : public QObject {
public:
    FirstExpose(QWidget& window, std::function<void()> then)
        : QObject(&window), m_window(window), m_then(std::move(then)) {
        window.installEventFilter(this);
        Watch();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)) {
            Watch();
        } else if (watched == m_handle && event->type() == QEvent::Expose && m_handle->isExposed()) {
            m_handle->removeEventFilter(this);
            m_window.removeEventFilter(this);
            // With the window as context, the callback is dropped if the window is destroyed
            // first.
            QTimer::singleShot(0, &m_window, std::move(m_then));
            // Deletion is deferred because this object's own filter is still running.
            deleteLater();
        }
        return false;
    }

private:
    void Watch() {
        QWindow* handle = m_window.windowHandle();
        if (!handle || handle == m_handle) return;
        if (m_handle) m_handle->removeEventFilter(this);
        m_handle = handle;
        m_handle->installEventFilter(this);
    }

    QWidget& m_window;
    std::function<void()> m_then;
    QPointer<QWindow> m_handle;
};

}  // namespace

// The helper is a child of the window, which deletes it if no expose ever comes.
void AfterFirstExpose(QWidget& window, std::function<void()> then) { new FirstExpose(window, std::move(then)); }

}  // namespace vantrel::qt
