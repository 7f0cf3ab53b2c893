#pragma once

#include <map>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QWidget;
class QGridLayout;

namespace vantrel {
class Frame;
class MenuItem;
class ValuesForm;
}  // namespace vantrel

namespace vantrel::qt {

class EventGuard;

// The values beside the article: a frame placed from the core's twips, a
// line of guidance, and for each parameter its name, a field with its value,
// its units, and under them what the model will read or, in plain words,
// what will not do. A value is handed to the core when the field is left or
// Enter is pressed; the rows are made again once per turn of the event loop
// after anything they show changed, leaving alone a field being typed in.
class QtValuesForm : public QObject {
public:
    QtValuesForm(ValuesForm& form, Frame& frame, MenuItem& toggle, QWidget* parent, const EventGuard& guard);
    ~QtValuesForm() override;
    QtValuesForm(const QtValuesForm&) = delete;
    QtValuesForm& operator=(const QtValuesForm&) = delete;

    QGroupBox* Widget() const { return m_box.data(); }
    QLabel* Note() const { return m_note.data(); }
    // The field of a parameter (its name as the table has it), or null.
    QLineEdit* Field(const std::string& name) const;
    // The line under a parameter's field.
    QLabel* Reads(const std::string& name) const;

    void Refresh();

private:
    struct Row {
        std::string name;
        QLabel* label = nullptr;
        QLineEdit* field = nullptr;
        QLabel* units = nullptr;
        QLabel* reads = nullptr;
    };
    void Changed();
    void Commit(const std::string& name);
    void Rebuild(const std::vector<std::string>& names);
    void FocusFirst();
    void ShowField(QWidget* focused);

    ValuesForm& m_form;
    const EventGuard& m_guard;
    QPointer<QGroupBox> m_box;
    QPointer<QLabel> m_note;
    QPointer<QScrollArea> m_scroll;
    QPointer<QWidget> m_rowsWidget;
    QGridLayout* m_grid = nullptr;
    std::vector<Row> m_rows;
    // A value the text could not hold as typed: kept in its field, with why.
    std::map<std::string, std::pair<std::string, std::string>> m_refused;
    bool m_posted = false;
    bool m_filling = false;
};

}  // namespace vantrel::qt
