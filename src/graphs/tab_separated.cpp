/*
 * Turns CSV text into tab-separated text a character at a time, holding a quote or CR that ends
 * one Feed until the next character, or Finish, settles what it means.
 */
#include "graphs/tab_separated.h"

namespace vantrel {

void TabSeparated::Take(char c, std::string& out) {
    if (m_quoteWaits) {
        m_quoteWaits = false;
        // A second quote makes a literal one, any other character ends the quoted part: "a""b",c
        // becomes a"b, a tab, then c.
        if (c == '"') {
            out += '"';
            return;
        }
        m_quoted = false;
    }
    if (m_crWaits) {
        m_crWaits = false;
        if (c == '\n') {
            out += '\n';
            return;
        }
        out += '\r';
    }
    if (m_quoted) {
        // A tab inside a field would read as a column break, so it becomes a space.
        if (c == '"')
            m_quoteWaits = true;
        else
            out += c == '\t' ? ' ' : c;
    } else if (c == '"') {
        m_quoted = true;
    } else if (c == ',') {
        out += '\t';
    } else if (c == '\r') {
        m_crWaits = true;
    } else {
        out += c;
    }
}

void TabSeparated::Feed(std::string_view csv) {
    std::string out;
    out.reserve(csv.size());
    for (const char c : csv) Take(c, out);
    if (!out.empty()) m_out(out);
}

void TabSeparated::Finish() {
    if (m_quoteWaits) {
        m_quoteWaits = false;
        m_quoted = false;
    }
    if (m_crWaits) {
        m_crWaits = false;
        m_out("\r");
    }
}

}  // namespace vantrel
