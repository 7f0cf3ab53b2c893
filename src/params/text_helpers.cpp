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
        if (scan == 0) result.reserve(text.size());
        result.append(t.substr(scan, at - scan));
        result.append(replacement);
        scan = at + find.size();
    }
    return result;
}

std::string HtmlToText(std::string text, Desktop& desktop) {
    std::string s = ReplaceAll(std::move(text), "&amp;", "&", desktop);
    s = ReplaceAll(std::move(s), "&lt;", "<", desktop);
    s = ReplaceAll(std::move(s), "&gt;", ">", desktop);
    return ReplaceAll(std::move(s), "&nbsp;", " ", desktop);
}

bool UnitsLookLikeNumber(const std::string& units) {
    const std::size_t b = units.find_first_not_of(' ');
    if (b == std::string::npos) return false;
    const std::size_t e = units.find_last_not_of(' ');
    bool digit = false;
    for (std::size_t i = b; i <= e; ++i) {
        const char c = units[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if ((c == '.' || c == ',') && digit && i < e) {
            digit = false;
        } else {
            return false;
        }
    }
    return digit;
}

}  // namespace vantrel
