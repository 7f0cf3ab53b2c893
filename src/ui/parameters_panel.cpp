#include "ui/parameters_panel.h"

#include <algorithm>

#include "app/app_state.h"
#include "models/model_registry.h"
#include "params/article_encoding.h"
#include "params/parameter_table.h"
#include "params/value_location.h"
#include "platform/app_error.h"
#include "platform/controls.h"
#include "platform/file_system.h"

namespace vantrel {

namespace {

std::string FileText(const ArticleLocation& location) {
    if (location.FullPath.empty() || !files::IsFile(location.FullPath)) return {};
    try {
        return DecodeArticleFile(files::ReadAllBytes(location.FullPath)).text;
    } catch (const AppError&) {
        return {};
    }
}

std::string LastValueOf(const ParameterTable& t, const std::string& name) {
    for (int k = t.Count(); k >= 1; --k)
        if (t.Name(k) == name) return t.Value(k);
    return {};
}

}  // namespace

ParametersPanel::ParametersPanel(AppState& state, TextPane& pane, ParameterTable& params,
                                 const ModelRegistry& models)
    : m_state(state), m_pane(pane), m_params(params), m_models(models) {}

ParametersInUse ParametersPanel::Rows() const {
    ArticleTexts articles;
    articles.model = FileText(m_state.CurrentModel);
    articles.problem = FileText(m_state.CurrentProblem);
    const bool paneHoldsArticle = !m_state.TextPaneArticle.empty();
    articles.shownIsProblem = m_state.TextPaneArticle != m_state.CurrentModel.FullPath;
    articles.shown = paneHoldsArticle ? m_pane.Text() : (articles.shownIsProblem ? articles.problem : articles.model);
    articles.unappliedEdits = paneHoldsArticle && m_pane.Text() != m_state.TextPaneParsed;
    return RowsInUse(m_params, m_models.Reads(LastValueOf(m_params, "Model ID")), articles, m_lastRun);
}

std::string ParametersPanel::EditValue(const std::string& name, const std::string& value) {
    if (m_state.TextPaneArticle.empty() || m_state.TextPaneFrom.unfaithful)
        return "The text pane holds no article whose values can be changed.";
    // The model's own read decides whether the value will do.
    const std::vector<ParameterDeclaration>* declared = m_models.Reads(LastValueOf(m_params, "Model ID"));
    ParameterType type = ParameterType::Text;
    if (declared)
        for (const ParameterDeclaration& d : *declared)
            if (d.name == name) type = d.type;
    int number = 0;
    const std::string read = ReadAsModel(name, &value, type, number);
    if (number != 0) return read;
    if (value.find_first_of(";,") != std::string::npos || value.find("<!") != std::string::npos)
        return "A value cannot hold \";\", \",\" or \"<!\": they end it.";
    const bool ascii =
        std::all_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii && !IsValidUtf8Text(m_pane.Text()))
        return "The article's code page cannot take this value as typed; change it in the text.";
    const std::optional<std::string> edited = WithValue(m_pane.Text(), name, value);
    if (!edited) return "The value lies in a block with character entities; change it in the text.";
    m_pane.SetUserText(*edited, m_pane.WidenedToUtf8());
    if (m_apply) m_apply(*edited);
    return {};
}

void ParametersPanel::BeginRun() {
    m_lastRun.clear();
    // Whoever listened before goes on hearing every read.
    m_before = m_params.GetReadObserver();
    m_params.SetReadObserver([this](const std::string& name, ParameterType type) {
        if (m_before) m_before(name, type);
        m_lastRun[name] = LastValueOf(m_params, name);
    });
}

void ParametersPanel::EndRun() { m_params.SetReadObserver(std::move(m_before)); }

}  // namespace vantrel
