#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace vantrel::qt {

class QtMainWindow;

// What a screen reader is told about the window: a name and a description
// for every control, the Model: and Problem: captions as the labels of their
// buttons, the graph surfaces named by their model and graph titles and
// described by what the last run drew, and each run's outcome (the status
// line's text) announced when it is shown. A child of the window.
class QtAccessibility : public QObject {
    Q_OBJECT

public:
    explicit QtAccessibility(QtMainWindow& window);

    // The last outcome announced (also sent as an accessibility event, which
    // reaches a screen reader through the desktop's accessibility bus).
    const QString& LastAnnouncement() const { return m_announced; }

    // Names the surfaces again after a run or a change of model.
    void Refresh();

private:
    void Announce();

    QtMainWindow& m_window;
    bool m_waiting = false;
    QString m_announced;
};

}  // namespace vantrel::qt
