#pragma once

#include <functional>
#include <vector>

#include <QFrame>
#include <QPointer>
#include <QTabBar>

#include "platform/controls.h"

class QVBoxLayout;
class QWidget;

namespace vantrel::qt {

class EventGuard;
class RowTabBar;
class StripBox;

// The tab strip of the enlarged graphs: rows of tabs over a page. The
// enlarged boxes are children of the page, placed by their twips.
//
// Each row holds TabsPerRow tabs (the last one the rest), every tab
// width / TabsPerRow wide, so that all tabs show and none scrolls. A row is a
// QTabBar of its own, so each tab keeps the keyboard, the mouse and the
// accessibility of Qt's tab bar. Only the row that holds the current tab
// shows a selection and takes the focus; it lies next to the page, the
// other rows above it in turn, the row after it on top.
class QtTabStrip {
public:
    explicit QtTabStrip(QWidget* parent);
    QtTabStrip(const QtTabStrip&) = delete;
    QtTabStrip& operator=(const QtTabStrip&) = delete;

    void Bind(TabStrip& strip, const EventGuard& guard);

    // What a screen reader hears for a tab: its caption, or what the namer
    // makes of the tab's index and caption (which it may tell more than).
    using TabNamer = std::function<QString(int index, const QString& caption)>;
    void SetTabNamer(TabNamer namer);
    // Names every tab again: what the namer reads changed.
    void RenameTabs();

    QWidget* Widget() const;
    QWidget* Page() const;
    // The first row, which holds tab 0.
    QTabBar* Bar() const;
    int Rows() const { return static_cast<int>(m_rows.size()); }
    // Row r holds the tabs from r x TabsPerRow on.
    QTabBar* Row(int r) const;

private:
    void Sync();
    void SyncRows(int tabs, int perRow);
    void StackRows(int activeRow);
    void UserChose(int index);
    void Step(int offset, bool wrap);
    int PerRow() const;
    RowTabBar* NewRow(int r);

    TabStrip* m_strip = nullptr;
    const EventGuard* m_guard = nullptr;
    QPointer<StripBox> m_box;
    QVBoxLayout* m_layout = nullptr;
    std::vector<QPointer<RowTabBar>> m_rows;
    // The rows from top to bottom, as they are in the layout.
    std::vector<RowTabBar*> m_stacked;
    QPointer<QFrame> m_page;
    bool m_syncing = false;
    TabNamer m_namer;
};

}  // namespace vantrel::qt
