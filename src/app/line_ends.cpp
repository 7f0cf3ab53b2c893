/*
 * Carries the line breaks of a text over to an edited version that comes as bare lines. SplitLines
 * takes the original apart into lines and breaks, and MainLineEnd finds its commonest break.
 * EndsForEdit then matches edited lines to original ones, leaving only the part between the equal
 * first and last lines to Pair, and gives matched lines their old breaks.
 */
#include "app/line_ends.h"

#include <algorithm>
#include <cstdint>

namespace vantrel {

TextLines SplitLines(std::string_view text) {
    TextLines out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        out.lines.emplace_back(text.substr(start, i - start));
        // CR LF counts as one break; without the skip the LF would add an empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out.ends.emplace_back("\r\n");
            ++i;
        } else {
            out.ends.emplace_back(1, text[i]);
        }
        start = i + 1;
    }
    // The rest after the last break, even if empty, is a line too, so there is one more line than
    // breaks.
    out.lines.emplace_back(text.substr(start));
    return out;
}

std::string MainLineEnd(const std::vector<std::string>& ends, const std::string& none) {
    std::size_t crlf = 0, lf = 0, cr = 0;
    for (const std::string& end : ends) {
        if (end == "\r\n")
            ++crlf;
        else if (end == "\n")
            ++lf;
        else
            ++cr;
    }
    if (crlf + lf + cr == 0) return none;
    // A tie goes to CR LF first, then to LF.
    if (crlf >= lf && crlf >= cr) return "\r\n";
    return lf >= cr ? "\n" : "\r";
}

namespace {

// Above this many cells the middle of an edit is paired line by line in
// order, without looking for unchanged lines inside it: a typed edit is
// never that large, a pasted one keeps its ends in order all the same.
constexpr std::uint64_t kMaxDiffCells = 4'000'000;

// Pairs old[o0, o1) with new[n0, n1): the old index for each new line, or
// -1 for a line the user added.
void Pair(const std::vector<std::string>& oldLines, std::size_t o0, std::size_t o1,
          const std::vector<std::string>& newLines, std::size_t n0, std::size_t n1, std::vector<long>& pairs) {
    const std::size_t k = o1 - o0, m = n1 - n0;
    auto inOrder = [&](std::size_t oFrom, std::size_t oTo, std::size_t nFrom, std::size_t nTo) {
        for (std::size_t j = nFrom; j < nTo; ++j) {
            const std::size_t i = oFrom + (j - nFrom);
            pairs[j] = i < oTo ? static_cast<long>(i) : -1;
        }
    };
    // 1999 lines against 1999 make exactly 4,000,000 cells and are still compared.
    if (k == 0 || m == 0 || static_cast<std::uint64_t>(k + 1) * (m + 1) > kMaxDiffCells) {
        inOrder(o0, o1, n0, n1);
        return;
    }
    // The longest common run of unchanged lines, from the end backwards.
    std::vector<std::uint32_t> table((k + 1) * (m + 1), 0);
    // Cell (i, j) counts the lines that old from i and new from j can share; the extra row and
    // column stay zero.
    auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return table[i * (m + 1) + j]; };
    for (std::size_t i = k; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            at(i, j) = oldLines[o0 + i] == newLines[n0 + j] ? at(i + 1, j + 1) + 1
                                                             : std::max(at(i + 1, j), at(i, j + 1));
    std::size_t i = 0, j = 0, gapOld = 0, gapNew = 0;
    while (i < k && j < m) {
        if (oldLines[o0 + i] == newLines[n0 + j]) {
            // Changed lines before a match pair in order, so a reworded line keeps its break.
            inOrder(o0 + gapOld, o0 + i, n0 + gapNew, n0 + j);
            pairs[n0 + j] = static_cast<long>(o0 + i);
            gapOld = ++i;
            gapNew = ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    inOrder(o0 + gapOld, o1, n0 + gapNew, n1);
}

}  // namespace

std::vector<std::string> EndsForEdit(const TextLines& baseline, const std::vector<std::string>& edited,
                                     const std::string& mainEnd) {
    const std::vector<std::string>& oldLines = baseline.lines;
    const std::size_t n = oldLines.size(), m = edited.size();
    std::vector<long> pairs(m, -1);
    std::size_t prefix = 0;
    while (prefix < n && prefix < m && oldLines[prefix] == edited[prefix]) {
        pairs[prefix] = static_cast<long>(prefix);
        ++prefix;
    }
    std::size_t suffix = 0;
    // The bounds keep a line already matched from the front from being matched again.
    while (suffix < n - prefix && suffix < m - prefix && oldLines[n - 1 - suffix] == edited[m - 1 - suffix]) {
        pairs[m - 1 - suffix] = static_cast<long>(n - 1 - suffix);
        ++suffix;
    }
    Pair(oldLines, prefix, n - suffix, edited, prefix, m - suffix, pairs);

    std::vector<std::string> ends;
    if (m == 0) return ends;
    ends.reserve(m - 1);
    for (std::size_t j = 0; j + 1 < m; ++j) {
        const long i = pairs[j];
        // Added lines take the main break, and so does the old last line, which had none, once
        // something follows it.
        ends.push_back(i >= 0 && static_cast<std::size_t>(i) < baseline.ends.size() ? baseline.ends[i] : mainEnd);
    }
    return ends;
}

}  // namespace vantrel
