#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include "platform/controls.h"
#include "qt/qt_event_guard.h"
#include "qt/qt_text_pane.h"
#include "support/scripted_desktop.h"

namespace vantrel::test {
namespace {

class TextPaneTest : public ::testing::Test {
protected:
    TextPaneTest() : guard(desktop), host(std::make_unique<QWidget>()) {
        pane.SetGeometry(0, 0, 6000, 3000);
        pane.SetVisible(true);
        pane.onChange = [this] { ++changes; };
        binding = std::make_unique<qt::QtTextPane>(pane, host.get(), guard);
        host->resize(500, 300);
        host->show();
    }
    QPlainTextEdit& Edit() { return *binding->Widget(); }
    // Types as a keyboard does, also characters beyond ASCII.
    void Type(const QString& text) {
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(&Edit(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(&Edit(), &release);
        }
    }
    void TypeAtEnd(const QString& text) {
        QTest::keyClick(&Edit(), Qt::Key_End, Qt::ControlModifier);
        Type(text);
    }

    ScriptedDesktop desktop;
    qt::EventGuard guard;
    TextPane pane;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<qt::QtTextPane> binding;
    int changes = 0;
};

struct Sample {
    const char* name;
    std::string bytes;
    QString shown;       // as the user reads it
    std::string afterX;  // the bytes after typing "x" at the end
};

// Names the case in test listings.
void PrintTo(const Sample& c, std::ostream* os) {
    *os << c.name;
}

class TextPaneSampleTest : public TextPaneTest, public ::testing::WithParamInterface<Sample> {};

TEST_P(TextPaneSampleTest, ShowsTheBytesDecodedAndHandsEditsBackInTheSameForm) {
    const Sample& s = GetParam();
    pane.SetText(s.bytes);
    EXPECT_EQ(binding->ShownText(), s.shown);

    pane.SetLocked(false);
    changes = 0;
    TypeAtEnd("x");
    EXPECT_EQ(pane.Text(), s.afterX);
    EXPECT_EQ(changes, 1);

    // Typed and taken back: the original bytes, exactly.
    QTest::keyClick(&Edit(), Qt::Key_Backspace);
    EXPECT_EQ(pane.Text(), s.bytes);
    EXPECT_EQ(changes, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, TextPaneSampleTest,
    ::testing::Values(
        Sample{"Utf8Lf", "caf\xC3\xA9\nend", QString::fromUtf8("caf\xC3\xA9\nend"), "caf\xC3\xA9\nendx"},
        Sample{"Utf8CrLf", "a\r\nb\r\n", QStringLiteral("a\nb\n"), "a\r\nb\r\nx"},
        Sample{"Windows1252CrLf", "caf\xE9 \xA0\x80\r\nend",
               QString::fromUtf8("caf\xC3\xA9 \xC2\xA0\xE2\x82\xAC\nend"), "caf\xE9 \xA0\x80\r\nendx"},
        Sample{"Utf8ByteOrderMark", "\xEF\xBB\xBFhi", QString(QChar(0xFEFF)) + QStringLiteral("hi"),
               "\xEF\xBB\xBFhix"},
        Sample{"Empty", "", QString(), "x"}),
    [](const ::testing::TestParamInfo<Sample>& info) { return std::string(info.param.name); });

TEST_F(TextPaneTest, ANewLineTypedKeepsTheTextsLineEnds) {
    pane.SetText("one\r\ntwo");
    pane.SetLocked(false);
    TypeAtEnd("");
    QTest::keyClick(&Edit(), Qt::Key_Return);
    Type(QString::fromUtf8("\xC3\xA9"));
    EXPECT_EQ(pane.Text(), "one\r\ntwo\r\n\xC3\xA9");
}

// One character typed into an article with mixed line ends changes that
// one character of its bytes; a line the user adds ends in the main style.
TEST_F(TextPaneTest, OneTypedCharacterChangesOneCharacterOfAnArticleWithMixedLineEnds) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string afterX;       // "x" typed at the end of the first line
        std::string afterReturn;  // then Return and "y" there
    };
    for (const Case& c : {
             Case{"UTF-8", "one\r\ntwo\nthree\rfour\r\nfive\r\n", "onex\r\ntwo\nthree\rfour\r\nfive\r\n",
                  "onex\r\ny\r\ntwo\nthree\rfour\r\nfive\r\n"},
             Case{"Windows-1252, mostly LF", "caf\xe9\ntwo\r\nthree\nfour\r", "caf\xe9x\ntwo\r\nthree\nfour\r",
                  "caf\xe9x\ny\ntwo\r\nthree\nfour\r"},
         }) {
        pane.SetText(c.bytes);
        EXPECT_EQ(binding->ShownText().count(QLatin1Char('\r')), 0) << c.what;
        pane.SetLocked(false);
        QTest::keyClick(&Edit(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(&Edit(), Qt::Key_End);
        Type("x");
        EXPECT_EQ(pane.Text(), c.afterX) << c.what;
        QTest::keyClick(&Edit(), Qt::Key_Return);
        Type("y");
        EXPECT_EQ(pane.Text(), c.afterReturn) << c.what;
        QTest::keyClick(&Edit(), Qt::Key_Backspace);
        QTest::keyClick(&Edit(), Qt::Key_Backspace);
        QTest::keyClick(&Edit(), Qt::Key_Backspace);
        EXPECT_EQ(pane.Text(), c.bytes) << c.what;
    }
}

TEST_F(TextPaneTest, ACharacterTheCodePageLacksMakesTheWholeTextUtf8) {
    pane.SetText("caf\xE9");
    pane.SetLocked(false);
    TypeAtEnd(QString::fromUtf8("\xE4\xB8\xAD"));
    // Never a character reference, whose ";" would split a parameter block.
    EXPECT_EQ(pane.Text(), "caf\xC3\xA9\xE4\xB8\xAD");
    EXPECT_TRUE(pane.WidenedToUtf8());
    // A text the program sets is taken in its own encoding again.
    pane.SetText("caf\xE9");
    EXPECT_FALSE(pane.WidenedToUtf8());
    TypeAtEnd("s");
    EXPECT_EQ(pane.Text(), "caf\xE9s");
}

TEST_F(TextPaneTest, ALockedPaneTakesNoTyping) {
    pane.SetText("fixed");
    pane.SetLocked(true);
    changes = 0;
    TypeAtEnd("x");
    EXPECT_TRUE(Edit().isReadOnly());
    EXPECT_EQ(pane.Text(), "fixed");
    EXPECT_EQ(changes, 0);
}

TEST_F(TextPaneTest, FollowsTheControlsGeometryAndVisibility) {
    pane.SetGeometry(150, 300, 3000, 1500);
    EXPECT_EQ(Edit().geometry(), QRect(10, 20, 200, 100));
    pane.SetVisible(false);
    EXPECT_FALSE(Edit().isVisible());
}

// A hidden pane takes a text set meanwhile when it is shown: it shows the
// last one set, in the pane's fixed-pitch font, and reads it back at once.
TEST_F(TextPaneTest, AHiddenPaneShowsTheLastTextSetWhenItIsShown) {
    pane.SetVisible(false);
    pane.SetText("first\r\n");
    pane.SetText("caf\xE9\r\nsecond line\r\n");
    EXPECT_EQ(binding->ShownText(), QString::fromUtf8("caf\xC3\xA9\nsecond line\n"));
    pane.SetText("third\r\n");
    pane.SetVisible(true);
    ASSERT_TRUE(Edit().isVisible());
    EXPECT_EQ(Edit().toPlainText(), QStringLiteral("third\n"));
    EXPECT_TRUE(QFontInfo(Edit().font()).fixedPitch());
    pane.SetLocked(false);
    changes = 0;
    TypeAtEnd("x");
    EXPECT_EQ(pane.Text(), "third\r\nx");
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace vantrel::test
