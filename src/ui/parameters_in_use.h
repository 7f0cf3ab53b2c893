#pragma once

#include <map>
#include <string>
#include <vector>

#include "models/model_parameters.h"

namespace vantrel {

class ParameterTable;

// What the model of the table's "Model ID" will read, row by row, and where
// each value comes from: the table the parameters window shows.
struct ParameterRow {
    std::string name;
    std::string value;   // the value text in the table ("" when missing)
    std::string units;
    std::string readAs;  // the number or text the model will read, or the read's error
    std::string source;  // "model article", "problem article", "applied edit", or ""
    std::vector<std::string> marks;
    // What is wrong with the read in plain words, with the name and the text
    // read ("Vy = 33ooo is not a number."); "" when nothing is.
    std::string words;
    std::string lastRun;  // what the last run read, "" when it read nothing of it
};

struct ParametersInUse {
    std::string note;  // above the rows: unapplied edits, no such model
    std::vector<ParameterRow> rows;
};

// Where the rows' values may have come from.
struct ArticleTexts {
    std::string model;    // the model article's text as on disk
    std::string problem;  // the problem article's text as on disk
    // The text of the article shown, and whether it is the problem's; a
    // value whose line is gone from it (and that the other article does not
    // give) is marked.
    std::string shown;
    bool shownIsProblem = true;
    bool unappliedEdits = false;
};

// `declared` is null when no model has the table's "Model ID": the rows are
// then the table as it is. `lastRun` maps each name the last run read to the
// value text it read.
ParametersInUse RowsInUse(const ParameterTable& table, const std::vector<ParameterDeclaration>* declared,
                          const ArticleTexts& articles, const std::map<std::string, std::string>& lastRun);

// The read the model makes of `value` (null: the table lacks the name), on
// a table of that one entry, so that the text or the error is exactly the
// run's: the value as read, or the error's number and description, with
// `errorNumber` 0 when it reads.
std::string ReadAsModel(const std::string& name, const std::string* value, ParameterType type, int& errorNumber);

// The marks a row can carry.
namespace mark {
inline constexpr const char* kMissing = "missing";
inline constexpr const char* kNoNumber = "does not convert";
inline constexpr const char* kOutOfRange = "out of range";
inline constexpr const char* kNumberUnits = "units look like a number";
inline constexpr const char* kLineDeleted = "line deleted";
}  // namespace mark

}  // namespace vantrel
