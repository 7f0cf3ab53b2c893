/*
 * Builds the rows of the values form from the parameters panel and writes an edited value back
 * into the article's text. View sets the values read from the text against those applied and marks
 * the rows that differ. Edit remembers the text it produced, and Apply later uses that to
 * recognise a change made through the form. Visibility and placing both depend on m_wanted, which
 * the menu item toggles.
 */
#include "ui/values_form.h"

#include <algorithm>
#include <map>

#include "app/app_state.h"
#include "params/article_encoding.h"
#include "params/parameter_table.h"
#include "params/problem_parser.h"
#include "platform/app_error.h"
#include "platform/controls.h"
#include "platform/file_system.h"
#include "platform/quiet_desktop.h"
#include "ui/parameters_panel.h"

namespace vantrel {

namespace {

const char* const kNoArticle = "The text pane holds no article whose values can be changed.";
const char* const kHowTo = "Type a value and press Enter. Apply Parameters makes the model use it; Run asks first.";
const char* const kNotApplied =
    "Values typed are not applied yet: Apply Parameters makes the model use them; Run asks first.";

// The names the problem's article sets, in its order, as on disk: a value
// the form adds to the text does not move its row while it is typed.
std::vector<std::string> NamesOfProblem(const AppState& state) {
    const std::string& path = state.CurrentProblem.FullPath;
    // With no problem file apart from the model's, the list is empty and ProblemFirst leaves the
    // rows in their order.
    if (path.empty() || path == state.CurrentModel.FullPath || !files::IsFile(path)) return {};
    ParameterTable table;
    try {
        QuietDesktop quiet;
        ParseProblem(DecodeArticleFile(files::ReadAllBytes(path)).text, table, quiet);
    } catch (const AppError&) {
        // A file that cannot be read or parsed costs only the ordering; the form still gets its
        // rows.
        return {};
    }
    std::vector<std::string> names;
    // A name set twice keeps its first place: a, b, a gives a, b.
    for (int k = 1; k <= table.Count(); ++k)
        if (std::find(names.begin(), names.end(), table.Name(k)) == names.end()) names.push_back(table.Name(k));
    return names;
}

}  // namespace

std::vector<ValuesFormRow> ValuesForm::ProblemFirst(std::vector<ValuesFormRow> rows,
                                                    const std::vector<std::string>& problem) {
    // Rows A, B, C with problem names C, A come out as C, A, B. Names without a row are skipped.
    std::vector<ValuesFormRow> out;
    out.reserve(rows.size());
    std::vector<bool> taken(rows.size(), false);
    for (const std::string& name : problem)
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!taken[i] && rows[i].name == name) {
                // The row is moved from here, so taken must be tested before its name is read
                // again.
                out.push_back(std::move(rows[i]));
                taken[i] = true;
                break;
            }
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!taken[i]) out.push_back(std::move(rows[i]));
    return out;
}

ValuesForm::ValuesForm(AppState& state, Controls controls, ParametersPanel& panel, ParameterTable& params)
    : m_state(state), m_c(controls), m_panel(panel) {
    // The pane and the table outlive the form: their listeners hold the
    // listener's slot, not the form.
    Follow(m_c.txtProblemText);
    const std::weak_ptr<std::function<void()>> slot = m_changed;
    // Calling an empty std::function throws, so the slot is tested for a target as well as for
    // still existing.
    params.AddChangeListener([slot] {
        if (const auto listener = slot.lock(); listener && *listener) (*listener)();
    });
    // Beside the article only while it shows. The viewer outlives the form:
    // its listener holds the form's token, not the form.
    const std::weak_ptr<ValuesForm*> self = m_self;
    for (Control* article : {static_cast<Control*>(&m_c.txtProblemText), &m_c.txtProblem})
        article->AddListener([self] {
            if (const auto form = self.lock()) (*form)->UpdateVisible();
        });
    m_c.mnuValues.SetChecked(false);
    UpdateVisible();
}

void ValuesForm::Follow(Control& control) {
    const std::weak_ptr<std::function<void()>> slot = m_changed;
    control.AddListener([slot] {
        if (const auto listener = slot.lock(); listener && *listener) (*listener)();
    });
}

