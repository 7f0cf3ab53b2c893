#pragma once

#include <QFrame>
#include <QPointer>
#include <QTabBar>

#include "platform/controls.h"

class QWidget;

namespace vantrel::qt {

class EventGuard;
class RowTabBar;

// The tab strip of the enlarged graphs: a row of tabs over a page. The
// enlarged boxes are children of the page, placed by their twips.
class QtTabStrip {
public:
    explicit QtTabStrip(QWidget* parent);
    QtTabStrip(const QtTabStrip&) = delete;
    QtTabStrip& operator=(const QtTabStrip&) = delete;

    void Bind(TabStrip& strip, const EventGuard& guard);

    QWidget* Widget() const { return m_box.data(); }
    QWidget* Page() const;
    QTabBar* Bar() const;

private:
    void Sync();
    void UserChose(int index);

    TabStrip* m_strip = nullptr;
    const EventGuard* m_guard = nullptr;
    QPointer<QWidget> m_box;
    QPointer<RowTabBar> m_bar;
    QPointer<QFrame> m_page;
    bool m_syncing = false;
};

}  // namespace vantrel::qt
