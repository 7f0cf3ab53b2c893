#pragma once

#include <string>
#include <string_view>

#include "graphs/run_tables.h"

namespace vantrel {

// A CSV table turned, a piece at a time as it is written, into the text a
// spreadsheet takes from the clipboard: tabs between the fields, quotes
// undone (a tab inside a quoted field becomes a blank), a line feed after
// each row. A quote or a CR at the end of a piece waits for the next one,
// since what follows decides what it was.
class TabSeparated {
public:
    explicit TabSeparated(TableSink out) : m_out(std::move(out)) {}

    void Feed(std::string_view csv);
    // The table's end: what still waited is handed on.
    void Finish();

private:
    void Take(char c, std::string& out);

    TableSink m_out;
    bool m_quoted = false;
    bool m_quoteWaits = false;  // a quote inside a quoted field: doubled, or the field's end
    bool m_crWaits = false;     // a CR outside quotes: a row's end when LF follows
};

}  // namespace vantrel