ValuesFormView ValuesForm::View() const {
    ValuesFormView view;
    // When this is false the applied rows stand in for the text's, and no row is marked unapplied.
    view.editable = !m_state.TextPaneArticle.empty() && !m_state.TextPaneFrom.unfaithful;
    const ParametersInUse applied = m_panel.Rows();
    const ParametersInUse text = view.editable ? m_panel.RowsOfText() : applied;
    std::map<std::string, const ParameterRow*> before;
    // The map points into applied.rows, which must stay unchanged while the map is in use.
    for (const ParameterRow& row : applied.rows) before[row.name] = &row;
    bool anyUnapplied = false;
    for (const ParameterRow& row : text.rows) {
        ValuesFormRow out;
        out.name = row.name;
        out.value = row.value;
        out.units = row.units;
        const auto was = before.find(row.name);
        // A row is unapplied when its name is new or its value or units differ from those in use.
        out.unapplied = view.editable && (was == before.end() || was->second->value != row.value ||
                                          was->second->units != row.units);
        anyUnapplied = anyUnapplied || out.unapplied;
        out.marked = !row.words.empty();
        // The row's own words take precedence over the "The model reads" sentence.
        if (out.marked)
            out.reads = row.words;
        else if (!row.readAs.empty())
            out.reads = "The model reads " + row.readAs + (out.unapplied ? " once applied." : ".");
        view.rows.push_back(std::move(out));
    }
    // What the problem asks a student to change comes first, above the
    // model's own settings (the graphs' layout leads the model's list).
    view.rows = ProblemFirst(std::move(view.rows), NamesOfProblem(m_state));
    std::string how = !view.editable ? kNoArticle : anyUnapplied ? kNotApplied : kHowTo;
    // What the parameters window says of the model, before it.
    const std::string& model = text.note;
    view.note = model.empty() || !view.editable ? how : model + " " + how;
    return view;
}

std::string ValuesForm::Edit(const std::string& name, const std::string& value) {
    // A value equal to the one in the text returns early, leaving both the text and m_written
    // untouched.
    for (const ParameterRow& row : m_panel.RowsOfText().rows)
        if (row.name == name && row.value == value) return {};
    std::string refused = m_panel.WriteValue(name, value);
    // An empty result means the value was accepted. The whole text is kept, so any later typing in
    // the pane makes it differ from m_written.
    if (refused.empty()) m_written = m_c.txtProblemText.Text();
    return refused;
}

void ValuesForm::mnuValues_Click() {
    m_wanted = !m_wanted;
    m_c.mnuValues.SetChecked(m_wanted);
    UpdateVisible();
}

void ValuesForm::UpdateVisible() {
    m_c.fraValues.SetVisible(m_wanted && (m_c.txtProblemText.Visible() || m_c.txtProblem.Visible()));
}

// Multiplying first avoids the integer 2 / 5, which is 0. A width of 10000 gives 4000, 6000 gives
// 3300 by the lower limit and 15000 gives 5400 by the upper.
int ValuesForm::FormWidth(int width) { return std::clamp(width * 2 / 5, 3300, 5400); }

void ValuesForm::Place() {
    if (!m_wanted) return;
    Control& article = m_c.txtProblem;
    // Read before the loop narrows this same pane. Each call takes the form's share off the
    // present width, so the article must have its full width again before the next call.
    const int width = article.Width();
    const int form = FormWidth(width);
    const int left = article.Left();
    for (Control* pane : {static_cast<Control*>(&m_c.txtProblemText), &m_c.txtProblem})
        pane->SetWidth(std::max(0, width - form - kGap));
    m_c.fraValues.SetGeometry(left + width - form, article.Top(), form, article.Height());
}

void ValuesForm::Apply(const std::function<void()>& click) {
    const std::string& text = m_c.txtProblemText.Text();
    // Decided before click() runs, since the click may alter the text or the state compared here.
    // It holds only if the text is exactly what Edit last wrote and differs from the text last
    // parsed.
    const bool formEdit = m_state.ViewerState == "BROWSER" && !m_written.empty() && text == m_written &&
                          text != m_state.TextPaneParsed;
    click();
    // The pane's text is read anew, so m_apply receives it as it stands after the click.
    if (formEdit && m_apply) m_apply(m_c.txtProblemText.Text());
}

}  // namespace vantrel
