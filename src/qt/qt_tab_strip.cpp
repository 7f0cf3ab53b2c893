#include "qt/qt_tab_strip.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "qt/qt_control_binding.h"
#include "qt/qt_event_guard.h"
#include "qt/qt_text_codec.h"

namespace vantrel::qt {

// One row of tabs. Its tabs share the row's width by TabsPerRow, whatever
// their captions need (a long caption is elided), so a full row ends at the
// strip's right edge. The arrow keys and the wheel walk through all tabs of
// the strip, across rows, not only through this row's.
class RowTabBar : public QTabBar {
public:
    RowTabBar(QWidget* parent, std::function<void(int)> step) : QTabBar(parent), m_step(std::move(step)) {
        setExpanding(false);
        setUsesScrollButtons(false);
        setDrawBase(true);
        setElideMode(Qt::ElideRight);
    }
    void SetTabsPerRow(int n) {
        n = std::max(n, 1);
        if (n == m_perRow) return;
        m_perRow = n;
        Relayout();
    }
    // Only the row of the current tab shows a selection and is a focus stop.
    void SetActive(bool active) {
        if (active == m_active) return;
        m_active = active;
        setFocusPolicy(active ? Qt::TabFocus : Qt::NoFocus);
        update();
    }

protected:
    QSize tabSizeHint(int index) const override {
        QSize s = QTabBar::tabSizeHint(index);
        // Rounded so that the widths of a full row add up to the row's width.
        const int w = width();
        s.setWidth((index + 1) * w / m_perRow - index * w / m_perRow);
        return s;
    }
    // The tabs follow the strip's width, so they set no minimum to it.
    QSize minimumSizeHint() const override { return {0, QTabBar::minimumSizeHint().height()}; }
    void resizeEvent(QResizeEvent* e) override {
        QTabBar::resizeEvent(e);
        if (e->size().width() != e->oldSize().width()) Relayout();
    }
    void paintEvent(QPaintEvent* e) override {
        if (m_active) {
            QTabBar::paintEvent(e);
            return;
        }
        // A tab bar always has a current tab; a row without the strip's
        // current tab draws all of its tabs unselected, and no base line,
        // which belongs to the row next to the page.
        QStylePainter painter(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab option;
            initStyleOption(&option, i);
            option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
            option.selectedPosition = QStyleOptionTab::NotAdjacent;
            if (!(option.state & QStyle::State_Enabled))
                option.palette.setCurrentColorGroup(QPalette::Disabled);
            painter.drawControl(QStyle::CE_TabBarTab, option);
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() != Qt::Key_Left && e->key() != Qt::Key_Right) {
            e->ignore();
            return;
        }
        m_step(e->key() == (isRightToLeft() ? Qt::Key_Right : Qt::Key_Left) ? -1 : 1);
    }
    void wheelEvent(QWheelEvent* e) override {
        if (!style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr, this)) {
            QWidget::wheelEvent(e);
            return;
        }
        // A fine-grained wheel sends parts of a step; they add up to one.
        m_wheel += e->angleDelta();
        const int x = m_wheel.x() / QWheelEvent::DefaultDeltasPerStep;
        const int y = m_wheel.y() / QWheelEvent::DefaultDeltasPerStep;
        const int along = std::abs(y) >= std::abs(x) ? y : x;
        if (along == 0) return;
        m_wheel = QPoint();
        m_step(along > 0 ? -1 : 1);
    }

private:
    // Changing the elide mode is the public way to make the bar measure its
    // tabs again.
    void Relayout() {
        const Qt::TextElideMode mode = elideMode();
        setElideMode(mode == Qt::ElideNone ? Qt::ElideRight : Qt::ElideNone);
        setElideMode(mode);
    }

    std::function<void(int)> m_step;
    int m_perRow = 1;
    bool m_active = true;
    QPoint m_wheel;
};

// The strip's frame. Ctrl+Tab and Ctrl+Shift+Tab change the tab, round the
// end, from anywhere inside the strip, as in a tab widget.
class StripBox : public QWidget {
public:
    explicit StripBox(QWidget* parent) : QWidget(parent) {}
    std::function<void(int)> onCtrlTab;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const bool tabKey = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
        if (tabKey && (e->modifiers() & Qt::ControlModifier) && onCtrlTab) {
            const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
            onCtrlTab(back ? -1 : 1);
            return;
        }
        QWidget::keyPressEvent(e);
    }
};

QtTabStrip::QtTabStrip(QWidget* parent) : m_box(new StripBox(parent)) {
    m_box->setObjectName(QStringLiteral("SSTab1"));
    m_box->onCtrlTab = [this](int offset) { Step(offset, true); };
    m_layout = new QVBoxLayout(m_box);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_page = new QFrame(m_box);
    m_page->setFrameShape(QFrame::StyledPanel);
    m_page->setAutoFillBackground(true);
    m_layout->addWidget(m_page, 1);
    // The strip starts with one tab in one row.
    m_rows.emplace_back(NewRow(0));
    m_rows[0]->addTab(QString());
    StackRows(0);
}

QWidget* QtTabStrip::Widget() const {
    return m_box.data();
}
QWidget* QtTabStrip::Page() const {
    return m_page.data();
}
QTabBar* QtTabStrip::Bar() const {
    return Row(0);
}

QTabBar* QtTabStrip::Row(int r) const {
    if (r < 0 || r >= Rows()) return nullptr;
    return m_rows[static_cast<std::size_t>(r)].data();
}

int QtTabStrip::PerRow() const {
    return m_strip ? std::max(m_strip->TabsPerRow(), 1) : 1;
}

