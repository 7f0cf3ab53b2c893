#include "platform/qt/qt_tab_strip.h"

#include <algorithm>

#include <QFrame>
#include <QResizeEvent>
#include <QTabBar>
#include <QVBoxLayout>

#include "platform/qt/qt_control_binding.h"
#include "platform/qt/qt_event_guard.h"
#include "platform/qt/qt_text_codec.h"

namespace vantrel::qt {

// Tabs share the width of the strip by TabsPerRow, as wide as their caption
// needs at least; more tabs than fit scroll.
class RowTabBar : public QTabBar {
public:
    explicit RowTabBar(QWidget* parent) : QTabBar(parent) {
        setExpanding(false);
        setUsesScrollButtons(true);
        setDrawBase(true);
    }
    void SetTabsPerRow(int n) {
        n = std::max(n, 1);
        if (n == m_perRow) return;
        m_perRow = n;
        Relayout();
    }

protected:
    QSize tabSizeHint(int index) const override {
        QSize s = QTabBar::tabSizeHint(index);
        s.setWidth(std::max(s.width(), width() / m_perRow));
        return s;
    }
    void resizeEvent(QResizeEvent* e) override {
        QTabBar::resizeEvent(e);
        if (e->size().width() != e->oldSize().width()) Relayout();
    }

private:
    // Changing the elide mode is the public way to make the bar measure its
    // tabs again.
    void Relayout() {
        Qt::TextElideMode mode = elideMode();
        setElideMode(mode == Qt::ElideNone ? Qt::ElideRight : Qt::ElideNone);
        setElideMode(mode);
    }
    int m_perRow = 1;
};

QtTabStrip::QtTabStrip(QWidget* parent) : m_box(new QWidget(parent)) {
    m_box->setObjectName(QStringLiteral("SSTab1"));
    auto* layout = new QVBoxLayout(m_box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new RowTabBar(m_box);
    m_page = new QFrame(m_box);
    m_page->setFrameShape(QFrame::StyledPanel);
    m_page->setAutoFillBackground(true);
    layout->addWidget(m_bar);
    layout->addWidget(m_page, 1);
}

QWidget* QtTabStrip::Page() const { return m_page.data(); }
QTabBar* QtTabStrip::Bar() const { return m_bar.data(); }

void QtTabStrip::Bind(TabStrip& strip, const EventGuard& guard) {
    m_strip = &strip;
    m_guard = &guard;
    strip.SetObserver([this] { Sync(); });
    Sync();
    // A click on a tab is a Click even on the current tab; the keyboard
    // changes the tab without a click.
    QObject::connect(m_bar, &QTabBar::tabBarClicked, m_bar, [this](int i) { UserChose(i); });
    QObject::connect(m_bar, &QTabBar::currentChanged, m_bar, [this](int i) {
        if (!m_syncing && m_strip && i != m_strip->Tab()) UserChose(i);
    });
}

void QtTabStrip::UserChose(int index) {
    if (!m_strip || !m_guard || index < 0) return;
    m_guard->Run("in SSTab1_Click", [this, index] { m_strip->UserSelect(index); });
}

void QtTabStrip::Sync() {
    if (!m_strip || !m_bar || !m_box) return;
    m_syncing = true;
    while (m_bar->count() < m_strip->Tabs()) m_bar->addTab(QString());
    while (m_bar->count() > m_strip->Tabs()) m_bar->removeTab(m_bar->count() - 1);
    for (int i = 0; i < m_strip->Tabs(); ++i) {
        const QString caption = DecodeCaption(m_strip->TabCaption(i));
        if (m_bar->tabText(i) != caption) m_bar->setTabText(i, caption);
    }
    m_bar->SetTabsPerRow(m_strip->TabsPerRow());
    if (m_bar->currentIndex() != m_strip->Tab()) m_bar->setCurrentIndex(m_strip->Tab());
    m_syncing = false;
    SyncCommon(*m_strip, m_box, Placement::FromTwips);
}

}  // namespace vantrel::qt
