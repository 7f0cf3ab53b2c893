#include "params/value_location.h"

#include <string_view>
#include <utility>
#include <vector>

#include "params/parameter_table.h"
#include "params/problem_parser.h"
#include "platform/quiet_desktop.h"

namespace vantrel {

namespace {

constexpr std::string_view kOpen = "<!computer:>";
constexpr std::string_view kClose = "<!.>";

// A character of a block as the parser reads it, and the bytes of the text
// it comes from: one byte, or the whole of a character entity.
struct Read {
    char c;
    std::size_t from, to;
};

bool Matches(const std::vector<Read>& d, std::size_t at, std::string_view find) {
    if (at + find.size() > d.size()) return false;
    for (std::size_t k = 0; k < find.size(); ++k)
        if (d[at + k].c != find[k]) return false;
    return true;
}

// The block text as the parser makes it: line feeds, carriage returns and
// tabs become blanks, then the four entities are decoded in the parser's
// order, each pass on the result of the one before, left to right.
std::vector<Read> DecodeBlock(const std::string& text, std::size_t from, std::size_t to) {
    std::vector<Read> d;
    d.reserve(to - from);
    for (std::size_t i = from; i < to; ++i) {
        const char c = text[i];
        d.push_back({c == '\n' || c == '\r' || c == '\t' ? ' ' : c, i, i + 1});
    }
    static constexpr std::pair<std::string_view, char> kPasses[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&nbsp;", ' '}};
    for (const auto& [find, replacement] : kPasses) {
        std::vector<Read> out;
        out.reserve(d.size());
        for (std::size_t i = 0; i < d.size();) {
            if (Matches(d, i, find)) {
                out.push_back({replacement, d[i].from, d[i + find.size() - 1].to});
                i += find.size();
            } else {
                out.push_back(d[i++]);
            }
        }
        d = std::move(out);
    }
    return d;
}

struct Block {
    std::size_t open = 0;  // the opening marker
    std::size_t end = 0;   // the closing marker, or the end of the text
    std::vector<Read> chars;
};

struct Blocks {
    std::vector<Block> read;
    // The opening marker of the empty block at which the parser stops, if
    // it stops at one.
    std::size_t stop = std::string::npos;
};

// The blocks the parser reads, found as it finds them.
Blocks ReadBlocks(const std::string& text) {
    Blocks out;
    const std::string_view t = text;
    std::size_t search = 0;
    for (;;) {
        const std::size_t open = t.find(kOpen, search);
        if (open == std::string_view::npos) break;
        const std::size_t start = open + kOpen.size();
        std::size_t end = t.find(kClose, start);
        if (end == std::string_view::npos) end = t.size();
        std::vector<Read> chars = DecodeBlock(text, start, end);
        if (chars.empty()) {
            out.stop = open;
            break;
        }
        out.read.push_back({open, end, std::move(chars)});
        if (end + 2 < t.size())
            search = end + 1;
        else
            break;
    }
    return out;
}

std::string Chars(const std::vector<Read>& d) {
    std::string s;
    s.reserve(d.size());
    for (const Read& r : d) s += r.c;
    return s;
}

void Trim(std::string_view s, std::size_t& b, std::size_t& e) {
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
}

// One segment [a, b) of a block, as the parser examines it.
void ExamineSegment(const Block& block, const std::string& s, std::size_t a, std::size_t b,
                    const std::string& name, ValueLocation& last) {
    const std::string_view seg(s.data() + a, b - a);
    const std::size_t p = seg.find('=');
    if (p == std::string_view::npos || p == 0 || p + 1 == seg.size()) return;
    std::size_t nb = 0, ne = p;
    Trim(seg, nb, ne);
    if (nb == ne || seg.substr(nb, ne - nb) != name) return;
    std::size_t c = seg.find(',', p + 1);
    if (c == std::string_view::npos) c = seg.size();
    std::size_t vb = p + 1, ve = c;
    Trim(seg, vb, ve);
    last.found = ValueFound::At;
    last.entities = false;
    if (vb == ve) {
        // An empty value: the new one goes right after "=".
        last.span = {block.chars[a + p].to, 0};
        return;
    }
    const std::size_t from = block.chars[a + vb].from, to = block.chars[a + ve - 1].to;
    last.span = {from, to - from};
    for (std::size_t k = a + vb; k < a + ve; ++k)
        if (block.chars[k].to - block.chars[k].from > 1) last.entities = true;
}

ValueLocation Locate(const Blocks& blocks, const std::string& name) {
    ValueLocation last;
    for (const Block& block : blocks.read) {
        const std::string s = Chars(block.chars);
        std::size_t start = 0;
        std::size_t end = s.find(';');
        if (end == std::string::npos) end = s.size();
        for (;;) {
            ExamineSegment(block, s, start, end, name, last);
            start = end + 1;
            end = s.find(';', start);
            if (end == std::string::npos) end = s.size();
            if (start + 1 >= s.size()) break;
        }
    }
    return last;
}

std::string Escaped(const std::string& v) {
    std::string out;
    out.reserve(v.size());
    for (char c : v) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// The text with the assignment written: in place, or added where the parser
// reads it.
std::string Written(const std::string& text, const Blocks& blocks, const ValueLocation& at,
                    const std::string& name, const std::string& value) {
    std::string out = text;
    if (at.found == ValueFound::At) {
        out.replace(at.span.start, at.span.length, value);
        return out;
    }
    const std::string assignment = " " + name + " = " + value + ";";
    if (text.find(kOpen) == std::string::npos) {
        // The text's own line end; CR LF when it has none, as a save adds.
        const bool lf = text.find("\r\n") == std::string::npos && text.find('\n') != std::string::npos;
        const std::string lineEnd = lf ? "\n" : "\r\n";
        out += std::string(kOpen) + assignment + " " + std::string(kClose) + lineEnd;
        return out;
    }
    if (blocks.read.empty()) {
        // The parser stops at an empty first block: a block of its own before it.
        out.insert(blocks.stop, std::string(kOpen) + assignment + " " + std::string(kClose));
        return out;
    }
    const Block& last = blocks.read.back();
    // The assignment before it must end with ";", or the new one would be
    // read as the rest of its value.
    std::size_t before = last.chars.size();
    while (before > 0 && last.chars[before - 1].c == ' ') --before;
    const bool separated = before == 0 || last.chars[before - 1].c == ';';
    // A blank before the ";" keeps it from ending an entity the block ends with.
    const bool blankBefore =
        last.end > 0 && std::string_view(" \r\n\t").find(text[last.end - 1]) != std::string_view::npos;
    out.insert(last.end, (separated ? "" : blankBefore ? ";" : " ;") + assignment + " ");
    return out;
}

struct Entry {
    std::string name, value, units;
    bool operator==(const Entry&) const = default;
};

class CountingDesktop : public QuietDesktop {
public:
    int MsgBox(const std::string& text, int style) override {
        ++boxes;
        return QuietDesktop::MsgBox(text, style);
    }
    int boxes = 0;
};

struct Parsed {
    std::vector<Entry> entries;
    int warnings = 0;
};

Parsed ParseEntries(const std::string& text) {
    CountingDesktop desktop;
    ParameterTable table;
    ParseProblem(text, table, desktop);
    Parsed out;
    for (int k = 1; k <= table.Count(); ++k)
        out.entries.push_back({table.Name(k), table.Value(k), table.Units(k)});
    out.warnings = desktop.boxes;
    return out;
}

const Entry* LastOf(const std::vector<Entry>& entries, const std::string& name) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

// What the parser would make of the edited text instead.
std::string WhatIsReadInstead(const Parsed& read, const Parsed& expected, const std::string& name) {
    const Entry* got = LastOf(read.entries, name);
    const Entry* want = LastOf(expected.entries, name);
    if (!got) return "the article would not read its assignment";
    if (want && got->value != want->value) return "the article would read it as \"" + got->value + "\"";
    if (want && got->units != want->units)
        return "the article would read its units as \"" + got->units + "\"";
    return "the article would read the assignments around it differently";
}

}  // namespace

ValueLocation LocateValue(const std::string& text, const std::string& name) {
    return Locate(ReadBlocks(text), name);
}

std::string WhyNotReadBack(const std::string& value) {
    if (value.find(';') != std::string::npos) return "\";\" ends an assignment";
    if (value.find(',') != std::string::npos) return "\",\" begins the units";
    if (value.find_first_of("\r\n\t") != std::string::npos) return "line breaks and tabs are read as blanks";
    if (!value.empty() && (value.front() == ' ' || value.back() == ' '))
        return "blanks at the ends of a value are dropped";
    // Entities end with ";" too; anything else is decided by parsing.
    return {};
}

std::optional<std::string> WithValue(const std::string& text, const std::string& name,
                                     const std::string& value, std::string* why) {
    auto refuse = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (std::string reason = WhyNotReadBack(value); !reason.empty()) return refuse(std::move(reason));

    const Blocks blocks = ReadBlocks(text);
    const ValueLocation at = Locate(blocks, name);
    const Parsed before = ParseEntries(text);
    Parsed expected = before;
    bool had = false;
    for (Entry& e : expected.entries)
        if (e.name == name) e.value = value, had = true;
    if (!had) expected.entries.push_back({name, value, ""});

    // The way the block's author wrote it first; the other way when that
    // one does not read back. A value made empty keeps a blank after "=",
    // without which the parser would not take the assignment.
    const bool escapedFirst = at.found == ValueFound::At && at.entities;
    std::vector<std::pair<std::string, std::string>> forms;  // name, value as written
    for (bool escaped : {escapedFirst, !escapedFirst}) {
        const std::string n = at.found == ValueFound::At ? name : (escaped ? Escaped(name) : name);
        const std::string v = escaped ? Escaped(value) : value;
        forms.emplace_back(n, v);
        if (value.empty()) forms.emplace_back(n, " ");
    }
    std::optional<Parsed> first;
    for (const auto& [n, v] : forms) {
        std::string edited = Written(text, blocks, at, n, v);
        Parsed read = ParseEntries(edited);
        if (read.entries == expected.entries && read.warnings <= before.warnings) {
            if (why) why->clear();
            return edited;
        }
        if (!first) first = std::move(read);
    }
    return refuse(WhatIsReadInstead(*first, expected, name));
}

}  // namespace vantrel
