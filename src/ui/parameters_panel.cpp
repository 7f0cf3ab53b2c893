/*
 * Builds the rows of the parameters window and writes one edited value back into the article text
 * in the pane. Rows come from the parameter table, the declarations of the model named by "Model
 * ID", the article texts and the values read in the last run. An edit goes the other way: it is
 * tested as a model read, written into the pane's text, and reaches the table only when the apply
 * callback parses that text. BeginRun and EndRun must bracket a run, since between them the
 * panel's own read observer stands in the table.
 */
#include "ui/parameters_panel.h"

#include <optional>
#include <vector>

#include "app/app_state.h"
#include "app/utf8.h"
#include "app/windows_1252.h"
#include "models/model_registry.h"
#include "params/article_encoding.h"
#include "params/parameter_table.h"
#include "params/problem_parser.h"
#include "params/value_location.h"
#include "platform/app_error.h"
#include "platform/controls.h"
#include "platform/file_system.h"
#include "platform/quiet_desktop.h"

namespace vantrel {

namespace {

// No path, no such file and a failed read all give "", so callers cannot tell them apart from an
// empty article.
std::string FileText(const ArticleLocation& location) {
    if (location.FullPath.empty() || !files::IsFile(location.FullPath)) return {};
    try {
        return DecodeArticleFile(files::ReadAllBytes(location.FullPath)).text;
    } catch (const AppError&) {
        return {};
    }
}

// The first character of UTF-8 text that Windows-1252 lacks.
std::string FirstMissingCharacter(const std::string& text) {
    std::string out;
    for (char32_t c : Utf8CodePoints(text).value_or(std::vector<char32_t>{}))
        if (Windows1252Byte(c) < 0) {
            AppendUtf8(out, c);
            break;
        }
    return out;
}

// Searches from the end, so the last of several entries with one name counts: with Vy = 10 and
// then Vy = 20 it returns "20". Entries are numbered from 1; a missing name gives "".
std::string LastValueOf(const ParameterTable& t, const std::string& name) {
    for (int k = t.Count(); k >= 1; --k)
        if (t.Name(k) == name) return t.Value(k);
    return {};
}

}  // namespace

ParametersPanel::ParametersPanel(AppState& state, TextPane& pane, ParameterTable& params,
                                 const ModelRegistry& models)
    : m_state(state), m_pane(pane), m_params(params), m_models(models) {
    Follow(m_pane);
    m_params.AddChangeListener(Teller());
}

std::function<void()> ParametersPanel::Teller() const {
    // The pane and the table outlive this panel: their listeners hold the
    // listener slot, not the panel.
    const std::weak_ptr<std::function<void()>> slot = m_rowsChanged;
    // The slot is opened at each call, so a listener set later is heard without registering again,
    // and after the panel is gone the call does nothing.
    return [slot] {
        if (const auto listener = slot.lock(); listener && *listener) (*listener)();
    };
}

void ParametersPanel::Follow(Control& control) { control.AddListener(Teller()); }

std::vector<std::string> ParametersPanel::FilesRead() const {
    std::vector<std::string> files;
    for (const ArticleLocation* location : {&m_state.CurrentModel, &m_state.CurrentProblem})
        if (!location->FullPath.empty()) files.push_back(location->FullPath);
    return files;
}

ArticleTexts ParametersPanel::Articles() const {
    ArticleTexts articles;
    articles.model = FileText(m_state.CurrentModel);
    articles.problem = FileText(m_state.CurrentProblem);
    const bool paneHoldsArticle = !m_state.TextPaneArticle.empty();
    // With no article in the pane and a model loaded, the empty path differs from the model's, so
    // the problem's file text is taken as the one shown.
    articles.shownIsProblem = m_state.TextPaneArticle != m_state.CurrentModel.FullPath;
    articles.shown = paneHoldsArticle ? m_pane.Text() : (articles.shownIsProblem ? articles.problem : articles.model);
    articles.unappliedEdits = paneHoldsArticle && m_pane.Text() != m_state.TextPaneParsed;
    return articles;
}

ParametersInUse ParametersPanel::Rows() const {
    return RowsInUse(m_params, m_models.Reads(LastValueOf(m_params, "Model ID")), Articles(), m_lastRun);
}

ParametersInUse ParametersPanel::RowsOfText() const {
    ArticleTexts articles = Articles();
    ParameterTable table;
    // The pane's text is parsed over a copy, so the program's own table and its listeners see
    // nothing of the preview.
    for (int k = 1; k <= m_params.Count(); ++k) table.par_Add(m_params.Name(k), m_params.Value(k), m_params.Units(k));
    if (articles.unappliedEdits && !m_state.TextPaneFrom.unfaithful) {
        QuietDesktop quiet;
        ParseProblem(m_pane.Text(), table, quiet);
    }
    articles.unappliedEdits = false;
    // "Model ID" is looked up in the copy: an unapplied edit that names another model already
    // brings that model's declarations.
    return RowsInUse(table, m_models.Reads(LastValueOf(table, "Model ID")), articles, m_lastRun);
}

std::string ParametersPanel::EditValue(const std::string& name, const std::string& value) {
    if (m_state.TextPaneArticle.empty() || m_state.TextPaneFrom.unfaithful)
        return "The text pane holds no article whose values can be changed.";
    // The name is the row's: the table's bytes, or the same name as UTF-8
    // text; messages show it as text.
    const std::string shownName = IsValidUtf8Text(name) ? name : Windows1252ToUtf8(name);
    // The model's own read decides whether the value will do.
    const std::vector<ParameterDeclaration>* declared = m_models.Reads(LastValueOf(m_params, "Model ID"));
    // Stays Text when no model matches or the model does not declare the name.
    ParameterType type = ParameterType::Text;
    if (declared)
        for (const ParameterDeclaration& d : *declared)
            if (d.name == name || d.name == shownName) type = d.type;
    int number = 0;
    const std::string read = ReadAsModel(shownName, &value, type, number);
    if (number != 0) return read;
    const std::string refused = WriteValue(name, value);
    if (!refused.empty()) return refused;
    if (m_apply) m_apply(m_pane.Text());
    return {};
}

std::string ParametersPanel::WriteValue(const std::string& name, const std::string& value) {
    if (m_state.TextPaneArticle.empty() || m_state.TextPaneFrom.unfaithful)
        return "The text pane holds no article whose values can be changed.";
    const std::string shownName = IsValidUtf8Text(name) ? name : Windows1252ToUtf8(name);
    const std::string refused = "The value of \"" + shownName + "\" cannot be written as typed: ";
    if (!IsValidUtf8Text(value)) return refused + "it is not text.";
    // The line the program appended to a text it could not read stays last,
    // out of the article.
    std::string text = m_pane.Text();
    const std::string& added = m_state.TextPaneFrom.addedLine;
    // The size is compared first, because the subtraction would wrap around for a text shorter
    // than the added line.
    const bool hasAdded = !added.empty() && text.size() >= added.size() &&
                          text.compare(text.size() - added.size(), added.size(), added) == 0;
    if (hasAdded) text.erase(text.size() - added.size());
    // The value is typed as UTF-8; an article that is not UTF-8 is
    // Windows-1252, as the text pane shows it, and is matched and written so.
    const bool codePage = !IsValidUtf8Text(text);
    // The name is tried as given first, which suits bytes taken from the table; only if the text
    // has no value under it is the name converted to the article's encoding.
    const std::optional<std::string> nameInText = LocateValue(text, name).found == ValueFound::At ? name
                                                  : codePage ? Utf8ToWindows1252(shownName)
                                                             : shownName;
    const std::optional<std::string> valueInText = codePage ? Utf8ToWindows1252(value) : value;
    // For example, "5 Ω" typed into a Windows-1252 article has no conversion, and the message
    // names "Ω".
    if (!nameInText || !valueInText)
        return refused + "the article's code page, Windows-1252, has no \"" +
               FirstMissingCharacter(nameInText ? value : shownName) + "\".";
    std::string why;
    std::optional<std::string> edited = WithValue(text, *nameInText, *valueInText, &why);
    if (!edited) return refused + (codePage ? Windows1252ToUtf8(why) : why) + ".";
    if (hasAdded) *edited += added;
    m_pane.SetUserText(*edited, m_pane.WidenedToUtf8());
    return {};
}

void ParametersPanel::BeginRun() {
    m_lastRun.clear();
    RowsChanged();
    // Whoever listened before goes on hearing every read.
    m_before = m_params.GetReadObserver();
    // The observer captures this panel, so EndRun must come before the panel is destroyed. A
    // second BeginRun without it would save this observer as its own predecessor, and a read would
    // then call itself without end.
    m_params.SetReadObserver([this](const std::string& name, ParameterType type) {
        if (m_before) m_before(name, type);
        // A name read more than once keeps the value of its latest read.
        m_lastRun[name] = LastValueOf(m_params, name);
    });
}

void ParametersPanel::EndRun() {
    m_params.SetReadObserver(std::move(m_before));
    RowsChanged();
}

}  // namespace vantrel
