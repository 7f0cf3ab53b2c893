/*
 * Holds two separate sets of helpers. ReplaceAll substitutes text while yielding to events, and
 * HtmlToText chains four such passes. The rest deals with a decimal comma that the parser took for
 * the start of the units: UnitsLookLikeNumber detects it and DecimalCommaWords words the advice.
 * Both rely on PlainNumber and LeadingNumber, so the advice splits the units by the same rule that
 * detected them.
 */
#include "params/text_helpers.h"

#include "platform/desktop.h"

namespace vantrel {

std::string ReplaceAll(std::string text, std::string find, std::string replacement, Desktop& desktop) {
    if (text.empty()) return {};
    // No caller passes an empty find text; the scan would never advance.
    if (find.empty()) return text;
    const std::string_view t = text;
    std::string result;
    std::size_t scan = 0;
    while (scan < t.size()) {
        desktop.DoEvents();
        std::size_t at = t.find(find, scan);
        if (at == std::string_view::npos) {
            // Nothing to replace at all: the text is the result, without a copy.
            if (scan == 0) return text;
            result.append(t.substr(scan));
            break;
        }
        // Runs once at most, at the first match: scan is past 0 from then on, since find is not
        // empty.
        if (scan == 0) result.reserve(text.size());
        result.append(t.substr(scan, at - scan));
        result.append(replacement);
        scan = at + find.size();
    }
    return result;
}

std::string HtmlToText(std::string text, Desktop& desktop) {
    // This pass comes first, so "&amp;lt;" becomes "&lt;" here and "<" in the next pass.
    // DecodeBlock in value_location.cpp repeats this order and has to change with it.
    std::string s = ReplaceAll(std::move(text), "&amp;", "&", desktop);
    s = ReplaceAll(std::move(s), "&lt;", "<", desktop);
    s = ReplaceAll(std::move(s), "&gt;", ">", desktop);
    return ReplaceAll(std::move(s), "&nbsp;", " ", desktop);
}

namespace {
std::string TrimmedBlanks(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A plain comparison, since std::isdigit is undefined for a negative char.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digit groups joined by single points or commas: "5", "250,000", "5.5".
bool PlainNumber(const std::string& t) {
    // Whether the character before was a digit. A separator needs one before it and clears the
    // flag, so ".5" and "1..5" fail; "5," fails because nothing follows the comma.
    bool digit = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (IsDigit(c)) {
            digit = true;
        } else if ((c == '.' || c == ',') && digit && i + 1 < t.size()) {
            digit = false;
        } else {
            return false;
        }
    }
    return digit;
}

// The length of the number at the start of trimmed units: digits and an
// optional exponent ("5", "05", "5E-3"), when a comma, a blank or the end
// follows; 0 otherwise.
std::size_t LeadingNumber(const std::string& t) {
    std::size_t i = 0;
    while (i < t.size() && IsDigit(t[i])) ++i;
    if (i == 0) return 0;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        const std::size_t digits = j;
        while (j < t.size() && IsDigit(t[j])) ++j;
        // The exponent counts only when it has a digit: "5E Hz" leaves i at the "E", and the
        // result is 0.
        if (j > digits) i = j;
    }
    // Other characters right after the digits make it no number, so units such as "1/s" or "3rd"
    // give 0.
    if (i == t.size() || t[i] == ',' || t[i] == ' ') return i;
    return 0;
}
}  // namespace

bool UnitsLookLikeNumber(const std::string& units) {
    const std::string t = TrimmedBlanks(units);
    if (t.empty()) return false;
    return PlainNumber(t) || LeadingNumber(t) > 0;
}

// Meant for units that UnitsLookLikeNumber accepts; for others n is 0 and the suggested number
// would end in a bare point.
std::string DecimalCommaWords(const std::string& name, const std::string& value, const std::string& units) {
    const std::string v = TrimmedBlanks(value);
    const std::string u = TrimmedBlanks(units);
    const std::string read = name + " = " + v + "," + u + " is read as " + v + " with the units " + u + ". ";
    // PlainNumber has to be asked first: LeadingNumber of "250,000" is 3 and would leave "000"
    // over as units.
    const std::size_t n = PlainNumber(u) ? u.size() : LeadingNumber(u);
    std::string rest = u.substr(n);
    // Drops the separators before the real units: "5, Hz" and "5 Hz" both leave "Hz", while "5,"
    // leaves nothing and takes the shorter sentence.
    const std::size_t b = rest.find_first_not_of(", ");
    rest = b == std::string::npos ? std::string() : rest.substr(b);
    const std::string number = v + "." + u.substr(0, n);
    if (rest.empty()) return read + "Write " + number + " for the number " + number + ".";
    return read + "Write " + number + ", " + rest + " for the number " + number + " with the units " + rest + ".";
}

}  // namespace vantrel
