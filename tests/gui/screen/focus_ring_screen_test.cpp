// Where the keyboard is, seen on the screen: every stop of Tab in the window
// (the panel's buttons, the check box, the tabs, the slider and the graph
// surfaces over the black main area) is framed by a ring that stands out
// from what lies under it, in the style's palette, a dark one, a
// high-contrast one and with a large font.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QTest>

#include "gui/support/conductor_library.h"
#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "qt/qt_surface.h"
#include "run/run_control.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

QPalette Dark() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    p.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
    p.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    p.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    p.setColor(QPalette::ButtonText, QColor(0xE0, 0xE0, 0xE0));
    p.setColor(QPalette::Highlight, QColor(0x2A, 0x3F, 0x5A));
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
    p.setColor(QPalette::Highlight, Qt::yellow);
    return p;
}

struct Look {
    const char* name;
    double points;
    QPalette palette;
    bool ownPalette;  // false: the style's own
};
void PrintTo(const Look& l, std::ostream* os) {
    *os << l.name;
}

// The contrast of two colours as the accessibility guidelines count it, from
// 1 (the same) to 21 (black on white).
double Contrast(QRgb a, QRgb b) {
    auto luminance = [](QRgb c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class FocusRingScreenTest : public ::testing::TestWithParam<Look> {
protected:
    FocusRingScreenTest() : m_font(QApplication::font()), m_palette(QApplication::palette()) {
        QFont f = m_font;
        f.setPointSizeF(GetParam().points);
        QApplication::setFont(f);
        if (GetParam().ownPalette) QApplication::setPalette(GetParam().palette);
    }
    ~FocusRingScreenTest() override {
        QApplication::setFont(m_font);
        QApplication::setPalette(m_palette);
    }
    QFont m_font;
    QPalette m_palette;
};

TEST_P(FocusRingScreenTest, EveryStopOfTabIsFramedByARingThatStandsOut) {
    ProgramFolder folder;
    const std::string problem = WriteSmallConductor(folder);
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(WaitForPage(window->Viewer(), problem));
    // After a run, with the slide shown: the graphs, its slider and the
    // panel all take the focus.
    Find<QPushButton>(*window, "cmdRun0")->click();
    ASSERT_TRUE(WaitUntil([&] { return !window->Core().Run().Running(); }));
    Find<QPushButton>(*window, "cmdDisplaySnapShot0")->click();
    ASSERT_TRUE(PaintedOnScreen(*window));
    window->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() != nullptr; }, 5000));
    QWidget* ring = window->findChild<QWidget*>(QStringLiteral("focusRing"));
    ASSERT_NE(ring, nullptr);

    // Round the window once from the focus there is; the stops seen.
    auto walk = [&] {
        std::set<std::string> seen;
        for (int i = 0; i < 80; ++i) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus) return seen;
            const std::string name = focus->objectName().toStdString();
            if (!seen.insert(name).second) break;  // round the window once
            SCOPED_TRACE(name);
            EXPECT_TRUE(WaitUntil([&] { return ring->isVisible(); }, 2000));
            const QRect box(focus->mapTo(window.get(), QPoint(0, 0)), focus->size());
            const QRect framed = ring->geometry();
            // The ring frames the widget: around it, or along its parent's edge
            // where the widget fills its parent.
            EXPECT_TRUE(framed.contains(box) || box.contains(framed)) << name;

            // Each side of the ring differs clearly from what lies there without it.
            const QImage with = window->grab().toImage();
            ring->hide();
            const QImage without = window->grab().toImage();
            ring->show();
            const double dpr = with.devicePixelRatio();
            const QPoint centre = framed.center();
            const std::vector<std::pair<QPoint, QPoint>> sides = {
                {{centre.x(), framed.top()}, {0, 1}},
                {{centre.x(), framed.bottom()}, {0, -1}},
                {{framed.left(), centre.y()}, {1, 0}},
                {{framed.right(), centre.y()}, {-1, 0}},
            };
            for (const auto& [edge, inward] : sides) {
                double best = 1;
                for (int depth = 0; depth < 4; ++depth) {
                    const QPoint p = (edge + inward * depth) * dpr;
                    if (!with.rect().contains(p)) continue;
                    best = std::max(best, Contrast(with.pixel(p), without.pixel(p)));
                }
                EXPECT_GE(best, 4.5) << name << " at " << edge.x() << "," << edge.y();
            }
            if (name == "cmdRun0" || name == "frmMainSurface")
                SaveShot(with, std::string("focus_ring_") + GetParam().name + "_" + name);
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(focus, &tab);
        }
        return seen;
    };
    const std::set<std::string> withSlide = walk();
    for (const char* name : {"cmdSelectModel0", "cmdRun0", "cmdEnd0", "chkAutoRedraw", "picSnapShot", "sldSnapShot"})
        EXPECT_EQ(withSlide.count(name), 1u) << name;
    // With no pane over it, the main area is a stop too.
    Find<QPushButton>(*window, "cmdDisplaySnapShot0")->click();
    ASSERT_TRUE(WaitUntil([&] { return !window->MainSurface().Covered(); }, 5000));
    Find<QWidget>(*window, "cmdSelectModel0")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(walk().count("frmMainSurface"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Looks, FocusRingScreenTest,
                         ::testing::Values(Look{"style", 9, QPalette(), false}, Look{"dark", 9, Dark(), true},
                                           Look{"high_contrast", 9, HighContrast(), true},
                                           Look{"large_font", 16, QPalette(), false}),
                         [](const ::testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::test
