// Help, About Vantrel: the program's version, what it is, its licence and the
// folder it takes its articles from.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/core_window.h"

namespace vantrel {
namespace {

TEST(AboutBox, TellsTheVersionTheLicenceAndTheLibraryFolder) {
    test::CoreWindow w;
    // Differs from the default in ScriptedDesktop, so a prompt with a fixed folder would not pass.
    w.desktop.programFolder = "/home/student/.local/share/vantrel";
    w.Create();
    MenuItem& about = w.c().mnuAbout;
    EXPECT_EQ(about.Caption(), "About Vantrel");
    EXPECT_TRUE(about.Enabled());

    about.Click();
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    // The version is the project's, from its CMakeLists.txt.
    EXPECT_TRUE(std::regex_match(VANTREL_VERSION, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+"))) << VANTREL_VERSION;
    EXPECT_EQ(w.desktop.boxes[0].prompt,
              "Vantrel " VANTREL_VERSION
              "\n\nA teaching tool for physics: articles with parameters, models that run them."
              "\n\nLicence: MIT.\n\nLibrary folder: /home/student/.local/share/vantrel");
    EXPECT_EQ(w.desktop.boxes[0].style, vbOKOnly);
}

// Opens the box in the middle of an unsaved edit. A question about the edit would not stop the
// test, as Ask answers from an empty queue, so the log of questions is checked as well as the
// text.
TEST(AboutBox, LeavesTheArticleAndItsEditsAsTheyWere) {
    test::CoreWindow w;
    w.AddModel("beats", "Model ID = BEATS;");
    w.AddProblem("beats", "first", "Model ID = BEATS;");
    w.Start();
    w.c().cmdEditOrView.Click();
    // Built from the loaded text, so the comparison after the click covers both the article and
    // the typed addition.
    const std::string edited = w.c().txtProblemText.Text() + " typed";
    w.c().txtProblemText.SetText(edited);

    w.c().mnuAbout.Click();
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    EXPECT_TRUE(w.desktop.questions.empty());
    EXPECT_EQ(w.c().txtProblemText.Text(), edited);
    // The save button still being enabled shows that the edit counts as unsaved after the box has
    // closed.
    EXPECT_TRUE(w.c().cmdSaveSilently0.Enabled());
    EXPECT_EQ(w.c().lblState.Caption(), "  Source: PROBLEM  View/Edit: EDIT  Viewer: TEXT  Visible: YES");
}

}  // namespace
}  // namespace vantrel
