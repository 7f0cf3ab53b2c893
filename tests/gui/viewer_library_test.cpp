// The shipped articles saved from the viewer in design mode give back the
// same parameters, in the same order, as the articles themselves.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QWidget>

#include "gui/support/program_folder.h"
#include "gui/support/shipped_library.h"
#include "gui/support/window_harness.h"
#include "params/parameter_table.h"
#include "params/problem_parser.h"
#include "platform/file_system.h"
#include "qt/qt_viewer.h"
#include "support/scripted_desktop.h"
#include "support/table_entries.h"

namespace vantrel::test {
namespace {

// Checks by a round trip that design mode and saving leave an article's parameters alone. For each
// listed article the fixture copies the library into its own folder and shows a viewer; the test
// loads the article, turns design mode on and saves to a second file. Both files then go through
// the same parser, and the two entry lists are compared.
struct Article {
    const char* name;
    std::string path;  // under the program folder
};
// GoogleTest finds this overload by argument type and prints the short name for a parameter, not
// the struct's raw bytes.
void PrintTo(const Article& a, std::ostream* os) {
    *os << a.name;
}

// The parameter table that an article's text gives.
std::vector<Entry> ParsedEntries(const std::string& bytes) {
    ScriptedDesktop desktop;
    ParameterTable table;
    EXPECT_EQ(ParseProblem(bytes, table, desktop), "TRUE");
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(desktop.boxes.empty()) << desktop.boxes.front().prompt;
    return Entries(table);
}

class ViewerLibraryTest : public ::testing::TestWithParam<Article> {
protected:
    ViewerLibraryTest() : host(std::make_unique<QWidget>()) {
        CopyShippedLibrary(folder);
        host->resize(800, 600);
        viewer = std::make_unique<qt::QtViewer>(host.get());
        viewer->SetGeometry(0, 0, 12000, 9000);
        host->show();
    }

    ProgramFolder folder;
    // The viewer is built on the host's pointer, so it is declared after it and destroyed first.
    std::unique_ptr<QWidget> host;
    std::unique_ptr<qt::QtViewer> viewer;
};

TEST_P(ViewerLibraryTest, SavedInDesignModeTheArticleKeepsItsParameters) {
    const std::string original = folder.Path() + "/" + GetParam().path;
    // Counted before Navigate, so that only a load finished after this point ends the wait.
    const int before = viewer->LoadsFinished();
    viewer->Navigate("file://" + original, Viewer::kNavigateFlags);
    ASSERT_TRUE(WaitUntil([&] { return viewer->LoadsFinished() > before && !viewer->Loading(); }));
    ASSERT_TRUE(viewer->LastLoadOk());
    viewer->SetDesignMode("On");
    // The page itself must report design mode before the save, or the test could save an ordinary
    // page.
    ASSERT_TRUE(WaitUntil([&] { return ProgramScript(*viewer, "document.designMode") == "on"; }));

    const std::string target = folder.Path() + "/saved.htm";
    viewer->SetSaveTargetChooser([&](const std::string&) -> std::optional<std::string> { return target; });
    ASSERT_TRUE(viewer->SaveAs(false, original));

    const std::vector<Entry> expected = ParsedEntries(files::ReadAllBytes(original));
    // Two empty lists would compare equal; at least four entries are required first.
    ASSERT_GT(expected.size(), 3u);
    EXPECT_EQ(ParsedEntries(files::ReadAllBytes(target)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ViewerLibraryTest,
    ::testing::Values(
        Article{"BeatsModel", "Models/beats/index.htm"},
        Article{"ConductivityModel", "Models/one_dimentional_conductivity/index.htm"},
        Article{"TwoBodiesModel", "Models/two_bodies_in_space/index.htm"},
        Article{"TenPercentDetuning", "Models/beats/Problems/ten_percent_detuning/index.htm"},
        Article{"LowConductivityBarrier",
                "Models/one_dimentional_conductivity/Problems/low_conductivity_barrier/index.htm"},
        Article{"TiltedOrbit", "Models/two_bodies_in_space/Problems/tilted_orbit/index.htm"}),
    [](const ::testing::TestParamInfo<Article>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::test
