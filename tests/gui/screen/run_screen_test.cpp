// Runs of the shipped problems in the real window on a real display: the
// curves must be where the models put them, in their colours, on screen.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "gui/support/program_folder.h"
#include "gui/support/shipped_library.h"
#include "gui/support/window_harness.h"
#include "gui/support/window_shot.h"
#include "run/run_control.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

// A curve: the box it must show in, and its colour on screen.
struct Curve {
    const char* name;
    TwipsBox box;
    Color color;
    int atLeast;  // pixels of the colour inside the box
};

class RunScreenTest : public ::testing::Test {
protected:
    RunScreenTest() {
        CopyShippedLibrary(folder);
        window = StartWindow(folder.Path());
        // The boxes are where the models draw at 15 twips a pixel.
        window->SetFitGraphs(false);
        exposed = QTest::qWaitForWindowExposed(window.get());
    }

    // Shows the problem and runs it to its end through the Run command.
    void RunProblem(const ShippedProblem& p) {
        ASSERT_TRUE(exposed);
        ASSERT_TRUE(ShowProblem(*window, folder.Path(), p));
        Find<QAction>(*window, "mnuRun")->trigger();
        EXPECT_FALSE(window->Core().Run().Running());
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    }

    // Every curve shows in its box, and no curve's colour strays into the
    // box of a curve of another colour.
    void ExpectCurves(const WindowShot& shot, const std::string& path, const std::vector<Curve>& curves) {
        for (const Curve& c : curves) {
            EXPECT_GE(shot.Count(c.box, c.color), c.atLeast) << c.name << " in " << path;
            for (const Curve& other : curves) {
                if (other.color == c.color) continue;
                EXPECT_EQ(shot.Count(other.box, c.color), 0)
                    << c.name << " in the box of " << other.name << " in " << path;
            }
        }
    }

    ProgramFolder folder;
    MessageBoxAnswerer boxes;
    std::unique_ptr<qt::QtMainWindow> window;
    bool exposed = false;
};

constexpr Color kYellow = 0x00FFFF;
constexpr Color kBlue = 0xFF0000;

TEST_F(RunScreenTest, BeatsShowsTheTwoHarmonicsAndTheirSumInTheirBoxes) {
    RunProblem({"beats", "ten_percent_detuning"});
    const WindowShot shot(*window);
    const std::string path = shot.Save("run_beats");

    // Bottom edges at 2100, 4100 and 6100 twips, 2000 high, 12800 wide; the
    // range -2..2 puts value 0 on the baselines 1150, 3150 and 5150, and
    // the harmonics reach +-1 (475 twips), the sum +-2 (950 twips).
    const std::vector<Curve> curves = {
        {"harmonic 1", {0, 1150 - 480, 12800, 1150 + 480}, kYellow, 800},
        {"harmonic 2", {0, 3150 - 480, 12800, 3150 + 480}, kYellow, 800},
        {"sum", {0, 5150 - 955, 12800, 5150 + 955}, kYellow, 800},
    };
    ExpectCurves(shot, path, curves);
    // Each curve spans the whole width: the samples go up to 12800 twips.
    for (const Curve& c : curves)
        for (int quarter = 0; quarter < 4; ++quarter)
            EXPECT_GT(shot.Count({quarter * 3200, c.box.top, (quarter + 1) * 3200, c.box.bottom}, kYellow), 50)
                << c.name << " quarter " << quarter << " in " << path;
    // The sum's deepest troughs, 1900 twips below its top, show above the
    // control panel.
    EXPECT_GT(shot.Count({0, 6100 - 60, 12800, 6100 + 15}, kYellow), 10) << path;
    // Nothing of the curves between the harmonics and right of the boxes.
    for (const TwipsBox clear : {TwipsBox{0, 1150 + 500, 12800, 3150 - 500}, TwipsBox{0, 3150 + 500, 12800, 4180},
                                 TwipsBox{12900, 0, 13350, 6100}})
        EXPECT_EQ(shot.Count(clear, kYellow), 0) << clear.top << " in " << path;
}

TEST_F(RunScreenTest, ConductivityShowsItsFiveCascadesWithThePanelHidden) {
    ASSERT_TRUE(exposed);
    // The charge and the field are drawn lower than the panel's top: the
    // user hides the panel to see them.
    Find<QAction>(*window, "mnuHideControlPanel")->trigger();
    ASSERT_FALSE(Find<QWidget>(*window, "fraMain")->isVisible());
    RunProblem({"one_dimentional_conductivity", "raised_potential"});
    const WindowShot shot(*window);
    const std::string path = shot.Save("run_conductivity");

    // Each quantity's graph is 4000 x 2000 twips at its start, and the 100
    // steps stagger it 2000 twips right and 500 down. The colours are the
    // model's, with the bit of value 16 in the blue byte cleared.
    ExpectCurves(shot, path,
                 {
                     {"current J", {50, 4700 - 2000, 50 + 6000, 4700 + 500}, 0x00FFFF, 300},
                     {"charge Q", {50, 7400 - 2000, 50 + 6000, 7400 + 500}, 0x8080FF, 300},
                     {"field E", {6500, 6800 - 2000, 6500 + 6000, 6800 + 500}, 0x80FF80, 300},
                     {"potential P", {6500, 1800 - 2000, 6500 + 6000, 1800 + 500}, 0xEF80FF, 300},
                     // Drawn once, as the last step: 2000 right and 500 down.
                     {"conductivity G", {400 + 2000, 1800 + 500 - 2000, 400 + 6000, 1800 + 500}, 0xC0C0C0, 200},
                 });
}

