#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vantrel {

// Where in an article's text the parser finds the value of a parameter: the
// characters of the last assignment of that name in the parameter blocks
// (the one whose value the table keeps), without the blanks around them.
struct ValueSpan {
    std::size_t start = 0;
    std::size_t length = 0;
};

enum class ValueFound { At, Nowhere, NotInPlace };

struct ValueLocation {
    ValueFound found = ValueFound::Nowhere;
    ValueSpan span;
};

// NotInPlace: the last assignment lies in a block with character entities,
// whose text the parser reads changed, so its bytes cannot be replaced one
// for one.
ValueLocation LocateValue(const std::string& text, const std::string& name);

// The text with exactly the value's characters replaced; every other byte
// stays. A name no block assigns is added as "name = value;" before the last
// block's closing marker (a block is added at the end when the text has
// none). Nothing when the value cannot be changed in place.
std::optional<std::string> WithValue(const std::string& text, const std::string& name, const std::string& value);

}  // namespace vantrel
