// The window with a large system font and under dark and high-contrast
// palettes: every text of the control panel, the captions and the status
// line fit their boxes, the panel lies inside the window, and what the
// program colours itself follows the palette where nothing fixes its colour.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "gui/support/conductor_library.h"
#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "qt/qt_slide_slider.h"
#include "qt/qt_surface.h"
#include "run/run_control.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

// Runs one parameterised test of the real window under several application fonts and palettes. The
// fixture applies a look before the test body creates the window, and puts the saved font and
// palette back afterwards. The test first brings the window into a state with every text present,
// by loading a problem, running it and opening the slide. It then measures texts against the room
// their widgets leave and gathers the misfits in one list, so that a failure names them together.
QPalette Dark() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    p.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
    p.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    p.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    p.setColor(QPalette::ButtonText, QColor(0xE0, 0xE0, 0xE0));
    return p;
}

QPalette HighContrast() {
    QPalette p;
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, Qt::yellow);
    p.setColor(QPalette::Button, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::white);
    return p;
}

struct Look {
    const char* name;
    double points;
    QPalette palette;
    // When false, `palette` is ignored: Font16 carries a default QPalette that is never applied.
    bool ownPalette;  // false: the style's own
};
// GoogleTest finds this by argument type and prints the look's name instead of its raw bytes.
void PrintTo(const Look& l, std::ostream* os) {
    *os << l.name;
}

// The ampersand that marks a shortcut letter takes no width of its own, so "&Run" is measured as
// "Run".
QString Shown(const QString& text) {
    QString s = text;
    s.remove(QLatin1Char('&'));
    return s;
}

class LargeFontScreenTest : public ::testing::TestWithParam<Look> {
protected:
    // The initialisers save the current font and palette before the body changes them; the
    // destructor depends on that order.
    LargeFontScreenTest() : m_font(QApplication::font()), m_palette(QApplication::palette()) {
        QFont f = m_font;
        f.setPointSizeF(GetParam().points);
        QApplication::setFont(f);
        if (GetParam().ownPalette) QApplication::setPalette(GetParam().palette);
    }
    // Font and palette belong to the whole application, so without this the look would leak into
    // later tests. The window is local to the test body and is already gone here.
    ~LargeFontScreenTest() override {
        QApplication::setFont(m_font);
        QApplication::setPalette(m_palette);
    }
    QFont m_font;
    QPalette m_palette;
};

TEST_P(LargeFontScreenTest, EveryTextFitsItsBox) {
    ProgramFolder folder;
    const std::string problem = WriteSmallConductor(folder);
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(WaitForPage(window->Viewer(), problem));
    // A run gives the status line its outcome; the slide its title.
    Find<QPushButton>(*window, "cmdRun0")->click();
    // The status line holds its outcome only after the run stops, so nothing is measured before
    // then.
    ASSERT_TRUE(WaitUntil([&] { return !window->Core().Run().Running(); }));
    Find<QPushButton>(*window, "cmdDisplaySnapShot0")->click();
    ASSERT_TRUE(PaintedOnScreen(*window));
    const std::string shot = SaveShot(window->screen()->grabWindow(window->winId()).toImage(),
                                      std::string("large_font_") + GetParam().name);

    QWidget* panel = Find<QWidget>(*window, "fraMain");
    ASSERT_NE(panel, nullptr);
    const QRect inside = window->rect();
    // A widget's own position is relative to its parent; mapTo brings the panel into the window's
    // coordinates, the ones `inside` uses.
    const QRect panelBox(panel->mapTo(window.get(), QPoint(0, 0)), panel->size());
    EXPECT_TRUE(inside.contains(panelBox)) << shot;

    std::vector<std::string> cut;
    for (QAbstractButton* b : panel->findChildren<QAbstractButton*>()) {
        // isHidden is true only for a button hidden itself, so one inside a hidden parent is still
        // measured.
        if (b->isHidden()) continue;
        const int text = b->fontMetrics().horizontalAdvance(Shown(b->text()));
        // The room the style leaves for the text.
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const bool check = qobject_cast<QCheckBox*>(b) != nullptr;
        // For a check box the contents rectangle leaves out the indicator, so only the space
        // beside it counts as room.
        const int room =
            b->style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents,
                                       &option, b).width();
        // A text 92 pixels wide with room for 80 is recorded as "cmdRun0 92>80"; an exact fit
        // passes.
        if (text > room)
            cut.push_back(b->objectName().toStdString() + " " + std::to_string(text) + ">" + std::to_string(room));
    }
    for (const char* name : {"lblCurrentModel0", "lblCurrentProblem0", "lblState", "lblRunStatus"}) {
        auto* l = Find<QLabel>(*window, name);
        ASSERT_NE(l, nullptr) << name;
        const int text = l->fontMetrics().horizontalAdvance(l->text());
        // The margin is taken off both sides: a contents width of 200 with a margin of 3 leaves
        // 194.
        const int room = l->contentsRect().width() - 2 * l->margin();
        if (text > room) cut.push_back(std::string(name) + " " + std::to_string(text) + ">" + std::to_string(room));
    }
    for (QGroupBox* g : window->findChildren<QGroupBox*>()) {
        // Unlike the buttons, a group box inside a hidden parent is skipped here.
        if (!g->isVisible() || g->title().isEmpty()) continue;
        const int text = g->fontMetrics().horizontalAdvance(g->title());
        // Eight pixels of the width are held back: in a box 157 wide, a title of 150 exceeds 149
        // and is reported.
        if (text > g->width() - 8)
            cut.push_back(g->objectName().toStdString() + " " + std::to_string(text) + ">" +
                          std::to_string(g->width() - 8));
    }
    // The lambda runs only when the expectation fails, and puts each misfit on its own line.
    EXPECT_TRUE(cut.empty()) << shot << "\n" << [&] {
        std::string s;
        for (const std::string& c : cut) s += c + "\n";
        return s;
    }();

    // The slide's title lies above its picture and its slider.
    auto* slideFrame = Find<QGroupBox>(*window, "fraSnapShot");
    ASSERT_TRUE(slideFrame->isVisible()) << shot;
    EXPECT_GE(window->SnapShot().Widget()->y(), slideFrame->fontMetrics().height()) << shot;
    EXPECT_GE(window->SlideSlider().Widget()->y(), slideFrame->fontMetrics().height()) << shot;

    // The status line takes the palette's colours; the captions and the
    // state line keep the colours the window gives them.
    auto* status = Find<QLabel>(*window, "lblRunStatus");
    // Read back from the application, so the same check serves the look that keeps the style's own
    // palette.
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(status->palette().color(QPalette::Window), palette.color(QPalette::Window));
    EXPECT_EQ(status->palette().color(QPalette::WindowText), palette.color(QPalette::WindowText));
    // These colours are literals because they must be the same under every look, high contrast
    // included.
    EXPECT_EQ(Find<QLabel>(*window, "lblState")->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    EXPECT_EQ(Find<QLabel>(*window, "lblCurrentModel0")->palette().color(QPalette::Window), QColor(0, 0, 128));
}

// The last argument builds the test's name from the look's, so names must be unique and hold only
// letters, digits or underscores. The same name ends the screenshot's file name.
INSTANTIATE_TEST_SUITE_P(Looks, LargeFontScreenTest,
                         ::testing::Values(Look{"Font16", 16, QPalette(), false}, Look{"Dark", 10, Dark(), true},
                                           Look{"HighContrast16", 16, HighContrast(), true}),
                         [](const ::testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::test
