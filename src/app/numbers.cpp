/*
 * Converts doubles to integers and to text, and text to doubles, so that bad input or a result out
 * of range ends in an AppError and not in an infinity, a NaN or a wrapped integer. TextToDouble
 * checks the syntax itself and leaves the value to from_chars, while the text writers build on
 * to_chars, so the locale has no influence. Nothing here keeps state, and the functions can be
 * called in any order.
 */
#include "app/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace vantrel {

void RaiseOverflow() { throw AppError(err::kOverflow, "Overflow"); }
void RaiseDivisionByZero() { throw AppError(err::kDivisionByZero, "Division by zero"); }

namespace {

// The finite test has to come first: a NaN compares false with everything, so the range tests in
// CInt and CLng would let it through to the cast.
double RoundHalfEven(double value) {
    if (!std::isfinite(value)) RaiseOverflow();
    return std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
}

[[noreturn]] void RaiseTypeMismatch() { throw AppError(err::kTypeMismatch, "Type mismatch"); }

// The power of ten of the first significant digit of a checked decimal text,
// enough to tell a value too large from one too small.
long DecimalMagnitude(std::string_view t) {
    // Expects text whose sign is stripped and whose syntax is checked. 250 gives 2, 0.004 gives
    // -3, and 0.001e5 gives -3 + 5 = 2.
    std::size_t i = 0;
    long integerDigits = 0, leadingFractionZeros = 0;
    bool significant = false;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        if (t[i] != '0') significant = true;
        if (significant) ++integerDigits;
        ++i;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (!significant && i < t.size() && t[i] == '0') { ++leadingFractionZeros; ++i; }
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    }
    long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negative = i < t.size() && t[i] == '-';
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        // Stopping once the exponent has reached 100000 keeps it below 1000000, so a long run of
        // digits cannot overflow the long.
        for (; i < t.size() && exponent < 100000; ++i) exponent = exponent * 10 + (t[i] - '0');
        if (negative) exponent = -exponent;
    }
    long magnitude = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
    return magnitude + exponent;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::int16_t CInt(double value) {
    double r = RoundHalfEven(value);
    // The range is tested after rounding and before the cast, because casting a double outside the
    // target's range is undefined. 32767.5 rounds to 32768 and is refused; -32768.5 rounds to
    // -32768 and passes.
    if (r < -32768.0 || r > 32767.0) RaiseOverflow();
    return static_cast<std::int16_t>(r);
}

std::int32_t CLng(double value) {
    double r = RoundHalfEven(value);
    if (r < -2147483648.0 || r > 2147483647.0) RaiseOverflow();
    return static_cast<std::int32_t>(r);
}

double TextToDouble(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    std::string_view t = text.substr(b, e - b);
    if (t.empty()) RaiseTypeMismatch();

    if (t.size() > 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h')) {
        std::uint64_t v = 0;
        auto [p, ec] = std::from_chars(t.data() + 2, t.data() + t.size(), v, 16);
        // Hex text is read as unsigned: &HFFFF is 65535, and &HFFFFFFFF, or 4294967295, is the
        // largest value accepted.
        if (ec == std::errc::result_out_of_range || (ec == std::errc() && v > 0xFFFFFFFFull))
            RaiseOverflow();
        if (ec != std::errc() || p != t.data() + t.size()) RaiseTypeMismatch();
        return static_cast<double>(v);
    }

    bool negative = false;
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        // from_chars does not take a plus sign, so the sign is removed here and applied at the
        // end. A second sign then fails the digit check.
        t.remove_prefix(1);
    }
    // Only plain decimal notation: digits, an optional point and fraction, an
    // optional exponent. from_chars would also take "inf" and "nan".
    std::size_t i = 0, digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') { ++i; ++digits; }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') { ++i; ++digits; }
    }
    // Both "5." and ".5" have a digit and pass; a lone point or a lone sign does not.
    if (digits == 0) RaiseTypeMismatch();
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < t.size() && t[j] >= '0' && t[j] <= '9') { ++j; ++expDigits; }
        if (expDigits == 0) RaiseTypeMismatch();
        i = j;
    }
    if (i != t.size()) RaiseTypeMismatch();

    double v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    // from_chars reports too large and too small with the same code. 1e400 has magnitude 400 and
    // overflows, 1e-400 has -400 and reads as 0.
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; only a value too large is an overflow.
        if (DecimalMagnitude(t) < 0) return 0.0;
        RaiseOverflow();
    }
    if (ec != std::errc() || p != t.data() + t.size()) RaiseTypeMismatch();
    if (!std::isfinite(v)) RaiseOverflow();
    return negative ? -v : v;
}

std::string GeneralNumber(double value) {
    if (!std::isfinite(value)) RaiseOverflow();
    // Also catches negative zero, which to_chars would write as "-0".
    if (value == 0) return "0";
    char buffer[64];
    // Fifteen digits drop the binary rounding noise: 0.1 + 0.2 comes out as 0.3. The exponent form
    // starts at 1E+15.
    auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (ec != std::errc()) RaiseOverflow();
    std::string s(buffer, p);
    // to_chars writes "1e+20"; the program's number text writes "1E+20".
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

std::string FormatNumber00Hash(double value) {
    if (!std::isfinite(value)) RaiseOverflow();
    // The largest double has 309 digits before the point, so a sign, the point and three decimals
    // still fit.
    char buffer[400];
    auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    if (ec != std::errc()) RaiseOverflow();
    std::string s(buffer, p);
    // Only the third decimal is optional: 1.500 becomes 1.50, while 2.125 stays.
    if (s.size() >= 1 && s.back() == '0') s.pop_back();
    // -0.0001 is written as -0.000 and trimmed to -0.00, so this test must follow the trim.
    if (s == "-0.00") s = "0.00";
    return s;
}

double Checked(double value) {
    if (!std::isfinite(value)) RaiseOverflow();
    return value;
}

double Divide(double numerator, double denominator) {
    // Tested before dividing, so that 0 / 0 reports a division by zero and not the overflow that
    // Checked raises for a NaN.
    if (denominator == 0.0) RaiseDivisionByZero();
    return Checked(numerator / denominator);
}

}  // namespace vantrel
