/*
 * Converts text between Windows-1252 and UTF-8, one character at a time, with code points as the
 * middle step. Both directions read the same table, so each byte survives the way to UTF-8 and
 * back.
 */
#include "app/windows_1252.h"

#include <vector>

#include "app/utf8.h"

namespace vantrel {

namespace {

// The characters at 0x80 to 0x9F; the rest of the code page is Latin-1. 0
// marks the five bytes that hold no character of their own.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char32_t Windows1252Char(unsigned char byte) {
    // Byte 0x80 gives 0x20AC from the table; 0x81 has a 0 there and falls through to its own
    // number.
    if (byte >= 0x80 && byte <= 0x9F && kHigh[byte - 0x80] != 0) return kHigh[byte - 0x80];
    return byte;
}

int Windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i) {
        // Mirrors the fallback of Windows1252Char. 0x2019 is found at index 18 and gives 0x92,
        // whereas U+0080 matches no entry, because that slot holds 0x20AC.
        const char32_t at = kHigh[i] != 0 ? kHigh[i] : static_cast<char32_t>(0x80 + i);
        if (at == c) return 0x80 + i;
    }
    return -1;
}

std::string Windows1252ToUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char b : bytes) AppendUtf8(out, Windows1252Char(static_cast<unsigned char>(b)));
    return out;
}

std::optional<std::string> Utf8ToWindows1252(const std::string& text) {
    const std::optional<std::vector<char32_t>> cps = Utf8CodePoints(text);
    if (!cps) return std::nullopt;
    std::string out;
    out.reserve(cps->size());
    for (char32_t c : *cps) {
        const int b = Windows1252Byte(c);
        // One character without a byte refuses the whole text, so no character is dropped or
        // replaced silently.
        if (b < 0) return std::nullopt;
        out += static_cast<char>(b);
    }
    return out;
}

}  // namespace vantrel
