#include "app/app_state.h"

#include "app/char_constants.h"
#include "app/utf8.h"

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

// The characters of Windows-1252 at 0x80 to 0x9F; the rest of the code page
// is Latin-1. 0 marks the five bytes that hold no character.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t FromCodePage(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return kWindows1252High[b - 0x80];
    return b;
}

// The byte of a character in Windows-1252, or -1 when it has none.
int ToCodePage(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kWindows1252High[i] != 0 && kWindows1252High[i] == c) return 0x80 + i;
    return -1;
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
        const int changed = ToCodePage(ChangeCase(FromCodePage(b), wordStart));
        if (changed >= 0) out[i] = static_cast<char>(changed);
        return false;
    });
    return out;
}

}  // namespace vantrel
