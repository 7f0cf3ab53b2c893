/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions on the same pairs,
 * then the texts that have no Windows-1252 form.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/windows_1252.h"

namespace vantrel {
namespace {

TEST(Windows1252, EveryByteIsACharacterAndBack) {
    struct Case {
        std::string bytes, utf8;
    };
    for (const Case& c : {Case{"caf\xE9", "caf\xC3\xA9"}, Case{"\x80 5", "\xE2\x82\xAC 5"},
                          Case{"\x9F\xFF", "\xC5\xB8\xC3\xBF"},
                          // The free bytes stand for the control characters of their number.
                          Case{"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"}}) {
        EXPECT_EQ(Windows1252ToUtf8(c.bytes), c.utf8);
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.bytes);
    }
    // One character without a byte in the code page refuses the whole text, even beside a plain x;
    // so does a UTF-8 sequence cut short.
    for (std::string lacking : {"\xCE\xB1", "x\xE2\x88\x9A", "\xC3"})
        EXPECT_EQ(Utf8ToWindows1252(lacking), std::nullopt) << lacking;
}

}  // namespace
}  // namespace vantrel
