#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vantrel {

// Where in an article's text the parser finds the value of a parameter: the
// characters of the last assignment of that name in the parameter blocks it
// reads (the one whose value the table keeps), without the blanks around
// them. Character entities count as the characters the parser reads for
// them, so a value written "AT&amp;T" is the eight bytes that read "AT&T".
struct ValueSpan {
    std::size_t start = 0;
    std::size_t length = 0;
};

enum class ValueFound { At, Nowhere };

struct ValueLocation {
    ValueFound found = ValueFound::Nowhere;
    ValueSpan span;
    // The value's bytes hold a character entity.
    bool entities = false;
};

// `name` as the parser reads it, in the text's own bytes.
ValueLocation LocateValue(const std::string& text, const std::string& name);

// Why the parser could never read `value` back as it is, wherever it is
// written: "" when nothing in the value itself stands against it.
std::string WhyNotReadBack(const std::string& value);

// The text with exactly the value's characters replaced; every other byte
// stays. A name no block that the parser reads assigns is added as
// "name = value;" at the end of the last block it reads (a block is added
// when it reads none). Name and value are in the text's own encoding. A
// value in a block written with entities is written with "&amp;", "&lt;"
// and "&gt;" for "&", "<" and ">" as the block's author did.
//
// The result is parsed again: it is given only when the parser reads from it
// the same entries as from `text`, in the same order, but `name` with
// `value`, and warns of no more assignments. Otherwise nothing, and `why`
// (when given) says what stands against it.
std::optional<std::string> WithValue(const std::string& text, const std::string& name,
                                     const std::string& value, std::string* why = nullptr);

}  // namespace vantrel
