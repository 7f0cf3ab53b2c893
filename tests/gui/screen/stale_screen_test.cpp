// After a run of one model, nothing of it stays on screen once another
// model's problem is shown and run: no pixel of its colours in the main
// area, whichever pane shows, no tab named after its graphs, and a status
// line that speaks of the run now shown.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QWebEngineView>

#include "gui/support/program_folder.h"
#include "gui/support/shipped_library.h"
#include "gui/support/window_harness.h"
#include "gui/support/window_shot.h"
#include "qt/qt_main_window.h"
#include "qt/qt_surface.h"
#include "qt/qt_viewer.h"
#include "run/run_control.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

// The conductivity's own colours as the layout draws them (the current's
// yellow is the two bodies' centre too), and the dark green of its baselines.
struct Paint {
    const char* name;
    Color color;
};
const std::vector<Paint> kConductivityColours = {
    {"charge", 0x8080FF}, {"field", 0x80FF80}, {"potential", 0xEF80FF}, {"baseline", 0x006400}};
// Its conductivity's grey, which the article's page may also use.
constexpr Color kConductivityGrey = 0xC0C0C0;

class NothingStaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        CopyShippedLibrary(folder);
        window = StartWindow(folder.Path());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void Run(const ShippedProblem& p) {
        ASSERT_TRUE(ShowProblem(*window, folder.Path(), p));
        Find<QAction>(*window, "mnuRun")->trigger();
        ASSERT_FALSE(window->Core().Run().Running());
        ASSERT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    }
    // The main area, above the control panel, in the surface's twips.
    TwipsBox MainArea() const {
        QWidget* area = window->MainSurface().Widget();
        const int panelTop = Find<QGroupBox>(*window, "fraMain")->mapTo(area, QPoint(0, 0)).y();
        return {0, 0, area->width() * 15, panelTop * 15};
    }
    TwipsBox BoxOf(QWidget* w) const {
        const QPoint at = w->mapTo(window->MainSurface().Widget(), QPoint(0, 0));
        return {at.x() * 15, at.y() * 15, (at.x() + w->width()) * 15, (at.y() + w->height()) * 15};
    }
    // Pixels of the colour in the main area, those of `except` left out.
    static int CountIn(const WindowShot& shot, const TwipsBox& area, Color color, const TwipsBox* except) {
        return shot.Count(area, color) - (except ? shot.Count(*except, color) : 0);
    }
    QString TabNames() const {
        QStringList names;
        for (QTabBar* row : window->findChildren<QTabBar*>())
            if (row->objectName().startsWith(QStringLiteral("SSTab1Row")) && row->isVisible())
                for (int i = 0; i < row->count(); ++i) names << row->tabText(i);
        return names.join(QStringLiteral("|"));
    }

    ProgramFolder folder;
    MessageBoxAnswerer boxes;
    std::unique_ptr<qt::QtMainWindow> window;
};

TEST_F(NothingStaleTest, ATwoBodiesRunAfterAConductivityRunShowsNothingOfIt) {
    MainWindow& core = window->Core();
    MainControls& c = core.Controls();
    Run({"one_dimentional_conductivity", "raised_potential"});
    {
        const WindowShot shot(*window);
        const std::string path = shot.Save("stale_conductivity_run");
        for (const Paint& p : kConductivityColours)
            EXPECT_GT(shot.Count(MainArea(), p.color), 20) << p.name << path;
    }
    std::vector<std::string> conductivityTabs;
    for (int i = 0; i < c.SSTab1.Tabs(); ++i) conductivityTabs.push_back(c.SSTab1.TabCaption(i));
    ASSERT_EQ(conductivityTabs.size(), 5u);
    EXPECT_EQ(conductivityTabs[0].rfind("Current", 0), 0u) << conductivityTabs[0];

    // The other model's problem is shown: the status line no longer tells
    // of the conductivity run.
    ASSERT_TRUE(ShowProblem(*window, folder.Path(), {"two_bodies_in_space", "elliptic_orbit"}));
    EXPECT_EQ(Find<QLabel>(*window, "lblRunStatus")->text(), QString());
    EXPECT_EQ(Find<QLabel>(*window, "lblRunOf")->text(), QString());
    {
        // Around the article pane: nothing of the graphs under it.
        const WindowShot shot(*window);
        const std::string path = shot.Save("stale_two_bodies_article");
        const TwipsBox pane = BoxOf(window->Viewer().View());
        for (const Paint& p : kConductivityColours)
            EXPECT_EQ(CountIn(shot, MainArea(), p.color, &pane), 0) << p.name << " " << path;
    }

    Run({"two_bodies_in_space", "elliptic_orbit"});
    const QString status = Find<QLabel>(*window, "lblRunStatus")->text();
    EXPECT_TRUE(status.startsWith(QStringLiteral("Finished: "))) << status.toStdString();
    EXPECT_EQ(Find<QLabel>(*window, "lblRunOf")->text(),
              QStringLiteral("Two Bodies In Space, Elliptic Orbit"));

    // Every pane in turn, and none: not a pixel of the conductivity.
    struct State {
        const char* name;
        std::function<void()> show;
        QWidget* pane;  // whose own pixels are not the graphs'
    };
    const std::vector<State> states = {
        {"no pane", [] {}, nullptr},
        {"the enlarged tabs", [&] { c.cmdSnapTab0.Click(); }, nullptr},
        {"the slide", [&] { c.cmdDisplaySnapShot0.Click(); }, nullptr},
        {"the article", [&] { c.cmdHideArticles.Click(); }, window->Viewer().View()},
        {"no pane again", [&] { c.cmdHideArticles.Click(); }, nullptr},
    };
    for (const State& s : states) {
        s.show();
        const WindowShot shot(*window);
        const std::string path = shot.Save(std::string("stale_two_bodies_run_") + s.name);
        SCOPED_TRACE(std::string(s.name) + " " + path);
        const TwipsBox except = s.pane ? BoxOf(s.pane) : TwipsBox{0, 0, 0, 0};
        for (const Paint& p : kConductivityColours)
            EXPECT_EQ(CountIn(shot, MainArea(), p.color, s.pane ? &except : nullptr), 0) << p.name;
        if (!s.pane) {
            EXPECT_EQ(shot.Count(MainArea(), kConductivityGrey), 0);
        }
    }
    // What the two bodies drew is there when no pane lies over it.
    EXPECT_GT(WindowShot(*window).Count(MainArea(), 0xFF0000), 100);

    // The enlarged tabs, empty for this model, carry none of the
    // conductivity's names, and say why they are empty.
    c.cmdSnapTab0.Click();
    const QString names = TabNames();
    for (const std::string& name : conductivityTabs)
        EXPECT_FALSE(names.contains(QString::fromStdString(name))) << names.toStdString();
    for (int i = 0; i < c.SSTab1.Tabs(); ++i) {
        EXPECT_EQ(c.SSTab1.TabCaption(i), "Tab " + std::to_string(i));
    }
    auto* notice = Find<QLabel>(*window, "lblNoEnlarged");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("This model has no enlarged graphs."));
    c.cmdDisplaySnapShot0.Click();
    notice = Find<QLabel>(*window, "lblNoSlide");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("This model has no slide."));
}

}  // namespace
}  // namespace vantrel::test
