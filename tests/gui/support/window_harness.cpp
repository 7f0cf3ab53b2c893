/*
 * Lets a test drive the real main window from its own thread by running the Qt event loop in short
 * turns. A test starts a window, then waits with WaitUntil, on which WaitForPage rests, while
 * loading goes on inside those turns. Before a grab, PaintedOnScreen forces pending drawing out,
 * and SaveShot keeps the picture. MessageBoxAnswerer works from a timer, so it acts while an event
 * loop runs, a modal box's own included.
 */
#include "gui/support/window_harness.h"

#include <chrono>
#include <filesystem>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWebEngineView>

#include "qt/qt_viewer.h"

namespace vantrel::test {

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // handling an event, and a slow last turn still gets one more test.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending; the pause keeps the wait from
        // spinning.
        QThread::msleep(5);
    }
    return true;
}

std::unique_ptr<qt::QtMainWindow> StartWindow(const std::string& programFolder) {
    auto window = std::make_unique<qt::QtMainWindow>(qt::QtMainWindow::Options{programFolder});
    window->show();
    QCoreApplication::processEvents();
    window->Load();
    return window;
}

bool WaitForPage(qt::QtViewer& viewer, const std::string& suffix, int timeoutMs) {
    const QString wanted = QString::fromStdString(suffix);
    return WaitUntil(
        [&] {
            // Not loading is also true before the first load starts, hence the count of finished
            // loads; the view is checked for null before its address is read.
            return !viewer.Loading() && viewer.LoadsFinished() > 0 && viewer.View() &&
                   viewer.View()->url().toString().endsWith(wanted);
        },
        timeoutMs);
}

QString PageHtml(qt::QtViewer& viewer) {
    return viewer.PageHtml().value_or(QString());
}

QString ProgramScript(qt::QtViewer& viewer, const QString& script) {
    std::optional<QVariant> v = viewer.RunProgramScript(script);
    return v ? v->toString() : QStringLiteral("<no answer>");
}

// The timers of the program's windows that are running, by their owners' class.
PaintCounter::PaintCounter(QWidget& widget) {
    widget.installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint) ++paints;
    // False passes the event on, so the widget still paints itself.
    return false;
}

bool PaintedOnScreen(QWidget& window) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Installed after the pending events are handled, so paints from those do not count towards
    // the result.
    PaintCounter painted(window);
    // Painted at once, children and all, and flushed to the window system;
    // the sync waits until the server has handled every request before.
    window.repaint();
    QGuiApplication::sync();
    return painted.paints > 0;
}

QStringList ActiveTimers() {
    QStringList active;
    QList<QTimer*> timers = qApp->findChildren<QTimer*>();
    // Top-level widgets are not children of the application object, so their timers are gathered
    // separately.
    for (QWidget* top : QApplication::topLevelWidgets()) timers += top->findChildren<QTimer*>();
    for (QTimer* timer : timers)
        if (timer->isActive())
            active << QString::fromLatin1(timer->parent() ? timer->parent()->metaObject()->className()
                                                          : "none") +
                          QStringLiteral(" every ") + QString::number(timer->interval()) +
                          QStringLiteral(" ms");
    // A window owned by another is searched twice; this also merges different timers with the same
    // owner class and interval.
    active.removeDuplicates();
    return active;
}

MessageBoxAnswerer::MessageBoxAnswerer() : m_timer(std::make_unique<QTimer>()) {
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        m_texts.push_back(box->text().toStdString());
        QAbstractButton* answer = box->defaultButton();
        // Without a default button the first one is clicked, so that the box's loop can end.
        if (!answer && !box->buttons().isEmpty()) answer = box->buttons().front();
        if (answer) answer->click();
    });
    m_timer->start(20);
}

MessageBoxAnswerer::~MessageBoxAnswerer() = default;

std::string SaveShot(const QImage& image, const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(VANTREL_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    std::string path = (dir / (name + ".png")).string();
    image.save(QString::fromStdString(path), "PNG");
    return path;
}

}  // namespace vantrel::test
