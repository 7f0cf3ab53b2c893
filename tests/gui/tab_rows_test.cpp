#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <QWidget>

#include "platform/controls.h"
#include "qt/qt_event_guard.h"
#include "qt/qt_tab_strip.h"
#include "qt/qt_units.h"
#include "support/scripted_desktop.h"

namespace vantrel::test {
namespace {

// The strip is 450 x 300 pixels.
constexpr int kWidth = 450;
constexpr int kHeight = 300;

class TabRowsTest : public ::testing::Test {
protected:
    TabRowsTest() : guard(desktop), host(std::make_unique<QWidget>()) {
        host->resize(kWidth + 40, kHeight + 40);
        binding = std::make_unique<qt::QtTabStrip>(host.get());
        strip.SetGeometry(0, 0, qt::PixelsToTwips(kWidth), qt::PixelsToTwips(kHeight));
        strip.onClick = [this](int previous) { clicks.push_back(previous); };
        binding->Bind(strip, guard);
        host->show();
        Settle();
    }
    void Settle() {
        QCoreApplication::processEvents();
        binding->Widget()->layout()->activate();
        QCoreApplication::processEvents();
    }
    void Lay(int tabs, int perRow) {
        strip.SetTabs(tabs);
        strip.SetTabsPerRow(perRow);
        Settle();
    }
    QWidget& Page() { return *binding->Page(); }
    // The row that lies directly over the page.
    QTabBar* RowNextToPage() {
        for (int r = 0; r < binding->Rows(); ++r)
            if (binding->Row(r)->geometry().bottom() + 1 == Page().y()) return binding->Row(r);
        return nullptr;
    }
    // A tab as drawn, without the base line under it, which only the row
    // next to the page draws.
    QImage Shot(QTabBar* row, int tab) {
        const int base = row->style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, row);
        return row->grab(row->tabRect(tab).adjusted(0, 0, 0, -base)).toImage();
    }

    ScriptedDesktop desktop;
    qt::EventGuard guard;
    TabStrip strip;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<qt::QtTabStrip> binding;
    std::vector<int> clicks;
};

int VisibleScrollArrows(QTabBar* row) {
    int n = 0;
    for (QToolButton* b : row->findChildren<QToolButton*>())
        if (b->isVisible()) ++n;
    return n;
}

struct RowLayout {
    int tabs;
    int perRow;
    std::vector<int> rows;  // tabs in each row
};

TEST_F(TabRowsTest, TabsLieInRowsOfTabsPerRowEachTabItsShareOfTheWidthAndThePageBelow) {
    // One strip through all of them, so that each layout follows another.
    const std::vector<RowLayout> layouts = {
        {5, 3, {3, 2}},          {5, 6, {5}}, {5, 5, {5}},    {6, 3, {3, 3}}, {5, 2, {2, 2, 1}},
        {5, 1, {1, 1, 1, 1, 1}}, {1, 3, {1}}, {5, 3, {3, 2}},
    };
    for (const RowLayout& l : layouts) {
        SCOPED_TRACE(testing::Message() << l.tabs << " tabs, " << l.perRow << " a row");
        Lay(l.tabs, l.perRow);
        ASSERT_EQ(binding->Rows(), static_cast<int>(l.rows.size()));
        int rowsHeight = 0;
        for (int r = 0; r < binding->Rows(); ++r) {
            QTabBar* row = binding->Row(r);
            ASSERT_EQ(row->count(), l.rows[static_cast<std::size_t>(r)]);
            EXPECT_TRUE(row->isVisible());
            EXPECT_EQ(row->width(), kWidth);
            EXPECT_EQ(VisibleScrollArrows(row), 0);
            for (int i = 0; i < row->count(); ++i) {
                const QRect tab = row->tabRect(i);
                EXPECT_NEAR(tab.width(), kWidth / l.perRow, 1) << "tab " << i << " of row " << r;
                EXPECT_EQ(tab.left(), i == 0 ? 0 : row->tabRect(i - 1).right() + 1);
                EXPECT_TRUE(row->rect().contains(tab)) << "tab " << i << " of row " << r;
                EXPECT_EQ(row->tabText(i).toStdString(), "Tab " + std::to_string(r * l.perRow + i));
            }
            // Rows lie one over the other, all above the page.
            EXPECT_LE(row->geometry().bottom() + 1, Page().y());
            for (int s = 0; s < r; ++s) EXPECT_FALSE(row->geometry().intersects(binding->Row(s)->geometry()));
            rowsHeight += row->height();
        }
        EXPECT_EQ(Page().y(), rowsHeight);
        EXPECT_EQ(Page().y() + Page().height(), kHeight);
    }
}

TEST_F(TabRowsTest, CaptionsShowDecodedInTheirRowAndALongOneKeepsItsTabsShare) {
    Lay(5, 3);
    strip.SetTabCaption(2, "The charge density along the whole conductor");
    strip.SetTabCaption(4, "Feld in V/\xB5m");
    Settle();
    EXPECT_EQ(binding->Row(0)->tabText(2).toStdString(), "The charge density along the whole conductor");
    EXPECT_EQ(binding->Row(1)->tabText(1), QString::fromUtf8("Feld in V/\xC2\xB5m"));
    EXPECT_NEAR(binding->Row(0)->tabRect(2).width(), kWidth / 3, 1);
    EXPECT_TRUE(binding->Row(0)->rect().contains(binding->Row(0)->tabRect(2)));
    EXPECT_EQ(VisibleScrollArrows(binding->Row(0)), 0);
}

struct TabClick {
    int from;   // the current tab before
    int row;    // the row clicked
    int local;  // the tab within the row
    int tab;    // the strip's tab after
};

void PrintTo(const TabClick& c, std::ostream* os) {
    *os << "from " << c.from << ", row " << c.row << " tab " << c.local;
}

class TabRowsClickTest : public TabRowsTest, public ::testing::WithParamInterface<TabClick> {};

TEST_P(TabRowsClickTest, AMouseClickSelectsTheTabAndClickGetsThePreviousTabOnce) {
    const TabClick& c = GetParam();
    Lay(5, 3);
    strip.SetTab(c.from);
    Settle();
    QTabBar* row = binding->Row(c.row);
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->tabRect(c.local).center());
    Settle();
    EXPECT_EQ(strip.Tab(), c.tab);
    EXPECT_EQ(clicks, std::vector<int>{c.from});
    // The row of the chosen tab lies next to the page and shows it current.
    EXPECT_EQ(RowNextToPage(), binding->Row(c.tab / 3));
    EXPECT_EQ(binding->Row(c.tab / 3)->currentIndex(), c.tab % 3);
    EXPECT_EQ(Page().y(), binding->Row(0)->height() + binding->Row(1)->height());
}

