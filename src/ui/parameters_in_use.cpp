/*
 * Builds the rows that show what a model reads for its parameters, where the values came from and
 * what is wrong with them. RowsInUse parses the article texts into tables of their own and
 * compares these with the table in use, which it leaves unchanged. A row with a declared type gets
 * its value through ReadAsModel, whose error number then decides part of the marks.
 */
#include "ui/parameters_in_use.h"

#include <optional>

#include "app/numbers.h"
#include "params/parameter_table.h"
#include "params/problem_parser.h"
#include "params/read_failure.h"
#include "params/text_helpers.h"
#include "platform/app_error.h"
#include "platform/quiet_desktop.h"

namespace vantrel {

namespace {


struct Entry {
    std::string value, units;
};

// The entry a read finds: the last one of the name.
std::optional<Entry> Find(const ParameterTable& t, const std::string& name) {
    // Entries are numbered from 1 and searched from the end: with A = 1 followed by A = 2, the
    // result is 2.
    for (int k = t.Count(); k >= 1; --k)
        if (t.Name(k) == name) return Entry{t.Value(k), t.Units(k)};
    return std::nullopt;
}

void Parse(const std::string& text, ParameterTable& into) {
    QuietDesktop quiet;
    // Empty text leaves the table without entries, so lookups in it find nothing.
    if (!text.empty()) ParseProblem(text, into, quiet);
}

}  // namespace

std::string ReadAsModel(const std::string& name, const std::string* value, ParameterType type, int& errorNumber) {
    ParameterTable one;
    // A null value leaves the table empty, so the read below meets a name that is not there.
    if (value) one.par_Add(name, *value, "");
    errorNumber = 0;
    try {
        switch (type) {
        case ParameterType::Text: return one.par_ValueOf(name);
        case ParameterType::Float64: return GeneralNumber(one.par_DValueOf(name));
        case ParameterType::Integer16: return std::to_string(one.par_IValueOf(name));
        case ParameterType::Integer32: return std::to_string(one.par_LValueOf(name));
        }
    } catch (const AppError& err) {
        errorNumber = err.Number();
        return std::to_string(err.Number()) + " " + err.Description();
    }
    return {};
}

ParametersInUse RowsInUse(const ParameterTable& table, const std::vector<ParameterDeclaration>* declared,
                          const ArticleTexts& articles, const std::map<std::string, std::string>& lastRun) {
    ParametersInUse out;
    ParameterTable model, problem, shown;
    Parse(articles.model, model);
    Parse(articles.problem, problem);
    Parse(articles.shown, shown);
    const ParameterTable& other = articles.shownIsProblem ? model : problem;

    // Without a type the value text is shown as it stands. The default bounds switch the range
    // test off, since it needs min < max.
    auto rowOf = [&](const std::string& name, std::optional<ParameterType> type, double min = 0, double max = 0) {
        ParameterRow row;
        row.name = name;
        const std::optional<Entry> e = Find(table, name);
        if (auto run = lastRun.find(name); run != lastRun.end()) row.lastRun = run->second;
        int number = 0;
        // Both reads come before the test for a missing entry, so a missing row still carries
        // their results.
        if (type) row.readAs = ReadAsModel(name, e ? &e->value : nullptr, *type, number);
        if (type) row.words = ReadFailureWords(name, e ? &e->value : nullptr, *type, number);
        if (!e) {
            row.marks.push_back(mark::kMissing);
            return row;
        }
        row.value = e->value;
        row.units = e->units;
        if (!type) row.readAs = e->value;
        if (number == err::kOverflow)
            row.marks.push_back(mark::kOutOfRange);
        else if (number != 0)
            row.marks.push_back(mark::kNoNumber);
        if (number == 0 && type && *type != ParameterType::Text && min < max) {
            // The value reads, but the model refuses it.
            row.words = RangeWords(name, e->value, TextToDouble(row.readAs), min, max);
            if (!row.words.empty()) row.marks.push_back(mark::kOutOfRange);
        }
        // Words already set by the read or the range test are kept; the mark below is added either
        // way.
        if (UnitsLookLikeNumber(e->units) && row.words.empty())
            row.words = DecimalCommaWords(name, e->value, e->units);
        if (UnitsLookLikeNumber(e->units)) row.marks.push_back(mark::kNumberUnits);
        const std::optional<Entry> fromProblem = Find(problem, name), fromModel = Find(model, name);
        auto same = [&](const std::optional<Entry>& a) {
            return a && a->value == e->value && a->units == e->units;
        };
        // The problem article is tested first, so a value both articles give alike is credited to
        // it. If both say 5 m and the table holds 7 m, neither matches and the row is an applied
        // edit.
        if (same(fromProblem))
            row.source = "problem article";
        else if (same(fromModel))
            row.source = "model article";
        else
            row.source = "applied edit";
        if (!Find(shown, name) && !Find(other, name)) row.marks.push_back(mark::kLineDeleted);
        return row;
    };

    const std::string id = Find(table, "Model ID") ? Find(table, "Model ID")->value : std::string();
    if (!declared) {
        out.note = "There is no model with the ID \"" + id + "\": the table as it is.";
        for (int k = 1; k <= table.Count(); ++k) {
            // A repeated name gets one row, at its last place: names A, B, A give rows B, A. This
            // agrees with Find, which returns the last entry.
            bool later = false;
            for (int j = k + 1; j <= table.Count(); ++j) later = later || table.Name(j) == table.Name(k);
            if (!later) out.rows.push_back(rowOf(table.Name(k), std::nullopt));
        }
    } else {
        // Rows follow the order of the declarations; table entries the model does not declare get
        // none.
        for (const ParameterDeclaration& d : *declared) out.rows.push_back(rowOf(d.name, d.type, d.min, d.max));
    }
    if (articles.unappliedEdits) {
        const std::string edits = "The text pane holds edits that are not applied yet; the model reads the values below.";
        out.note = out.note.empty() ? edits : edits + " " + out.note;
    }
    return out;
}

}  // namespace vantrel
