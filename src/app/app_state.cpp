#include "app/app_state.h"

#include "app/char_constants.h"
#include "app/utf8.h"
#include "app/windows_1252.h"

#include <locale.h>
#include <optional>
#include <vector>
#include <wctype.h>

namespace vantrel {

void AppState::InitCharConstants() {
    TabChar = std::string(kTab);
    CrChar = std::string(kCr);
    LfChar = std::string(kLf);
    CrLfChars = std::string(kCrLf);
}

namespace {

// Letters of every script change case by the rules of Unicode (the C.UTF-8
// locale, which every glibc system has); without it, only A to Z do.
locale_t CaseRules() {
    static const locale_t rules = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return rules;
}

char32_t ChangeCase(char32_t c, bool upper) {
    if (locale_t rules = CaseRules())
        return static_cast<char32_t>(upper ? towupper_l(static_cast<wint_t>(c), rules)
                                           : towlower_l(static_cast<wint_t>(c), rules));
    if (upper && c >= U'a' && c <= U'z') return c - U'a' + U'A';
    if (!upper && c >= U'A' && c <= U'Z') return c - U'A' + U'a';
    return c;
}

template <class Each>
void ForEachWordLetter(std::size_t count, Each each) {
    bool wordStart = true;
    for (std::size_t i = 0; i < count; ++i) wordStart = each(i, wordStart);
}

}  // namespace

std::string ProperCase(const std::string& text) {
    // Folder names are UTF-8 where they are valid UTF-8, and Windows-1252
    // bytes otherwise, as captions are shown.
    if (std::optional<std::vector<char32_t>> cps = Utf8CodePoints(text)) {
        std::string out;
        out.reserve(text.size());
        ForEachWordLetter(cps->size(), [&](std::size_t i, bool wordStart) {
            const char32_t c = (*cps)[i];
            if (c == U' ') {
                out += ' ';
                return true;
            }
            AppendUtf8(out, ChangeCase(c, wordStart));
            return false;
        });
        return out;
    }
    std::string out = text;
    ForEachWordLetter(out.size(), [&](std::size_t i, bool wordStart) {
        const unsigned char b = static_cast<unsigned char>(out[i]);
        if (b == ' ') return true;
        const int changed = Windows1252Byte(ChangeCase(Windows1252Char(b), wordStart));
        if (changed >= 0) out[i] = static_cast<char>(changed);
        return false;
    });
    return out;
}

}  // namespace vantrel
