/*
 * Turns a window's first expose, or a timeout, into one queued callback, and builds a blocking
 * wait on top of it. The watcher filters events of both the widget and its native handle, because
 * the handle can appear or change after watching begins. It is a child of the widget and deletes
 * itself once it has gone on, so callers neither hold nor free it.
 */
#include "qt/qt_first_expose.h"

#include <utility>

#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vantrel::qt {

namespace {

bool Exposed(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle && handle->isExposed();
}

// Watches the widget's native window; a window made anew (for another kind
// of surface) is watched in its place. Goes on at the first expose or at its
// deadline, once.
class FirstExpose : public QObject {
public:
    FirstExpose(QWidget& window, std::function<void()> then, int boundMs)
        : QObject(&window), m_window(window), m_then(std::move(then)) {
        m_deadline.setSingleShot(true);
        QObject::connect(&m_deadline, &QTimer::timeout, this, [this] { GoOn(); });
        if (Exposed(window)) {
            // Queues the continuation and this object's deletion; both wait for the event loop, so
            // the constructor still finishes first.
            GoOn();
            return;
        }
        window.installEventFilter(this);
        Watch();
        m_deadline.start(boundMs);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)) {
            Watch();
        } else if (watched == m_handle && event->type() == QEvent::Expose && m_handle->isExposed()) {
            GoOn();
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
    void GoOn() {
        if (m_done) return;
        m_done = true;
        m_deadline.stop();
        if (m_handle) m_handle->removeEventFilter(this);
        m_window.removeEventFilter(this);
        // The widget is the context, not this object, whose deletion below could otherwise cancel
        // the call; a widget destroyed first drops it.
        QTimer::singleShot(0, &m_window, std::move(m_then));
        deleteLater();
    }

    QWidget& m_window;
    std::function<void()> m_then;
    QPointer<QWindow> m_handle;
    QTimer m_deadline;
    bool m_done = false;
};

}  // namespace

void AfterFirstExpose(QWidget& window, std::function<void()> then, int boundMs) {
    new FirstExpose(window, std::move(then), boundMs);
}

bool WaitForFirstExpose(QWidget& window, int boundMs) {
    if (!window.isVisible() || Exposed(window)) return Exposed(window);
    QEventLoop loop;
    // The continuation can outlive this frame if something else ends the loop, such as the
    // application quitting; the pointer is then null and quit is skipped.
    QPointer<QEventLoop> guard(&loop);
    // The continuation always comes from the event loop, so inside this one.
    AfterFirstExpose(
        window,
        [guard] {
            if (guard) guard->quit();
        },
        boundMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return Exposed(window);
}

}  // namespace vantrel::qt
