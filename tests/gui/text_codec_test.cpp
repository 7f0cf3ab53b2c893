/*
 * Checks that an article's bytes decode to the expected text, encoding and line-end flag, and that
 * encoding these three again restores the bytes. A table of cases feeds one parameterised test; a
 * separate test covers characters that Windows-1252 cannot hold.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <QString>

#include "qt/qt_text_codec.h"

namespace vantrel::test {
namespace {

using qt::ArticleEncoding;

struct DecodeCase {
    const char* name;
    std::string bytes;
    // Line ends are plain LF here even when the bytes hold CRLF; only `crlf` records the
    // difference.
    QString text;
    ArticleEncoding encoding;
    bool crlf;
};

// Names the case in test listings.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeArticleTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeArticleTest, DecodesAndRemembersEncodingAndLineEnds) {
    const DecodeCase& c = GetParam();
    qt::DecodedText d = qt::DecodeArticle(c.bytes);
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.encoding, c.encoding);
    EXPECT_EQ(d.crlf, c.crlf);
    // Encoding the decoded text gives the bytes back.
    EXPECT_EQ(qt::EncodeArticle(d.text, d.encoding, d.crlf), c.bytes);
}

// A lone E9 is not valid UTF-8, so that case expects Windows-1252, while plain ASCII expects Utf8.
// The byte order mark stays in the text as U+FEFF, so the round trip can write it back.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeArticleTest,
    ::testing::Values(DecodeCase{"Ascii", "plain\n", QStringLiteral("plain\n"), ArticleEncoding::Utf8, false},
                      DecodeCase{"Utf8", "caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9"),
                                 ArticleEncoding::Utf8, false},
                      DecodeCase{"Windows1252", "caf\xE9", QString::fromUtf8("caf\xC3\xA9"),
                                 ArticleEncoding::Windows1252, false},
                      DecodeCase{"Windows1252Euro", "\x80 5\r\n", QString::fromUtf8("\xE2\x82\xAC 5\n"),
                                 ArticleEncoding::Windows1252, true},
                      DecodeCase{"CrLf", "a\r\nb", QStringLiteral("a\nb"), ArticleEncoding::Utf8, true},
                      DecodeCase{"ByteOrderMark", "\xEF\xBB\xBFx",
                                 QString(QChar(0xFEFF)) + QStringLiteral("x"), ArticleEncoding::Utf8, false}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// E9 exists in the code page and stays one byte. U+4E2D becomes 20013, and U+1F600, two UTF-16
// units in the QString, must give the single reference 128512.
TEST(EncodeArticle, WritesWhatWindows1252LacksAsACharacterReference) {
    EXPECT_EQ(qt::EncodeArticle(QString::fromUtf8("\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"),
                                ArticleEncoding::Windows1252, false),
              "\xE9&#20013;&#128512;");
}

}  // namespace
}  // namespace vantrel::test