RowTabBar* QtTabStrip::NewRow(int r) {
    auto* row = new RowTabBar(m_box, [this](int offset) { Step(offset, false); });
    row->setObjectName(QStringLiteral("SSTab1Row%1").arg(r));
    // The strip's index of a row's tab; -1 for a row on its way out.
    auto indexOf = [this, row](int i) {
        for (std::size_t r = 0; r < m_rows.size(); ++r)
            if (m_rows[r] == row && i >= 0) return static_cast<int>(r) * PerRow() + i;
        return -1;
    };
    // A click on a tab is a Click even on the current tab.
    QObject::connect(row, &QTabBar::tabBarClicked, row, [this, indexOf](int i) { UserChose(indexOf(i)); });
    QObject::connect(row, &QTabBar::currentChanged, row, [this, indexOf](int i) {
        const int index = indexOf(i);
        if (!m_syncing && m_strip && index >= 0 && index != m_strip->Tab()) UserChose(index);
    });
    return row;
}

void QtTabStrip::Bind(TabStrip& strip, const EventGuard& guard) {
    m_strip = &strip;
    m_guard = &guard;
    strip.SetObserver([this] { Sync(); });
    Sync();
}

void QtTabStrip::UserChose(int index) {
    if (!m_strip || !m_guard || index < 0) return;
    m_guard->Run("in SSTab1_Click", [this, index] { m_strip->UserSelect(index); });
}

// The keyboard changes the tab without a click; the strip's Click follows
// all the same, as it does for every tab the user chooses.
void QtTabStrip::Step(int offset, bool wrap) {
    if (!m_strip) return;
    const int tabs = m_strip->Tabs();
    int target = m_strip->Tab() + offset;
    target = wrap ? (target % tabs + tabs) % tabs : std::clamp(target, 0, tabs - 1);
    if (target != m_strip->Tab()) UserChose(target);
}

void QtTabStrip::SyncRows(int tabs, int perRow) {
    const int rows = (tabs + perRow - 1) / perRow;
    while (Rows() < rows) {
        m_rows.emplace_back(NewRow(Rows()));
        m_rows.back()->show();
    }
    while (Rows() > rows) {
        RowTabBar* row = m_rows.back();
        m_rows.pop_back();
        m_stacked.erase(std::remove(m_stacked.begin(), m_stacked.end(), row), m_stacked.end());
        m_layout->removeWidget(row);
        row->hide();
        // It may be the row whose click is being handled.
        row->deleteLater();
    }
    for (int r = 0; r < rows; ++r) {
        RowTabBar* row = m_rows[static_cast<std::size_t>(r)];
        const int first = r * perRow;
        const int count = std::min(perRow, tabs - first);
        while (row->count() < count) row->addTab(QString());
        while (row->count() > count) row->removeTab(row->count() - 1);
        for (int i = 0; i < count; ++i) {
            const QString caption = DecodeCaption(m_strip->TabCaption(first + i));
            if (row->tabText(i) != caption) row->setTabText(i, caption);
        }
        row->SetTabsPerRow(perRow);
    }
    RenameTabs();
}

void QtTabStrip::SetTabNamer(TabNamer namer) {
    m_namer = std::move(namer);
    RenameTabs();
}

void QtTabStrip::RenameTabs() {
    if (!m_strip) return;
    const int perRow = PerRow();
    for (int r = 0; r < Rows(); ++r) {
        RowTabBar* row = m_rows[static_cast<std::size_t>(r)];
        for (int i = 0; row && i < row->count(); ++i) {
            const QString caption = row->tabText(i);
            const QString name = m_namer ? m_namer(r * perRow + i, caption) : QString();
            if (row->accessibleTabName(i) != name) row->setAccessibleTabName(i, name);
        }
    }
}

// The row of the current tab lies next to the page; the rows after it follow
// on top in turn, so that their order only turns round.
void QtTabStrip::StackRows(int activeRow) {
    const int rows = Rows();
    if (activeRow < 0) activeRow = rows - 1;
    std::vector<RowTabBar*> order;
    for (int k = 0; k < rows; ++k)
        order.push_back(m_rows[static_cast<std::size_t>((activeRow + 1 + k) % rows)]);
    if (order == m_stacked) return;
    for (RowTabBar* row : m_stacked) m_layout->removeWidget(row);
    for (int k = 0; k < rows; ++k) m_layout->insertWidget(k, order[static_cast<std::size_t>(k)]);
    m_stacked = std::move(order);
}

void QtTabStrip::Sync() {
    if (!m_strip || !m_box) return;
    m_syncing = true;
    const int tabs = m_strip->Tabs();
    const int perRow = PerRow();
    SyncRows(tabs, perRow);
    const int current = m_strip->Tab();
    const int activeRow = current >= 0 && current < tabs ? current / perRow : -1;
    QWidget* focus = QApplication::focusWidget();
    bool rowHasFocus = false;
    for (const auto& row : m_rows) rowHasFocus = rowHasFocus || (row && row == focus);
    RowTabBar* active = activeRow >= 0 ? m_rows[static_cast<std::size_t>(activeRow)].data() : nullptr;
    if (active && active->currentIndex() != current - activeRow * perRow)
        active->setCurrentIndex(current - activeRow * perRow);
    // The focus goes along with the keyboard into the current tab's row.
    if (active && rowHasFocus && focus != active) active->setFocus(Qt::OtherFocusReason);
    for (const auto& row : m_rows) row->SetActive(row == active);
    StackRows(activeRow);
    m_syncing = false;
    SyncCommon(*m_strip, m_box, Placement::FromTwips);
}

}  // namespace vantrel::qt
