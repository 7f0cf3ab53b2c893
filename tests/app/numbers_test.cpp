/*
 * Pins the number conversions, the number formats and the checked arithmetic by tables of inputs
 * and exact results. Failures are compared by error number: ErrorNumberOf runs a lambda without
 * captures and hands back the number of the AppError it throws.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/numbers.h"

namespace vantrel {
namespace {

int ErrorNumberOf(void (*f)()) {
    try {
        f();
    } catch (const AppError& e) {
        return e.Number();
    }
    // 0 stands for a call that raised no AppError; exceptions of other types pass through and fail
    // the test.
    return 0;
}

TEST(Numbers, IntegerConversionsRoundHalfToEven) {
    struct Case { double in; int out; };
    for (Case c : {Case{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2},
                   {-0.4, 0}, {32767.4, 32767}, {-32768.0, -32768}}) {
        EXPECT_EQ(CInt(c.in), c.out) << c.in;
        EXPECT_EQ(CLng(c.in), c.out) << c.in;
    }
    EXPECT_EQ(CLng(40000), 40000);
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    // Written as a subtraction because 2147483648 does not fit in a 32-bit int, so the lowest
    // value has no plain literal of that type.
    EXPECT_EQ(CLng(-2147483648.0), -2147483647 - 1);
}

TEST(Numbers, IntegerConversionsOverflowOutsideTheirRange) {
    EXPECT_EQ(ErrorNumberOf([] { CInt(32767.5); }), err::kOverflow);  // rounds to 32768
    EXPECT_EQ(ErrorNumberOf([] { CInt(40000); }), err::kOverflow);
    // The range applies to the rounded value: this one rounds to -32769 and is refused, while
    // 32767.4 rounds to 32767 and is accepted.
    EXPECT_EQ(ErrorNumberOf([] { CInt(-32768.6); }), err::kOverflow);
    EXPECT_EQ(ErrorNumberOf([] { CLng(2147483648.0); }), err::kOverflow);
    EXPECT_EQ(ErrorNumberOf([] { CLng(1e308); }), err::kOverflow);
}

TEST(Numbers, TextToDoubleReadsPlainDecimalNotationOnly) {
    struct Case { const char* text; double value; };
    // A value too small for a double reads as 0 without an error, unlike the too large ones below.
    // The &H prefix reads hexadecimal in either case: FF0000 is 255 * 65536 = 16711680.
    for (Case c : {Case{"2.5", 2.5}, {"  -3 ", -3}, {"+4", 4}, {"1e3", 1000}, {"1.5E-2", 0.015},
                   {".5", 0.5}, {"5.", 5}, {"8.85e-12", 8.85e-12}, {"&HFF0000", 16711680},
                   {"&hff", 255}, {"1e-400", 0}}) {
        EXPECT_DOUBLE_EQ(TextToDouble(c.text), c.value) << c.text;
    }
    for (const char* bad : {"", " ", "abc", "1,5", "1.2.3", "e5", "1e", "inf", "nan", "- 1", "0x10",
                            "12abc", "&H"}) {
        try {
            TextToDouble(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), err::kTypeMismatch) << bad;
        }
    }
    EXPECT_EQ(ErrorNumberOf([] { TextToDouble("1e400"); }), err::kOverflow);
    EXPECT_EQ(ErrorNumberOf([] { TextToDouble("-1e309"); }), err::kOverflow);
}

TEST(Numbers, GeneralNumberTextUsesFifteenSignificantDigits) {
    struct Case { double value; const char* text; };
    // The double sum 0.1 + 0.2 is slightly above 0.3; the excess lies past the fifteenth digit and
    // drops out.
    for (Case c : {Case{100, "100"}, {0, "0"}, {2.5, "2.5"}, {-0.125, "-0.125"}, {0.1 + 0.2, "0.3"},
                   {1.0 / 3, "0.333333333333333"}, {1e20, "1E+20"}, {123456789012345678.0, "1.23456789012346E+17"},
                   {1e-7, "1E-07"}}) {
        EXPECT_EQ(GeneralNumber(c.value), c.text) << c.value;
    }
}

TEST(Numbers, PatternWithTwoOrThreeDecimals) {
    struct Case { double value; const char* text; };
    // Two decimals are shown even when zero, a third when it is not zero after rounding: 0.1 gives
    // 0.10, and 12.3456 gives 12.346.
    for (Case c : {Case{0, "0.00"}, {1, "1.00"}, {0.5, "0.50"}, {0.125, "0.125"}, {-0.3333, "-0.333"},
                   {12.3456, "12.346"}, {0.1, "0.10"}}) {
        EXPECT_EQ(FormatNumber00Hash(c.value), c.text) << c.value;
    }
}

TEST(Numbers, CheckedArithmeticRefusesInfinities) {
    EXPECT_EQ(ErrorNumberOf([] { Divide(1, 0); }), err::kDivisionByZero);
    // The product is already infinite when Checked receives it, so the test is on the result and
    // not on the factors.
    EXPECT_EQ(ErrorNumberOf([] { Checked(1e308 * 10); }), err::kOverflow);
    EXPECT_DOUBLE_EQ(Divide(1, 4), 0.25);
}

}  // namespace
}  // namespace vantrel
