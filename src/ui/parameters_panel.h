#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/parameters_in_use.h"

namespace vantrel {

struct AppState;
class Control;
class ModelRegistry;
class ParameterTable;
class TextPane;

// The parameters window's core: the rows for the table as it is now, the
// values the last run read, and an edit of one value in the article text.
class ParametersPanel {
public:
    ParametersPanel(AppState& state, TextPane& pane, ParameterTable& params, const ModelRegistry& models);

    ParametersInUse Rows() const;

    // Sets one value: refuses (with the typed read's message) a value the
    // model could not read; otherwise changes only that value's characters
    // in the pane's article text (or adds it to a block the parser reads),
    // parses the text into the table as Apply does, and returns "". The name
    // is a row's (its bytes, or the same name as UTF-8 text) and the value is
    // UTF-8 text as typed; both are matched and written in the article's own
    // encoding. An edit that the parser would not read
    // back as the value typed is refused with a message that names the
    // parameter and says why. Nothing is saved.
    std::string EditValue(const std::string& name, const std::string& value);
    // The same write without the read's check and without applying: the
    // value typed stands in the text as an edit not yet applied, whether
    // the model can read it or not. Refuses only what cannot be written in
    // place (as EditValue words it); "" when written.
    std::string WriteValue(const std::string& name, const std::string& value);
    // The rows as they will be once the text pane's article is applied:
    // its values over the table's, with no note of unapplied edits.
    ParametersInUse RowsOfText() const;

    // Around a run: records what the model read, name by name.
    void BeginRun();
    void EndRun();

    // Told after anything the rows are made of changed: the text pane's text,
    // the table, or a run's reads (at its start and end). One listener, the
    // window that shows the rows; an empty one stops it.
    void SetRowsChangedListener(std::function<void()> listener) { *m_rowsChanged = std::move(listener); }
    // A change of this control (as the state line, which follows the state
    // words) is told too; called while the window is wired.
    void Follow(Control& control);
    // The article files the rows compare with, as they are on disk.
    std::vector<std::string> FilesRead() const;

    // The parser that the edit applies with (it yields, as Apply's does).
    void SetApply(std::function<void(const std::string& text)> apply) { m_apply = std::move(apply); }

private:
    AppState& m_state;
    TextPane& m_pane;
    ParameterTable& m_params;
    const ModelRegistry& m_models;
    std::map<std::string, std::string> m_lastRun;
    std::function<void(const std::string& text)> m_apply;
    std::function<void(const std::string&, ParameterType)> m_before;
    // Shared with the pane's and the table's listeners, which outlive this.
    std::shared_ptr<std::function<void()>> m_rowsChanged = std::make_shared<std::function<void()>>();
    std::function<void()> Teller() const;
    ArticleTexts Articles() const;
    void RowsChanged() const {
        if (*m_rowsChanged) (*m_rowsChanged)();
    }
};

}  // namespace vantrel
