// Work, Restore the Library's Version: the article as the installed library
// shipped it, put back into the text pane as an edit.
#include <gtest/gtest.h>

#include "params/edit_commands.h"
#include "support/core_window.h"
#include "support/temp_folder.h"
#include "ui/library_version.h"

namespace vantrel {
namespace {

// Both libraries get a model article with this text, so only the problem can differ between them.
const std::string kBlock = "Model ID = BEATS;";

// A user's library (the one in use) and the installed one behind it, each
// with the model "m" and its problem "p".
struct UserLibrary : test::CoreWindow {
    test::TempFolder installed;
    std::string problem;

    // The articles are written before the window is created, and the installed folder is set
    // before Form_Load, which shows the problem. With shippedHasIt false the installed library
    // lacks the problem, and shippedProblem is ignored.
    UserLibrary(const std::string& userProblem, const std::string& shippedProblem, bool shippedHasIt = true) {
        AddModel("m", kBlock);
        problem = folder.Write("Models/m/Problems/p/index.htm", userProblem);
        installed.Write("Models/m/index.htm", test::Article("m", kBlock));
        if (shippedHasIt) installed.Write("Models/m/Problems/p/index.htm", shippedProblem);
        Create();
        window->SetShippedLibraryFolder(installed.Path());
        window->Form_Load();
        // Messages from loading are dropped, so a test sees only those of its own actions.
        desktop.boxes.clear();
    }
    MenuItem& Restore() { return c().mnuRestoreLibraryVersion; }
};

const std::string kShipped = test::Article("p", "x = 1;");
const std::string kChanged = test::Article("p", "x = 2;");

TEST(RestoreLibraryVersion, PutsTheShippedTextIntoThePaneAsAnEditThatSaveWrites) {
    UserLibrary w(kChanged, kShipped);
    ASSERT_EQ(w.s().TextPaneArticle, w.problem);
    EXPECT_TRUE(w.Restore().Enabled());
    w.Restore().Click();
    EXPECT_EQ(w.c().txtProblemText.Text(), kShipped);
    EXPECT_EQ(w.s().ViewerState, "TEXT");
    EXPECT_EQ(w.s().VisibleState, "YES");
    // Nothing is written until the user saves; the edit is one like any other.
    EXPECT_EQ(test::ReadFileBytes(w.problem), kChanged);
    // The restored text counts as an unsaved change, which is what enables Save.
    EXPECT_TRUE(w.c().cmdSaveSilently0.Enabled());
    EXPECT_TRUE(w.window->GetLibraryVersion().ShippedPathOf(w.problem) == w.installed / "Models/m/Problems/p/index.htm");
    w.c().cmdSaveSilently0.Click();
    EXPECT_EQ(test::ReadFileBytes(w.problem), kShipped);
    // Now the same as the library's: nothing left to restore.
    EXPECT_FALSE(w.Restore().Enabled());
    // The pane held no unsaved edits when Restore was clicked, so there was nothing to ask about.
    EXPECT_TRUE(w.desktop.questions.empty());
}

TEST(RestoreLibraryVersion, IsDisabledWithoutAnotherVersion) {
    {
        SCOPED_TRACE("the same as the library's");
        UserLibrary w(kShipped, kShipped);
        EXPECT_FALSE(w.Restore().Enabled());
        // Clicking the disabled item has to leave the pane and the Save button as they were.
        w.Restore().Click();
        EXPECT_EQ(w.c().txtProblemText.Text(), kShipped);
        EXPECT_TRUE(w.c().cmdSaveSilently0.Enabled() == false);
    }
    {
        SCOPED_TRACE("an article the library never shipped");
        UserLibrary w(kChanged, "", false);
        EXPECT_FALSE(w.Restore().Enabled());
        EXPECT_EQ(w.window->GetLibraryVersion().ShippedPathOf(w.problem), "");
    }
    {
        SCOPED_TRACE("the library in use is the installed one");
        // Built by hand because UserLibrary always sets up two separate folders, while here one
        // folder serves as both. No shipped path is given then, even though the file exists there.
        test::CoreWindow w;
        w.AddModel("m", kBlock);
        const std::string problem = w.folder.Write("Models/m/Problems/p/index.htm", kChanged);
        w.Create();
        w.window->SetShippedLibraryFolder(w.folder.Path());
        w.window->Form_Load();
        EXPECT_FALSE(w.c().mnuRestoreLibraryVersion.Enabled());
        EXPECT_EQ(w.window->GetLibraryVersion().ShippedPathOf(problem), "");
    }
}

TEST(RestoreLibraryVersion, FollowsTheArticleThePaneShows) {
    // The item depends on the article in the pane: enabled for the changed problem, disabled for
    // the identical model, and enabled again on the way back.
    UserLibrary w(kChanged, kShipped);
    ASSERT_TRUE(w.Restore().Enabled());
    // The model article is the same as the library's.
    w.c().cmdToggleModelProblem.Click();
    ASSERT_EQ(w.s().SourceState, "MODEL");
    EXPECT_FALSE(w.Restore().Enabled());
    w.c().cmdToggleModelProblem.Click();
    EXPECT_TRUE(w.Restore().Enabled());
}

TEST(RestoreLibraryVersion, AsksAboutUnsavedEditsFirst) {
    struct Case {
        std::string answer;
        std::string paneAfter;  // "edit", "shipped"
        std::string fileAfter;
    };
    const std::string edited = kChanged + "<p>mine</p>\r\n";
    // Cancel leaves both the edit and the file alone. Discard drops the edit and shows the shipped
    // text, with the file still at x = 2. Save first writes the edit to the file and then shows
    // the shipped text, so the file ends with the added paragraph. The shipped text itself reaches
    // the file in none of them.
    for (const Case& k : {Case{"Cancel", "edit", kChanged}, Case{"Discard", "shipped", kChanged},
                          Case{"Save", "shipped", edited}}) {
        SCOPED_TRACE(k.answer);
        UserLibrary w(kChanged, kShipped);
        w.c().cmdEditOrView.Click();
        w.c().txtProblemText.SetUserText(edited, false);
        // The answer is queued before the click because the question is asked and answered during
        // it.
        w.desktop.questionAnswers.push_back(k.answer);
        w.Restore().Click();
        ASSERT_EQ(w.desktop.questions.size(), 1u);
        EXPECT_NE(w.desktop.questions[0].prompt.find("has changes that are not saved."), std::string::npos);
        EXPECT_EQ(w.c().txtProblemText.Text(), k.paneAfter == "edit" ? edited : kShipped);
        EXPECT_EQ(test::ReadFileBytes(w.problem), k.fileAfter);
    }
}

}  // namespace
}  // namespace vantrel
