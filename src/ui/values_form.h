#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {

struct AppState;
class Control;
class Frame;
class MenuItem;
class ParameterTable;
class ParametersPanel;
class TextPane;

// One parameter of the form: what the article's text gives it and what the
// model will read of it.
struct ValuesFormRow {
    std::string name;   // as the table has it (the article's bytes)
    std::string value;  // as the text pane's article gives it ("" when missing)
    std::string units;
    // What the model will read, or what is wrong with it in plain words.
    std::string reads;
    bool marked = false;     // the model cannot use the value as written
    bool unapplied = false;  // typed here or in the text, not applied yet
};

struct ValuesFormView {
    std::string note;  // above the rows: how to change a value, or why not
    bool editable = false;
    std::vector<ValuesFormRow> rows;
};

// "Values" beside the article: the parameters the current model reads, one
// row each, whose values a student changes without meeting the article's
// markup. A value typed is written into the text pane's article where its
// parameter block holds it, as an edit not yet applied: Apply applies it,
// Run asks about it, and the questions about edits not saved ask about it,
// as about any edit of the text. Nothing typed is refused for what the model
// would read; such a row says in plain words what will not do.
class ValuesForm {
public:
    struct Controls {
        Frame& fraValues;
        MenuItem& mnuValues;
        TextPane& txtProblemText;
        Control& txtProblem;  // the viewer
    };
    ValuesForm(AppState& state, Controls controls, ParametersPanel& panel, ParameterTable& params);

    ValuesFormView View() const;

    // A value typed into a row; "" when written (or unchanged), otherwise
    // why the text cannot hold it as typed.
    std::string Edit(const std::string& name, const std::string& value);

    // View, Values Beside the Article: shows the form, or hides it. It shows
    // only while the article does; the window lays itself out again after.
    void mnuValues_Click();
    bool Wanted() const { return m_wanted; }

    // After the window's layout rule: while the form is wanted, the article
    // gives up the right part of its place to it.
    void Place();

    // Apply's click: in the page view Apply parses nothing of the text pane,
    // so an edit made here is applied after it, as in the text view.
    void Apply(const std::function<void()>& click);
    // How the text is applied (Apply's parse).
    void SetApplier(std::function<void(const std::string& text)> apply) { m_apply = std::move(apply); }

    // Told when what View() gives may have changed; one listener, the
    // binding. The pane, the table (through the panel's followers) and the
    // state line are followed.
    void SetChangedListener(std::function<void()> listener) { *m_changed = std::move(listener); }
    void Follow(Control& control);

    // The form's width beside an article `width` twips wide.
    static int FormWidth(int width);
    static constexpr int kGap = 60;

    // The rows whose names the problem's article sets, in its order, then
    // the others in their own order.
    static std::vector<ValuesFormRow> ProblemFirst(std::vector<ValuesFormRow> rows,
                                                   const std::vector<std::string>& problem);

private:
    void UpdateVisible();
    void Changed() const {
        if (*m_changed) (*m_changed)();
    }

    AppState& m_state;
    Controls m_c;
    ParametersPanel& m_panel;
    bool m_wanted = false;
    // The pane's text as the form last wrote it.
    std::string m_written;
    std::function<void(const std::string&)> m_apply;
    std::shared_ptr<std::function<void()>> m_changed = std::make_shared<std::function<void()>>();
    std::shared_ptr<ValuesForm*> m_self = std::make_shared<ValuesForm*>(this);
};

}  // namespace vantrel
