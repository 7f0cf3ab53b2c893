/*
 * Decodes UTF-8 into code points and encodes single code points back. The decoder is strict and
 * gives no partial result: the first malformed sequence discards the whole text, while an empty
 * text gives an empty list.
 */
#include "app/utf8.h"

namespace vantrel {

namespace {

// A plain char may be signed, which would turn bytes from 0x80 up into negative numbers.
unsigned char At(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// The code points of valid UTF-8, or nothing.
}  // namespace

std::optional<std::vector<char32_t>> Utf8CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = At(s, i);
        int extra = 0;
        char32_t cp = 0;
        char32_t least = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, least = 0x10000;
        } else {
            // A continuation byte without a lead byte, or a byte from 0xF8 up.
            return std::nullopt;
        }
        // The sequence must end inside the text, otherwise the loop below would read past it.
        if (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char c = At(s, i + static_cast<std::size_t>(k));
            if ((c & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Refuses overlong forms: C0 AF would decode to 0x2F, which belongs in one byte.
        if (extra > 0 && cp < least) return std::nullopt;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Expects a code point up to 0x10FFFF that is no surrogate; it is not checked here. 0x20AC takes
// the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace vantrel