// The status line under the panel, as the screen shows it.
QImage StatusOnScreen(qt::QtMainWindow& window) {
    QLabel* label = Find<QLabel>(window, "lblRunStatus");
    const QPoint at = label->mapTo(&window, QPoint(0, 0));
    return WindowShot(window).Image().copy(QRect(at, label->size()));
}

TEST_F(RunScreenTest, TheStatusLineShowsTheStepDuringAPacedRunAndTheOutcomeAfter) {
    ASSERT_TRUE(exposed);
    ASSERT_TRUE(ShowProblem(*window, folder.Path(), {"one_dimentional_conductivity", "raised_potential"}));
    QLabel* status = Find<QLabel>(*window, "lblRunStatus");
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(status->isVisible());
    const QImage empty = StatusOnScreen(*window);

    // Fast spreads the run over about five seconds. Looked at while it runs,
    // the status line is taken as soon as it names a step under way (the
    // run's own progress, not a time); Run returns when the run has ended.
    // While it runs the line tells the model's time (0.5 s a step), not the
    // clock's.
    Find<QAction>(*window, "mnuSpeedFast")->trigger();
    const QRegularExpression step(QStringLiteral("^.+: t = (\\d+(\\.5)?) s, step (\\d+) of 100$"));
    QString during;
    QImage duringShot;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, window.get(), [&] {
        if (!during.isEmpty() || !window->Core().Run().Running()) return;
        const QRegularExpressionMatch m = step.match(status->text());
        if (!m.hasMatch() || m.captured(3).toInt() == 0) return;
        during = status->text();
        duringShot = StatusOnScreen(*window);
    });
    look.start(10);
    Find<QAction>(*window, "mnuRun")->trigger();
    look.stop();
    EXPECT_FALSE(window->Core().Run().Running());
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();

    const QRegularExpressionMatch m = step.match(during);
    ASSERT_TRUE(m.hasMatch()) << during.toStdString();
    EXPECT_GT(m.captured(3).toInt(), 0);
    EXPECT_LT(m.captured(3).toInt(), 100);
    EXPECT_EQ(m.captured(1).toDouble(), m.captured(3).toInt() * 0.5) << during.toStdString();
    EXPECT_NE(duringShot, empty) << SaveShot(duringShot, "status_during_run");

    const QString after = status->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Finished: 100 steps in \\d+\\.\\d s$")).match(after).hasMatch())
        << after.toStdString();
    const QImage afterShot = StatusOnScreen(*window);
    EXPECT_NE(afterShot, duringShot) << SaveShot(afterShot, "status_after_run");
    SaveShot(WindowShot(*window).Image(), "status_line_after_run");
}

TEST_F(RunScreenTest, TwoBodiesShowsTheOrbitAroundTheCentre) {
    RunProblem({"two_bodies_in_space", "circular_orbit"});
    const WindowShot shot(*window);
    const std::string path = shot.Save("run_two_bodies");

    // Centre at (6500, 3200) twips; the orbit's radius is 1.082e11 m at
    // 2500 twips per 1.496e11 m, 1808 twips.
    const int cx = 6500, cy = 3200, r = 1808;
    EXPECT_TRUE(shot.Near(cx, cy - 50, kYellow, 1)) << path;
    EXPECT_TRUE(shot.Near(cx + 50, cy, kYellow, 1)) << path;
    struct Point {
        const char* name;
        int x, y;
    };
    for (const Point& p : {Point{"right", cx + r, cy}, Point{"below", cx, cy + r}, Point{"left", cx - r, cy},
                           Point{"above", cx, cy - r}})
        EXPECT_TRUE(shot.Near(p.x, p.y, kBlue, 3)) << p.name << " in " << path;
    // Nothing inside the orbit but the centre, nothing far outside it.
    EXPECT_EQ(shot.Count({cx - 1200, cy - 1200, cx + 1200, cy + 1200}, kBlue), 0) << path;
    const int all = shot.Count({0, 0, 13350, 8880}, kBlue);
    EXPECT_GT(all, 200) << path;
    EXPECT_EQ(shot.Count({cx - 2100, cy - 2100, cx + 2100, cy + 2100}, kBlue), all) << path;
}

}  // namespace
}  // namespace vantrel::test