INSTANTIATE_TEST_SUITE_P(FiveTabsThreeARow, TabRowsClickTest,
                         ::testing::Values(TabClick{0, 1, 1, 4},  // into the second row
                                           TabClick{0, 0, 0, 0},  // the current tab: a Click too
                                           TabClick{4, 0, 2, 2},  // back into the first row
                                           TabClick{3, 1, 1, 4},  // within the second row
                                           TabClick{4, 1, 1, 4}));

TEST_F(TabRowsTest, OnlyTheRowOfTheCurrentTabShowsASelection) {
    Lay(5, 3);
    // The first row's tabs as they look unselected and not beside the
    // selected one: tab 2 while tab 0 is current, tab 0 while tab 2 is.
    strip.SetTab(0);
    Settle();
    const QImage tab0Selected = Shot(binding->Row(0), 0);
    const QImage tab2Plain = Shot(binding->Row(0), 2);
    strip.SetTab(2);
    Settle();
    const QImage tab0Plain = Shot(binding->Row(0), 0);
    ASSERT_NE(tab0Selected, tab0Plain);

    strip.SetTab(4);
    Settle();
    EXPECT_EQ(Shot(binding->Row(0), 0), tab0Plain);
    EXPECT_EQ(Shot(binding->Row(0), 2), tab2Plain);
    EXPECT_EQ(RowNextToPage(), binding->Row(1));
}

struct KeyStep {
    int from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int to;
};

void PrintTo(const KeyStep& s, std::ostream* os) {
    *os << "from " << s.from << " key " << s.key << " modifiers " << s.modifiers.toInt();
}

class TabRowsKeyTest : public TabRowsTest, public ::testing::WithParamInterface<KeyStep> {};

TEST_P(TabRowsKeyTest, TheKeyboardWalksThroughTheTabsOfAllRows) {
    const KeyStep& s = GetParam();
    Lay(5, 3);
    strip.SetTab(s.from);
    Settle();
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    QTabBar* row = binding->Row(s.from / 3);
    row->setFocus();
    QTest::keyClick(row, s.key, s.modifiers);
    Settle();
    EXPECT_EQ(strip.Tab(), s.to);
    EXPECT_EQ(clicks, s.to == s.from ? std::vector<int>{} : std::vector<int>{s.from});
    // The focus follows into the row of the new tab.
    EXPECT_EQ(QApplication::focusWidget(), binding->Row(s.to / 3));
    EXPECT_EQ(RowNextToPage(), binding->Row(s.to / 3));
}

INSTANTIATE_TEST_SUITE_P(FiveTabsThreeARow, TabRowsKeyTest,
                         ::testing::Values(KeyStep{2, Qt::Key_Right, Qt::NoModifier, 3},
                                           KeyStep{3, Qt::Key_Left, Qt::NoModifier, 2},
                                           KeyStep{0, Qt::Key_Left, Qt::NoModifier, 0},
                                           KeyStep{4, Qt::Key_Right, Qt::NoModifier, 4},
                                           KeyStep{1, Qt::Key_Tab, Qt::ControlModifier, 2},
                                           KeyStep{4, Qt::Key_Tab, Qt::ControlModifier, 0},
                                           KeyStep{0, Qt::Key_Backtab,
                                                   Qt::ControlModifier | Qt::ShiftModifier, 4}));

TEST_F(TabRowsTest, TheWheelStepsOnIntoTheNextRow) {
    Lay(5, 3);
    strip.SetTab(2);
    Settle();
    QTabBar* row = binding->Row(0);
    // A style that keeps the wheel off tab bars (as some desktops' do) must
    // leave the tab alone; otherwise the wheel steps on across the rows.
    const bool wheelAllowed = row->style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr, row);
    const QPointF at = row->tabRect(2).center();
    // One notch towards the user, in two halves as a fine wheel sends it.
    for (int half = 0; half < 2; ++half) {
        QWheelEvent wheel(at, row->mapToGlobal(at), QPoint(), QPoint(0, -60), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(row, &wheel);
        EXPECT_EQ(strip.Tab(), !wheelAllowed || half == 0 ? 2 : 3);
    }
    Settle();
    EXPECT_EQ(clicks, wheelAllowed ? std::vector<int>{2} : std::vector<int>{});
    EXPECT_EQ(RowNextToPage(), binding->Row(wheelAllowed ? 1 : 0));
}

}  // namespace
}  // namespace vantrel::test
