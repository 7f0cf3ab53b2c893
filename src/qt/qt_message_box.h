#pragma once

#include <QMessageBox>
#include <QPointer>

class QScrollArea;

namespace vantrel::qt {

// A message box that always fits the screen: a text taller than the screen
// leaves room shows in a scrolling area, and the buttons stay in view under
// it. The text itself is the box's as given.
class QtMessageBox : public QMessageBox {
public:
    explicit QtMessageBox(QWidget* parent = nullptr) : QMessageBox(parent) {}

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    // The height the box may take: the screen's free height less the
    // window manager's frame.
    QRect FreeArea(QSize* frame) const;
    void FitToScreen();

    QPointer<QScrollArea> m_scroll;
    // The width the box takes for its text, the scroll bar not counted.
    int m_width = 0;
    bool m_fitting = false;
};

}  // namespace vantrel::qt
