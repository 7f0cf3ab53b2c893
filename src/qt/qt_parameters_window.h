#pragma once

#include <functional>

#include <QDialog>
#include <QPointer>

class QLabel;
class QTableWidget;
class QTimer;

namespace vantrel {
class ParametersPanel;
}

namespace vantrel::qt {

class EventGuard;

// "Parameters in Use": the parameters the model of the current "Model ID"
// will read, kept up to date while it is open; it does not block the main
// window. A double click on a value edits it in the article text.
class QtParametersWindow : public QDialog {
public:
    QtParametersWindow(ParametersPanel& panel, const EventGuard& guard, QWidget* parent);

    // Shows the rows as they are now (also called every quarter second while
    // the window is shown).
    void Refresh();

    QTableWidget* Table() const { return m_table; }
    QLabel* Note() const { return m_note; }

    // Tests answer the refusal of a value here instead of a message box.
    void SetRefusalShower(std::function<void(const QString&)> shower) { m_showRefusal = std::move(shower); }

private:
    void ValueEdited(int row, int column);

    ParametersPanel& m_panel;
    const EventGuard& m_guard;
    QLabel* m_note = nullptr;
    QTableWidget* m_table = nullptr;
    QTimer* m_timer = nullptr;
    bool m_filling = false;
    std::function<void(const QString&)> m_showRefusal;
};

}  // namespace vantrel::qt
