#include "qt/qt_pane_cover.h"

#include <QEvent>
#include <QLabel>

#include "platform/controls.h"
#include "qt/qt_surface.h"
#include "qt/qt_text_codec.h"
#include "qt/qt_units.h"

namespace vantrel::qt {

MainAreaCover::MainAreaCover(QtSurface& surface, const std::vector<QWidget*>& panes) : m_surface(surface) {
    for (QWidget* pane : panes) Watch(pane);
    Update();
}

void MainAreaCover::Watch(QWidget* pane) {
    if (!pane) return;
    m_panes.emplace_back(pane);
    pane->installEventFilter(this);
    Update();
}

bool MainAreaCover::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) Update();
    return false;
}

void MainAreaCover::Update() {
    bool covered = false;
    // Hidden on its own account, not because the window is.
    for (const QPointer<QWidget>& pane : m_panes) covered = covered || (pane && !pane->isHidden());
    m_surface.SetCovered(covered);
}

PaneNotice::PaneNotice(Label& label, QWidget* pane) : m_label(label), m_pane(pane) {
    m_widget = new QLabel(pane);
    m_widget->setAlignment(Qt::AlignCenter);
    m_widget->setWordWrap(true);
    m_widget->setTextFormat(Qt::PlainText);
    m_widget->setAutoFillBackground(true);
    QFont font = m_widget->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    m_widget->setFont(font);
    m_widget->hide();
    pane->installEventFilter(this);
    m_label.SetObserver([this] { Sync(); });
    Sync();
}

PaneNotice::~PaneNotice() {
    // The core's label outlives the binding.
    m_label.SetObserver({});
}

bool PaneNotice::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_pane || !m_widget) return false;
    if (event->type() == QEvent::Resize) m_widget->setGeometry(m_pane->rect());
    // A picture or a row of tabs made later lies above it at first.
    if (event->type() == QEvent::ChildAdded && !m_widget->isHidden()) m_widget->raise();
    return false;
}

void PaneNotice::Sync() {
    if (!m_widget || !m_pane) return;
    const QString text = DecodeCaption(m_label.Caption());
    if (m_widget->text() != text) m_widget->setText(text);
    QPalette pal = m_widget->palette();
    pal.setColor(QPalette::Window, ToQColor(m_label.BackColor()));
    pal.setColor(QPalette::WindowText, ToQColor(m_label.ForeColor()));
    m_widget->setPalette(pal);
    m_widget->setGeometry(m_pane->rect());
    if (m_widget->isHidden() == m_label.Visible()) m_widget->setVisible(m_label.Visible());
    // Brought to the front by the core after a picture of the pane was.
    if (m_label.Visible()) m_widget->raise();
}

}  // namespace vantrel::qt
