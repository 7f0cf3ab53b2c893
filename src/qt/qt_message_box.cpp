#include "qt/qt_message_box.h"

#include <algorithm>

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace vantrel::qt {

QRect QtMessageBox::FreeArea(QSize* frame) const {
    QScreen* s = screen();
    if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        if (owner->screen()) s = owner->screen();
        // The box gets a frame like its window's; before it is shown its own
        // frame is not known yet.
        *frame = owner->frameGeometry().size() - owner->size();
    }
    if (frame->height() <= 0) *frame = QSize(8, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8);
    return s ? s->availableGeometry() : QRect();
}

void QtMessageBox::FitToScreen() {
    QSize frame;
    const QRect free = FreeArea(&frame);
    if (free.isEmpty()) return;
    const int maxHeight = free.height() - frame.height();
    if (!m_scroll && height() <= maxHeight) return;

    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!m_scroll) {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const int at = grid && label ? grid->indexOf(label) : -1;
        if (at < 0) return;
        int row = 0, column = 0, rows = 1, columns = 1;
        grid->getItemPosition(at, &row, &column, &rows, &columns);
        // As wide as its longest line where the screen allows, so that the
        // lines the text breaks itself are not broken again.
        const int around = width() - label->width();
        const int longest = label->fontMetrics()
                                .boundingRect(QRect(0, 0, 100000, 100000), Qt::TextExpandTabs, label->text())
                                .width();
        m_width = std::max(width(), longest + around);
        grid->removeWidget(label);
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("messageScroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_scroll->setWidget(label);
        grid->addWidget(m_scroll, row, column, rows, columns);
        // The keyboard scrolls the text; the default button keeps Enter.
        m_scroll->setFocusPolicy(Qt::StrongFocus);
    }
    // Later sizings by the box itself know nothing of the scrolling area.
    const int width =
        std::min(m_width + m_scroll->verticalScrollBar()->sizeHint().width(), free.width() - frame.width());
    // The box's own sizing unwraps a text that fits its narrow layout.
    if (auto* label = qobject_cast<QLabel*>(m_scroll->widget())) label->setWordWrap(true);
    m_fitting = true;
    setFixedSize(width, maxHeight);
    m_fitting = false;
    // Placed again over its window, inside the screen.
    adjustPosition(parentWidget());
    QPoint at = pos();
    at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() + 1 - width - frame.width())));
    at.setY(
        std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() + 1 - maxHeight - frame.height())));
    move(at);
}

void QtMessageBox::showEvent(QShowEvent* e) {
    // The box sizes itself to its text here, then is placed.
    QMessageBox::showEvent(e);
    FitToScreen();
}

bool QtMessageBox::event(QEvent* e) {
    const bool done = QMessageBox::event(e);
    // The box sizes itself to its layout again on every layout request.
    if (e->type() == QEvent::LayoutRequest && m_scroll && !m_fitting && isVisible()) FitToScreen();
    return done;
}

}  // namespace vantrel::qt
