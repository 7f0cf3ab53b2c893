#include "params/text_helpers.h"

#include "platform/desktop.h"

namespace vantrel {

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement,
                       Desktop& desktop) {
    if (text.empty()) return {};
    // No caller passes an empty find text; the scan would never advance.
    if (find.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t scan = 0;
    while (scan < text.size()) {
        desktop.DoEvents();
        std::size_t at = text.find(find, scan);
        if (at == std::string_view::npos) {
            result.append(text.substr(scan));
            break;
        }
        result.append(text.substr(scan, at - scan));
        result.append(replacement);
        scan = at + find.size();
    }
    return result;
}

std::string HtmlToText(std::string_view text, Desktop& desktop) {
    std::string s = ReplaceAll(text, "&amp;", "&", desktop);
    s = ReplaceAll(s, "&lt;", "<", desktop);
    s = ReplaceAll(s, "&gt;", ">", desktop);
    return ReplaceAll(s, "&nbsp;", " ", desktop);
}

}  // namespace vantrel
