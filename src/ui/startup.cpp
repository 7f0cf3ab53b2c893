#include "ui/startup.h"

#include "app/app_state.h"
#include "params/folder_title.h"
#include "library/command_line.h"
#include "library/discovery.h"
#include "library/paths.h"
#include "library/select_location.h"
#include "platform/desktop.h"
#include "ui/article_pane.h"
#include "ui/article_snapshot.h"
#include "ui/panes.h"
#include "ui/main_window.h"

namespace vantrel {

void RunStartup(MainWindow& window, const GivenArticle* given) {
    AppState& s = window.State();
    MainControls& c = window.Controls();
    Desktop& desktop = window.GetDesktop();

    s.InitCharConstants();
    window.ResizeMainControls();
    window.Params().par_Clear();

    s.GraphsBackColor = 0;
    s.GraphsForeColor = 0xEFFFFF & ~s.GraphsBackColor;
    window.MainSurface().SetBackColor(s.GraphsBackColor);

    s.ModelsFolder = JoinPath(desktop.ProgramFolder(), "Models");

    ClearLocation(s.CurrentModel);
    ClearLocation(s.CurrentProblem);

    if (FindArticleRoot(s.CurrentModel, s.ModelsFolder) == "FALSE") {
        desktop.MsgBox("No Articles have been found in given Model. Check your " + s.ModelsFolder +
                       " folder ... ");
        desktop.EndProgram();
    }

    ArticleLocation result =
        given ? given->model
              : SelectLocation(s, desktop, window.Chooser(), s.ModelsFolder, "index.htm", "TRUE", "TRUE");
    if (!result.IsFound()) {
        desktop.MsgBox("no Models found in " + s.ModelsFolder);
        c.lblCurrentModel0.SetCaption("");
        return;
    }
    s.CurrentModel = result;
    c.lblCurrentProblem0.SetCaption("");
    c.lblCurrentModel0.SetCaption(FolderTitle(s.CurrentModel, desktop));

    window.Article().DisplayModelInTextState();

    std::string problemsFolder = s.CurrentModel.FolderPath + files::kSeparator + "Problems";
    const bool givenProblem = given && given->problem.IsFound();
    result = givenProblem
                 ? given->problem
                 : SelectLocation(s, desktop, window.Chooser(), problemsFolder, "index.htm", "TRUE", "TRUE");
    if (!result.IsFound()) {
        desktop.MsgBox("No Problems are found in " + problemsFolder);
        c.lblCurrentProblem0.SetCaption("");
        return;
    }
    if (given && !givenProblem) {
        // The model's article was asked for: it stays shown, its first
        // problem is the one the Display button brings.
        s.CurrentProblem = result;
        c.lblCurrentProblem0.SetCaption(FolderTitle(s.CurrentProblem, desktop));
        return;
    }
    s.CurrentProblem = result;
    // A problem that cannot be shown leaves the model shown as text, its
    // state words and the state line agreeing, so that no save writes the
    // viewer's page or an emptied pane over an article.
    ArticleSnapshot modelShown(s, c, window.Params(), window.GetViewer(), window.GetPanes());
    c.lblCurrentProblem0.SetCaption(FolderTitle(s.CurrentProblem, desktop));
    try {
        window.Article().DisplayProblemInDefaultStates();
    } catch (const AppError&) {
        modelShown.Restore();
        c.lblCurrentProblem0.SetCaption(FolderTitle(s.CurrentProblem, desktop));
        throw;
    }
}

}  // namespace vantrel
