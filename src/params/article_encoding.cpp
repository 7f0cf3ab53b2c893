/*
 * Converts article files between their bytes and the text the program works on. Decoding picks the
 * encoding from the byte order mark, turns UTF-16 and UTF-32 into UTF-8 and passes other bytes
 * through unchanged; input that cannot be shown and written back comes out as its raw bytes with a
 * reason. Encoding reverses this and writes the mark again, so the encoding found on loading has
 * to be kept for saving. Two further helpers work on the text itself: one picks a final line end,
 * the other rewrites the charset declaration.
 */
#include "params/article_encoding.h"

#include "app/line_ends.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel {

namespace {

// Without the cast a byte such as 0xFF could be read as -1 where char is signed, which would spoil
// the comparisons with marks and the shifts in Unit.
unsigned char At(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Whatever is not UTF-16 counts as four bytes wide, so callers deal with FileEncoding::Bytes
// before they ask.
int UnitSize(FileEncoding e) {
    return e == FileEncoding::Utf16LE || e == FileEncoding::Utf16BE ? 2 : 4;
}
bool BigEndian(FileEncoding e) { return e == FileEncoding::Utf16BE || e == FileEncoding::Utf32BE; }

// Reads one code unit; the caller makes sure that all its bytes exist. The bytes 41 00 give 0x0041
// in little-endian order and 0x4100 in big-endian order.
std::uint32_t Unit(const std::string& s, std::size_t at, int size, bool big) {
    std::uint32_t v = 0;
    for (int k = 0; k < size; ++k) {
        const std::uint32_t b = At(s, at + static_cast<std::size_t>(k));
        v |= big ? b << (8 * (size - 1 - k)) : b << (8 * k);
    }
    return v;
}

void PutUnit(std::string& out, std::uint32_t v, int size, bool big) {
    for (int k = 0; k < size; ++k) {
        const int shift = big ? 8 * (size - 1 - k) : 8 * k;
        out += static_cast<char>((v >> shift) & 0xFF);
    }
}

// The text is the whole input, not the part decoded so far, so nothing of the file is lost when
// decoding stops midway.
DecodedArticle Unfaithful(const std::string& bytes, FileEncoding encoding, std::string why) {
    DecodedArticle d;
    d.text = bytes;
    d.encoding = encoding;
    d.faithful = false;
    d.why = std::move(why);
    return d;
}

// Changes ASCII letters only and keeps the length, so a position found in the lowered copy is also
// valid in the original.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

bool IsValidUtf8Text(const std::string& bytes) { return Utf8CodePoints(bytes).has_value(); }

const char* EncodingName(FileEncoding encoding) {
    switch (encoding) {
    case FileEncoding::Utf16LE: return "UTF-16LE";
    case FileEncoding::Utf16BE: return "UTF-16BE";
    case FileEncoding::Utf32LE: return "UTF-32LE";
    case FileEncoding::Utf32BE: return "UTF-32BE";
    case FileEncoding::Bytes: break;
    }
    return "8-bit";
}

DecodedArticle DecodeArticleFile(const std::string& bytes) {
    auto starts = [&](std::initializer_list<unsigned char> mark) {
        if (bytes.size() < mark.size()) return false;
        std::size_t i = 0;
        for (unsigned char m : mark)
            if (At(bytes, i++) != m) return false;
        return true;
    };
    FileEncoding encoding = FileEncoding::Bytes;
    // UTF-32LE's mark begins with UTF-16LE's, so it is looked for first.
    if (starts({0xFF, 0xFE, 0x00, 0x00}))
        encoding = FileEncoding::Utf32LE;
    else if (starts({0x00, 0x00, 0xFE, 0xFF}))
        encoding = FileEncoding::Utf32BE;
    else if (starts({0xFF, 0xFE}))
        encoding = FileEncoding::Utf16LE;
    else if (starts({0xFE, 0xFF}))
        encoding = FileEncoding::Utf16BE;

    // Bytes without one of the four marks are not checked for valid UTF-8. A UTF-8 mark is not
    // looked for either: it stays in the text and is written back with it.
    if (encoding == FileEncoding::Bytes) {
        if (bytes.find('\0') != std::string::npos)
            return Unfaithful(bytes, encoding, "it holds NUL bytes, which a text cannot show");
        DecodedArticle d;
        d.text = bytes;
        return d;
    }

    const int size = UnitSize(encoding);
    const bool big = BigEndian(encoding);
    // Once the size is a multiple of the unit, each read at a unit's start in the loop below stays
    // inside the bytes.
    if ((bytes.size() % static_cast<std::size_t>(size)) != 0)
        return Unfaithful(bytes, encoding, std::string("its ") + EncodingName(encoding) + " text ends in the middle of a character");
    std::string text;
    text.reserve(bytes.size());
    // The mark is exactly one unit long in both widths, so decoding starts at the second unit; a
    // file with nothing but its mark gives an empty text.
    for (std::size_t i = static_cast<std::size_t>(size); i < bytes.size(); i += static_cast<std::size_t>(size)) {
        std::uint32_t cp = Unit(bytes, i, size, big);
        // A high surrogate needs a low one after it. D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. At the end of the file low is 0, which fails the range test like any
        // other wrong unit.
        if (size == 2 && cp >= 0xD800 && cp <= 0xDBFF) {
            const std::size_t next = i + 2;
            const std::uint32_t low = next < bytes.size() ? Unit(bytes, next, 2, big) : 0;
            if (low < 0xDC00 || low > 0xDFFF)
                return Unfaithful(bytes, encoding, std::string("its ") + EncodingName(encoding) + " text holds a broken character");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            // Moves to the second half of the pair; the loop's own step then passes it.
            i = next;
        } else if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            // Reached by a low surrogate without a high one in UTF-16, and in UTF-32 by a
            // surrogate or a value above the last code point.
            return Unfaithful(bytes, encoding, std::string("its ") + EncodingName(encoding) + " text holds a broken character");
        }
        if (cp == 0) return Unfaithful(bytes, encoding, "it holds NUL characters, which a text cannot show");
        AppendUtf8(text, static_cast<char32_t>(cp));
    }
    DecodedArticle d;
    d.text = std::move(text);
    d.encoding = encoding;
    return d;
}

std::string EncodeArticleFile(const std::string& text, FileEncoding encoding) {
    if (encoding == FileEncoding::Bytes) return text;
    const int size = UnitSize(encoding);
    const bool big = BigEndian(encoding);
    std::optional<std::vector<char32_t>> cps = Utf8CodePoints(text);
    std::string out;
    // An upper bound: a code point has at least one byte in UTF-8 and needs no more than that many
    // units here. The 4 leaves room for the mark.
    out.reserve(text.size() * static_cast<std::size_t>(size) + 4);
    // U+FEFF put out in the chosen width and byte order is the very mark that DecodeArticleFile
    // looks for.
    PutUnit(out, 0xFEFF, size, big);
    if (!cps) return out;
    for (char32_t cp : *cps) {
        if (size == 2 && cp >= 0x10000) {
            // The reverse of the pairing in the decoder: 0x1F600 leaves 0xF600, whose upper ten
            // bits give D83D and lower ten DE00.
            const std::uint32_t v = static_cast<std::uint32_t>(cp) - 0x10000;
            PutUnit(out, 0xD800 + (v >> 10), 2, big);
            PutUnit(out, 0xDC00 + (v & 0x3FF), 2, big);
        } else {
            PutUnit(out, static_cast<std::uint32_t>(cp), size, big);
        }
    }
    return out;
}

std::string MissingLineEnd(const std::string& text) {
    // A lone CR at the end counts as a line end too.
    if (!text.empty() && (text.back() == '\n' || text.back() == '\r')) return {};
    return MainLineEnd(SplitLines(text).ends, "\r\n");
}

// Searches run in the lowered copy and edits are made in out, so the letters outside the replaced
// values keep their case.
std::string DeclareUtf8(const std::string& html) {
    const std::string lower = Lower(html);
    std::string out = html;
    bool declared = false;
    // Every "charset=" inside a tag names the document's encoding: a meta
    // charset or the charset of a content type. Replaced from the end, so
    // that earlier positions stay valid.
    std::vector<std::size_t> found;
    for (std::size_t at = lower.find("charset"); at != std::string::npos; at = lower.find("charset", at + 7)) {
        // The nearest '<' before the word must have no '>' after it; otherwise the word stands in
        // running text and not inside a tag.
        const std::size_t open = lower.rfind('<', at);
        const std::size_t close = lower.rfind('>', at);
        if (open == std::string::npos || (close != std::string::npos && close > open)) continue;
        // Only meta tags count, so the charset attribute of a script or link tag keeps its value.
        if (lower.compare(open, 5, "<meta") != 0) continue;
        found.push_back(at);
    }
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        std::size_t p = *it + 7;
        while (p < lower.size() && (lower[p] == ' ' || lower[p] == '\t')) ++p;
        // The word without an equals sign, as in name="charset", is left alone and does not count
        // as a declaration.
        if (p >= lower.size() || lower[p] != '=') continue;
        ++p;
        while (p < lower.size() && (lower[p] == ' ' || lower[p] == '\t')) ++p;
        // In charset="x" the quote opens the value itself and is stepped over. In
        // content="text/html; charset=x" the value starts right after the equals sign and the
        // quote that closes content ends it. Either way the quotes survive the replacement.
        const bool quoted = p < lower.size() && (lower[p] == '"' || lower[p] == '\'');
        const std::size_t start = quoted ? p + 1 : p;
        std::size_t end = start;
        while (end < lower.size() && lower[end] != '"' && lower[end] != '\'' && lower[end] != ';' &&
               lower[end] != ' ' && lower[end] != '>' && lower[end] != '/')
            ++end;
        out.replace(start, end - start, "utf-8");
        declared = true;
    }
    if (declared) return out;
    const std::size_t head = lower.find("<head");
    // With no head tag to put the declaration in, the text is returned as it came.
    if (head == std::string::npos) return out;
    const std::size_t headEnd = lower.find('>', head);
    if (headEnd == std::string::npos) return out;
    out.insert(headEnd + 1, "<meta charset=\"utf-8\">");
    return out;
}

}  // namespace vantrel
