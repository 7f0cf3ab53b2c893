// The start's wait for the window's first frame is bounded: the
// continuation runs once, at the first expose or when the bound has passed
// without one, and never a second time when the other comes later.
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "gui/support/window_harness.h"
#include "qt/qt_first_expose.h"

namespace vantrel::test {
namespace {

// Keeps the window's expose events from everyone who watches it, as a
// screen whose expose never reaches the program would; the toolkit still
// counts the window as exposed.
class ExposeEater : public QObject {
public:
    explicit ExposeEater(QWidget& window) : m_window(window) { qApp->installEventFilter(this); }
    ~ExposeEater() override { qApp->removeEventFilter(this); }
    ExposeEater(const ExposeEater&) = delete;
    ExposeEater& operator=(const ExposeEater&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::Expose && watched == m_window.windowHandle();
    }

private:
    QWidget& m_window;
};

bool Exposed(const QWidget& w) {
    return w.windowHandle() && w.windowHandle()->isExposed();
}

// Lets every event posted so far run (the continuation is one).
void RunPosted() {
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    ASSERT_TRUE(WaitUntil([&ran] { return ran; }));
}

enum class Show { Before, RightAfter, AfterTheBound, Never };

struct ExposeCase {
    const char* name;
    Show show;
    bool eatExposes;
    int boundMs;
    bool exposedWhenRun;
};
void PrintTo(const ExposeCase& c, std::ostream* os) {
    *os << c.name;
}

class AfterFirstExposeTest : public ::testing::TestWithParam<ExposeCase> {};

TEST_P(AfterFirstExposeTest, RunsOnceAtTheExposeOrAtTheBound) {
    const ExposeCase& c = GetParam();
    QWidget window;
    window.resize(200, 100);
    std::optional<ExposeEater> eater;
    if (c.eatExposes) eater.emplace(window);
    if (c.show == Show::Before) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    int runs = 0;
    bool exposedWhenRun = false;
    qt::AfterFirstExpose(
        window,
        [&] {
            ++runs;
            exposedWhenRun = Exposed(window);
        },
        c.boundMs);
    EXPECT_EQ(runs, 0) << "runs from the event loop, not inside the call";
    if (c.show == Show::RightAfter) window.show();

    // Past the bound: whatever was to come has come.
    QTimer pastTheBound;
    pastTheBound.setTimerType(Qt::PreciseTimer);
    pastTheBound.setSingleShot(true);
    QSignalSpy past(&pastTheBound, &QTimer::timeout);
    pastTheBound.start(c.boundMs + c.boundMs / 5 + 50);
    ASSERT_TRUE(past.wait(c.boundMs + 30000));
    RunPosted();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(exposedWhenRun, c.exposedWhenRun);

    // The expose that comes after the bound runs nothing more.
    if (c.show == Show::AfterTheBound) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        RunPosted();
    }
    EXPECT_EQ(runs, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, AfterFirstExposeTest,
    ::testing::Values(ExposeCase{"ExposedAlready", Show::Before, false, 2000, true},
                      ExposeCase{"ExposedWithinTheBound", Show::RightAfter, false, 2000, true},
                      ExposeCase{"ExposedOnlyAfterTheBound", Show::AfterTheBound, false, 200, false},
                      ExposeCase{"NeverShown", Show::Never, false, 200, false},
                      ExposeCase{"ShownButItsExposeNeverArrives", Show::RightAfter, true, 200, true}),
    [](const ::testing::TestParamInfo<ExposeCase>& info) { return std::string(info.param.name); });

TEST(WaitForFirstExpose, GoesOnAtTheBoundWhenTheExposeNeverArrives) {
    QWidget window;
    window.resize(200, 100);
    std::optional<ExposeEater> eater(std::in_place, window);
    // Should the wait not go on by itself, the expose is let through after a
    // long while, so that the test ends and fails instead of hanging.
    bool letThrough = false;
    QTimer::singleShot(60000, &window, [&] {
        letThrough = true;
        eater.reset();
        window.hide();
        window.show();
    });
    window.show();
    // The window the toolkit exposed meanwhile counts as exposed.
    EXPECT_TRUE(qt::WaitForFirstExpose(window, 200));
    EXPECT_FALSE(letThrough);
}

TEST(WaitForFirstExpose, ReturnsAtOnceForAHiddenWindowAndAtTheExposeForAShownOne) {
    QWidget window;
    window.resize(200, 100);
    // A bound no test would wait for: the call returns without it.
    EXPECT_FALSE(qt::WaitForFirstExpose(window, 600000));
    window.show();
    EXPECT_TRUE(qt::WaitForFirstExpose(window, 600000));
    EXPECT_TRUE(qt::WaitForFirstExpose(window, 600000));
}

}  // namespace
}  // namespace vantrel::test
