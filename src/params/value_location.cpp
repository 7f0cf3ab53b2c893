#include "params/value_location.h"

#include <string_view>

namespace vantrel {

namespace {

constexpr std::string_view kOpen = "<!computer:>";
constexpr std::string_view kClose = "<!.>";

bool Blank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// One segment of a block, as the parser examines it; offsets into the text.
void ExamineSegment(const std::string& text, std::size_t from, std::size_t to, const std::string& name,
                    bool entities, ValueLocation& last) {
    const std::string_view s(text.data() + from, to - from);
    const std::size_t p = s.find('=');
    if (p == std::string_view::npos || p == 0 || p + 1 == s.size()) return;
    // The parser trims blanks only, after turning line ends and tabs into them.
    std::size_t nb = 0, ne = p;
    while (nb < ne && Blank(s[nb])) ++nb;
    while (ne > nb && Blank(s[ne - 1])) --ne;
    if (nb == ne || s.substr(nb, ne - nb) != name) return;
    std::size_t c = s.find(',', p + 1);
    if (c == std::string_view::npos) c = s.size();
    std::size_t vb = p + 1, ve = c;
    while (vb < ve && Blank(s[vb])) ++vb;
    while (ve > vb && Blank(s[ve - 1])) --ve;
    if (vb == ve) vb = ve = p + 1;  // an empty value: the new one goes right after "="
    last.found = entities ? ValueFound::NotInPlace : ValueFound::At;
    last.span = {from + vb, ve - vb};
}

}  // namespace

ValueLocation LocateValue(const std::string& text, const std::string& name) {
    ValueLocation last;
    const std::string_view t = text;
    if (t.find(kOpen) == std::string_view::npos) return last;
    std::size_t search = 0;
    for (;;) {
        const std::size_t open = t.find(kOpen, search);
        if (open == std::string_view::npos) break;
        const std::size_t blockStart = open + kOpen.size();
        std::size_t endPos = t.find(kClose, blockStart);
        if (endPos == std::string_view::npos) endPos = t.size();
        const std::string_view block = t.substr(blockStart, endPos - blockStart);
        if (block.empty()) break;
        // Entities change the text the parser splits; their blocks are
        // found, not edited in place.
        const bool entities = block.find('&') != std::string_view::npos;
        std::size_t start = 0;
        std::size_t end = block.find(';');
        if (end == std::string_view::npos) end = block.size();
        for (;;) {
            ExamineSegment(text, blockStart + start, blockStart + end, name, entities, last);
            start = end + 1;
            end = block.find(';', start);
            if (end == std::string_view::npos) end = block.size();
            if (start + 1 >= block.size()) break;
        }
        if (endPos + 2 < t.size())
            search = endPos + 1;
        else
            break;
    }
    return last;
}

std::optional<std::string> WithValue(const std::string& text, const std::string& name, const std::string& value) {
    const ValueLocation at = LocateValue(text, name);
    if (at.found == ValueFound::NotInPlace) return std::nullopt;
    std::string out = text;
    if (at.found == ValueFound::At) {
        out.replace(at.span.start, at.span.length, value);
        return out;
    }
    const std::string assignment = " " + name + " = " + value + ";";
    const std::size_t lastOpen = text.rfind(kOpen);
    if (lastOpen == std::string::npos) {
        const std::string lineEnd = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
        out += std::string(kOpen) + assignment + " " + std::string(kClose) + lineEnd;
        return out;
    }
    std::size_t close = text.find(kClose, lastOpen);
    if (close == std::string::npos) close = text.size();
    // The assignment before it must end with ";", or the new one would be
    // read as the rest of its value.
    std::size_t before = close;
    while (before > lastOpen + kOpen.size() && Blank(text[before - 1])) --before;
    const bool separated = before == lastOpen + kOpen.size() || text[before - 1] == ';';
    out.insert(close, (separated ? "" : ";") + assignment + " ");
    return out;
}

}  // namespace vantrel
