/*
 * Finds a title for an HTML article: the text of its title element or, when that is missing or
 * blank, of the heading that comes first in the page. Elements are searched for in a lower-cased
 * copy of the same length, and the positions found there cut the content out of the original. That
 * content is then reduced to plain text: tags dropped, character references decoded, runs of
 * blanks made one. The result is empty when neither source gives any text.
 */
#include "params/article_title.h"

#include <cstdlib>

#include "app/utf8.h"

namespace vantrel {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerCase(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = Lower(c);
    return out;
}

// Tells a whole tag name from the start of a longer one, so that "<title" does not match
// "<titlebar>".
bool NameEnds(char c) {
    return c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/';
}

// Where the element's content begins (after its opening tag) and ends (at
// its closing tag), in `lower`; false when there is no such element or it
// is not closed.
bool FindElement(const std::string& lower, const std::string& name, std::size_t& begin, std::size_t& end) {
    std::string open = "<";
    open += name;
    for (std::size_t at = lower.find(open); at != std::string::npos; at = lower.find(open, at + 1)) {
        const std::size_t after = at + open.size();
        if (after >= lower.size() || !NameEnds(lower[after])) continue;
        const std::size_t close = lower.find('>', after);
        if (close == std::string::npos) return false;
        std::string closeTag = "</";
        closeTag += name;
        const std::size_t closing = lower.find(closeTag, close + 1);
        // Giving up is right here: the search ran to the end of the page, so a later opening tag
        // would find no closing tag either.
        if (closing == std::string::npos) return false;
        begin = close + 1;
        end = closing;
        return true;
    }
    return false;
}

// One character reference at `at` ('&'), decoded into `out`; returns the
// length it took, or 0 when it is not one this knows.
std::size_t DecodeReference(const std::string& text, std::size_t at, bool utf8, std::string& out) {
    const std::size_t semicolon = text.find(';', at);
    // The limit keeps a bare '&' from pairing with a distant semicolon. The longest useful number
    // still fits: in "&#1114111;" the semicolon is 9 places after the '&'.
    if (semicolon == std::string::npos || semicolon - at > 10) return 0;
    const std::string name = text.substr(at + 1, semicolon - at - 1);
    const std::size_t length = semicolon - at + 1;
    static const struct {
        const char* name;
        char c;
    } named[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}};
    // Names are matched in lower case only. A non-breaking space becomes an ordinary blank, so
    // PlainText can merge it with its neighbours.
    for (const auto& n : named)
        if (name == n.name) return out += n.c, length;
    if (name.size() < 2 || name[0] != '#') return 0;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    // The digits are checked before the conversion because strtoul would also take a sign or
    // leading blanks. The length limit above leaves at most 8 of them, so the number fits an
    // unsigned long.
    const std::string digits = name.substr(hex ? 2 : 1);
    if (digits.empty() ||
        digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
        return 0;
    const unsigned long code = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
    // Zero, surrogates and values past the last code point are not characters; returning 0 leaves
    // the reference in the text as it was written.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    if (code == 0xA0) {
        out += ' ';
    } else if (utf8) {
        AppendUtf8(out, static_cast<char32_t>(code));
    } else if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        // A single-byte page holds Latin-1's letters where Windows-1252 does.
        out += static_cast<char>(code);
    } else {
        // Codes without a direct single-byte form here become a question mark, for instance
        // &#8217;.
        out += '?';
    }
    return length;
}

std::string PlainText(const std::string& html) {
    // The fragment itself decides how decoded characters are written: if it is valid UTF-8, which
    // plain ASCII also is, they go out as UTF-8, otherwise as single bytes.
    const bool utf8 = Utf8CodePoints(html).has_value();
    std::string out;
    bool blank = true;  // no blank at the start, none twice
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t close = html.find('>', i);
            // A '<' that is never closed drops the rest of the text.
            if (close == std::string::npos) break;
            // The loop's step passes the '>'. A tag leaves no blank behind, so "a<br>b" becomes
            // "ab".
            i = close;
            continue;
        }
        std::string piece;
        const std::size_t taken = c == '&' ? DecodeReference(html, i, utf8, piece) : 0;
        if (taken > 0)
            i += taken - 1;
        else
            piece.push_back(c);
        // Decoded characters obey the same blank rule as typed ones, and a '<' that came from &lt;
        // is kept as text, since tags are looked for in the source only.
        for (char p : piece) {
            const bool space = p == ' ' || p == '\t' || p == '\r' || p == '\n';
            if (space) {
                if (!blank) out += ' ';
                blank = true;
            } else {
                out += p;
                blank = false;
            }
        }
    }
    // Runs are already merged, so there is at most one blank to remove.
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

std::string ArticleTitle(const std::string& html) {
    const std::string lower = LowerCase(html);
    std::size_t begin = 0, end = 0;
    if (FindElement(lower, "title", begin, end)) {
        std::string title = PlainText(html.substr(begin, end - begin));
        if (!title.empty()) return title;
    }
    // The first heading of any level.
    std::size_t first = std::string::npos, firstEnd = 0;
    // All six levels are tried and the smallest position wins, not the highest rank: with an h1
    // whose content starts at 300 and an h2 at 100, the h2 is taken.
    for (char level = '1'; level <= '6'; ++level) {
        std::size_t b = 0, e = 0;
        const char name[] = {'h', level, '\0'};
        if (FindElement(lower, name, b, e) && b < first) first = b, firstEnd = e;
    }
    if (first == std::string::npos) return {};
    return PlainText(html.substr(first, firstEnd - first));
}

}  // namespace vantrel
