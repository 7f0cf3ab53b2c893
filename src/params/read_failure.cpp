/*
 * Puts failures into plain sentences. The overload that takes an AppError recovers the type word
 * and the name from the error's description, looks the name up in the table and hands the text to
 * the overload that picks the words by error number. The table is read at the time of the call, so
 * the words quote the failed text only while the table is unchanged since the read.
 */
#include "params/read_failure.h"

#include <string_view>

#include "app/char_constants.h"
#include "app/numbers.h"
#include "params/parameter_table.h"
#include "platform/app_error.h"

namespace vantrel {

namespace {
std::string Trimmed(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Without a '\r' find gives npos, and substr then returns the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\r')); }
}  // namespace

std::string ReadFailureWords(const std::string& name, const std::string* text, ParameterType type,
                             int errorNumber) {
    if (errorNumber != err::kTypeMismatch && errorNumber != err::kOverflow) return {};
    if (!text) return name + " is missing.";
    const std::string read = Trimmed(*text);
    // Comes before the choice by error number, so that a blank entry is not reported as a text
    // that is "not a number".
    if (read.empty()) return name + " has no value.";
    const std::string head = name + " = " + read;
    if (errorNumber == err::kTypeMismatch) return head + " is not a number.";
    // Only an overflow gets this far. The integer types have bounds to quote; the others leave the
    // switch for the general sentence.
    switch (type) {
    case ParameterType::Integer16: return head + " is out of range: it must lie between -32768 and 32767.";
    case ParameterType::Integer32:
        return head + " is out of range: it must lie between -2147483648 and 2147483647.";
    case ParameterType::Float64:
    case ParameterType::Text: break;
    }
    return head + " is out of range: it is past what a number can hold.";
}

std::string ReadFailureWords(const AppError& e, const ParameterTable& table) {
    // The context a typed read appends: the type, then the name.
    static constexpr std::string_view kRead = "exception when reading and converting to type \"";
    const std::string& d = e.Description();
    const std::size_t at = d.find(kRead);
    if (at == std::string::npos) return {};
    // For type "Long", a line end and then "Vy ... ", typeWord becomes "Long" and name becomes
    // "Vy". A description that lacks one of these marks gives the empty text.
    const std::size_t typeStart = at + kRead.size();
    const std::size_t typeEnd = d.find('"', typeStart);
    const std::size_t nameStart = d.find(kCrLf, typeStart);
    if (typeEnd == std::string::npos || nameStart == std::string::npos) return {};
    const std::string typeWord = d.substr(typeStart, typeEnd - typeStart);
    ParameterType type = ParameterType::Float64;
    // "Integer" means 16 bits here and "Long" 32, which decides the bounds that are quoted.
    if (typeWord == "Integer")
        type = ParameterType::Integer16;
    else if (typeWord == "Long")
        type = ParameterType::Integer32;
    else if (typeWord != "Double")
        return {};
    const std::size_t from = nameStart + kCrLf.size();
    const std::size_t nameEnd = d.find(" ... ", from);
    if (nameEnd == std::string::npos) return {};
    const std::string name = d.substr(from, nameEnd - from);
    // The entry a read finds is the last one of the name.
    for (int k = table.Count(); k >= 1; --k)
        if (table.Name(k) == name) return ReadFailureWords(name, &table.Value(k), type, e.Number());
    // No entry has the name: null, unlike a pointer to an empty text, selects the "is missing"
    // words.
    return ReadFailureWords(name, nullptr, type, e.Number());
}

// Both bounds are inclusive, and a NaN gives the empty text because it fails both comparisons. The
// entry's own text is quoted, not the converted value.
std::string RangeWords(const std::string& name, const std::string& text, double value, double min, double max) {
    const std::string head = name + " = " + Trimmed(text);
    if (value < min) return head + " is below " + GeneralNumber(min) + ".";
    if (value > max) return head + " is above " + GeneralNumber(max) + ".";
    return {};
}

// A typed read that overflowed carries the same error number, so a caller that handles both kinds
// has to try ReadFailureWords first.
std::string ComputationFailureWords(const AppError& e) {
    if (e.Number() == err::kOverflow)
        return "the values grew past what a number can hold (" + FirstLine(e.Description()) + ").";
    if (e.Number() == err::kDivisionByZero)
        return "a value was divided by zero (" + FirstLine(e.Description()) + ").";
    return {};
}

}  // namespace vantrel
