#pragma once

#include <QPointer>

class QGridLayout;
class QGroupBox;
class QPushButton;
class QWidget;

namespace vantrel {
struct MainControls;
}

namespace vantrel::qt {

class EventGuard;

// The control panel fraMain at the foot of the window: the Editor frame on
// the left, the run controls and the End button on the right. Its controls
// stand in layouts, so that every caption shows whole whatever the font; the
// panel itself is placed from its twips.
class QtControlPanel {
public:
    QtControlPanel(QWidget* parent, MainControls& controls, const EventGuard& guard);
    QtControlPanel(const QtControlPanel&) = delete;
    QtControlPanel& operator=(const QtControlPanel&) = delete;

    QGroupBox* Widget() const { return m_panel.data(); }

    // Makes fraMain at least as large as its contents need.
    void GrowToContents();
    // Lays the panel out for a place `width` pixels wide: its frames side by
    // side, or one above the other where they do not fit. Returns whether
    // the panel's size changed.
    bool FitWidth(int width);

private:
    void PlaceDisplayButton();

    MainControls& m_c;
    QPointer<QGroupBox> m_panel;
    QPointer<QGridLayout> m_editorGrid;
    QPointer<QPushButton> m_display;
    int m_displayRow = -1;
    // The panel's size with its frames side by side, in twips.
    int m_rowWidth = 0;
    int m_rowHeight = 0;
};

}  // namespace vantrel::qt
