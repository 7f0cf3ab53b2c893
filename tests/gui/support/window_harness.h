#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include "qt/qt_main_window.h"

class QEvent;
class QTimer;
class QWidget;

namespace vantrel::qt {
class QtViewer;
}

namespace vantrel::test {

// Processes events until the condition holds or the time is up; returns
// whether it holds.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 20000);

// The real window on a program folder: shown, then loaded, as the program
// starts it.
std::unique_ptr<qt::QtMainWindow> StartWindow(const std::string& programFolder);

// Waits until the viewer has finished loading a page whose address ends with
// `suffix`.
bool WaitForPage(qt::QtViewer& viewer, const std::string& suffix, int timeoutMs = 20000);

// The viewer's page as the engine serialises it (empty when it did not answer).
QString PageHtml(qt::QtViewer& viewer);
// A script of the program's own run in the page; its result as text.
QString ProgramScript(qt::QtViewer& viewer, const QString& script);

// The timers of the program's windows that are running, by their owners' class.
QStringList ActiveTimers();

// Counts the paint events a widget receives, from the one given or from the
// one it is installed on as an event filter.
class PaintCounter : public QObject {
public:
    PaintCounter() = default;
    explicit PaintCounter(QWidget& widget);
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Brings the window's pending drawing to the screen: posted events are
// handled, the whole window is painted now and the window system has
// applied what was flushed, so that a grab that follows shows it. Returns
// whether the window's paint happened (false: not shown, nothing painted).
bool PaintedOnScreen(QWidget& window);

// The widget named `name` inside the window, of type T; null if none.
template <typename T>
T* Find(QWidget& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}

// Answers every message box that opens while it lives with its default
// button, and keeps the texts the boxes showed.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer();
    ~MessageBoxAnswerer();
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;
    const std::vector<std::string>& Texts() const { return m_texts; }

private:
    std::vector<std::string> m_texts;
    std::unique_ptr<QTimer> m_timer;
};

// Writes the image as PNG under the build folder and returns the path.
std::string SaveShot(const QImage& image, const std::string& name);

}  // namespace vantrel::test
