#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/app_error.h"

namespace vantrel {

// Conversions to 16- and 32-bit integers: nearest whole number, a half going
// to the even neighbour; outside the range they raise the overflow error.
std::int16_t CInt(double value);
std::int32_t CLng(double value);

// Text to number, independent of the locale ('.' is the decimal point).
// Blanks around the number, a sign, digits with an optional fraction and an
// optional exponent; "&H" followed by hex digits is read as a whole number.
// Anything else raises the type-mismatch error, a number beyond the double
// range the overflow error.
double TextToDouble(std::string_view text);

// The general text form of a double: up to 15 significant digits, no trailing
// zeros, no decimal point for whole numbers.
std::string GeneralNumber(double value);

// The pattern "0.00#": at least one digit before the point, two or three
// decimals.
std::string FormatNumber00Hash(double value);

// Model arithmetic: a division by zero or a result beyond the double range is
// an error, never an infinity or a NaN carried on.
double Checked(double value);
double Divide(double numerator, double denominator);

[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseDivisionByZero();

}  // namespace vantrel
