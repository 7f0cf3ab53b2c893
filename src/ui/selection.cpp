#include "ui/selection.h"

#include "app/app_state.h"
#include "params/folder_title.h"
#include "app/error_report.h"
#include "library/paths.h"
#include "library/select_location.h"
#include "platform/desktop.h"
#include "platform/file_system.h"
#include "ui/article_pane.h"
#include "ui/article_snapshot.h"
#include "ui/main_controls.h"
#include "ui/problems_menu.h"

namespace vantrel {

namespace {

const std::string kSep(1, files::kSeparator);

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool Loaded(const ArticleLocation& location) {
    return location.IsFound() && !location.FolderPath.empty();
}

// Rule A. The chosen folder must be ModelsFolder itself or lie below it; a
// sibling that merely begins with the same letters ("ModelsOld") is outside.
bool InsideModels(const std::string& u, const std::string& m) {
    const std::string upperM = Upper(m);
    if (u.compare(0, upperM.size(), upperM) != 0) return false;
    return u.size() == upperM.size() || u[upperM.size()] == files::kSeparator;
}

// The text of U after M and one separator.
std::string RestAfterModels(const std::string& u, const std::string& m) {
    return u.size() > m.size() + 1 ? u.substr(m.size() + 1) : std::string();
}

bool RuleA(ArticleLocation& location, const AppState& state, Desktop& desktop) {
    if (InsideModels(Upper(location.FolderPath), state.ModelsFolder)) return true;
    desktop.MsgBox("Model cannot be located above " + state.ModelsFolder + " folder.");
    location.Found = "FALSE";
    return false;
}

// The chooser's window answered at once: the folder is accepted as its
// Accept button accepts it; the article file is confirmed as ever.
class AcceptedFolder : public LocationChooser {
public:
    AcceptedFolder(AppState& state, std::string folder, LocationChooser* chooser)
        : m_state(state), m_folder(std::move(folder)), m_chooser(chooser) {}
    void ChooseFolder(const std::string&) override {
        m_state.ChosenLocation.Found = "FALSE";
        // The folder may have gone since it was listed.
        if (!files::IsFolder(m_folder)) throw AppError(err::kPathNotFound, "Path not found: " + m_folder);
        m_state.SelectedFolder = m_folder;
        m_state.ChosenLocation.Found = "TRUE";
    }
    bool ConfirmFile() override { return !m_chooser || m_chooser->ConfirmFile(); }

private:
    AppState& m_state;
    std::string m_folder;
    LocationChooser* m_chooser;
};

}  // namespace

bool ApplyModelRules(ArticleLocation& location, const AppState& state, Desktop& desktop) {
    if (!RuleA(location, state, desktop)) return false;
    const std::string rest = RestAfterModels(Upper(location.FolderPath), state.ModelsFolder);
    if (rest.find(files::kSeparator) == std::string::npos) return true;
    desktop.MsgBox("Model cannot be located below " + std::string("the first level of ") +
                   state.ModelsFolder + " folder.");
    location.Found = "FALSE";
    return false;
}

bool ApplyProblemRules(ArticleLocation& location, const AppState& state, Desktop& desktop) {
    if (!RuleA(location, state, desktop)) return false;
    const std::string u = Upper(location.FolderPath);
    const std::string rest = RestAfterModels(u, state.ModelsFolder);
    if (rest.find(kSep + "PROBLEMS" + kSep) != std::string::npos) return true;
    desktop.MsgBox("Problem must include folder " + kSep + "Problems" + kSep + " in own file system " +
                   "path." + state.CrLfChars + "However the path is: " + u);
    location.Found = "FALSE";
    return false;
}

Selection::Selection(AppState& state, MainControls& controls, ArticlePane& article, Panes& panes,
                     ParameterTable& params, Viewer& viewer, Desktop& desktop,
                     std::function<LocationChooser*()> chooser)
    : m_state(state),
      m_c(controls),
      m_article(article),
      m_panes(panes),
      m_params(params),
      m_viewer(viewer),
      m_desktop(desktop),
      m_chooser(std::move(chooser)) {}

void Selection::cmdSelectModel_Click() {
    try {
        SelectModelSteps(m_chooser(), false);
    } catch (const AppError& e) {
        m_c.frmMain.SetEnabled(true);
        ShowErrorMessage(
            m_desktop, e,
            "exception when selecting a Model" + m_state.CrLfChars + m_state.CurrentModel.FullPath);
    }
}

bool Selection::SelectModelFolder(const std::string& folder) {
    AcceptedFolder accepted(m_state, folder, m_chooser());
    try {
        if (!SelectModelSteps(&accepted, true)) return false;
        if (m_modelChosen) m_modelChosen();
        return true;
    } catch (const AppError& e) {
        m_c.frmMain.SetEnabled(true);
        ShowErrorMessage(
            m_desktop, e,
            "exception when selecting a Model" + m_state.CrLfChars + m_state.CurrentModel.FullPath);
        return false;
    }
}

void Selection::SelectModelByTitle(const std::string& folder) {
    if (!SelectModelFolder(folder)) return;
    const AppState& s = m_state;
    // A problem of another model stays current when the new one lists none;
    // its caption is gone, and it is not shown.
    if (!Loaded(s.CurrentProblem) || m_c.lblCurrentProblem0.Caption().empty() ||
        s.CurrentProblem.FolderPath.find(s.CurrentModel.FolderPath + kSep) != 0)
        return;
    SelectProblemFolder(s.CurrentProblem.FolderPath);
}

bool Selection::SelectModelSteps(LocationChooser* chooser, bool problemByList) {
    AppState& s = m_state;
    m_c.frmMain.SetEnabled(false);
    // A model counts as loaded only when found: after a startup that found no
    // model article, CurrentModel still names the first subfolder it tried.
    const std::string start =
        NearestExistingFolder(Loaded(s.CurrentModel) ? s.CurrentModel.FolderPath : s.ModelsFolder, s.ModelsFolder);
    ArticleLocation loc = SelectLocation(s, m_desktop, chooser, start, "index.htm", "FALSE", "TRUE");
    if (loc.IsFound()) ApplyModelRules(loc, s, m_desktop);
    m_c.frmMain.SetEnabled(true);
    if (!loc.IsFound()) return false;

    ArticleSnapshot before(s, m_c, m_params, m_viewer, m_panes);
    s.CurrentModel = loc;
    try {
        m_article.CleanAndStartModel();
    } catch (const AppError& e) {
        // Reported with the path of the model that failed, then undone.
        const std::string failedPath = s.CurrentModel.FullPath;
        before.Restore();
        ShowErrorMessage(m_desktop, e, "exception when selecting a Model" + s.CrLfChars + failedPath);
        return false;
    }

    // The loaded problem stays when it lies inside the new model's folder.
    if (s.CurrentProblem.FolderPath.find(s.CurrentModel.FolderPath + kSep) == std::string::npos) {
        const std::string problemsFolder = s.CurrentModel.FolderPath + kSep + "Problems";
        // This search may bring the chooser up too; the window waits again.
        m_c.frmMain.SetEnabled(false);
        ArticleLocation p;
        if (!problemByList) {
            p = SelectLocation(s, m_desktop, m_chooser(), problemsFolder, "index.htm", "TRUE", "TRUE");
        } else if (const std::vector<ProblemEntry> listed = ListProblemsOf(s.CurrentModel.FolderPath, s);
                   !listed.empty()) {
            // The first problem the menu lists, accepted as the chooser would.
            AcceptedFolder first(s, listed.front().folder, m_chooser());
            p = SelectLocation(s, m_desktop, &first, problemsFolder, "index.htm", "FALSE", "TRUE");
        }
        m_c.frmMain.SetEnabled(true);
        if (p.IsFound()) {
            s.CurrentProblem = p;
            m_c.lblCurrentProblem0.SetCaption(FolderTitle(p, m_desktop));
        } else {
            m_c.lblCurrentProblem0.SetCaption("");
        }
    }
    return true;
}

void Selection::cmdSelectProblem_Click() {
    try {
        SelectProblemSteps(m_chooser());
    } catch (const AppError& e) {
        m_c.frmMain.SetEnabled(true);
        ShowErrorMessage(m_desktop, e, "in cmdSelectProblem");
    }
}

void Selection::SelectProblemFolder(const std::string& folder) {
    AcceptedFolder accepted(m_state, folder, m_chooser());
    try {
        SelectProblemSteps(&accepted);
    } catch (const AppError& e) {
        m_c.frmMain.SetEnabled(true);
        ShowErrorMessage(m_desktop, e, "in cmdSelectProblem");
    }
}

void Selection::SelectProblemSteps(LocationChooser* chooser) {
    AppState& s = m_state;
    m_c.frmMain.SetEnabled(false);
    std::string start;
    if (Loaded(s.CurrentProblem))
        start = s.CurrentProblem.FolderPath;
    else if (Loaded(s.CurrentModel))
        start = s.CurrentModel.FolderPath + kSep + "Problems";
    else
        start = s.ModelsFolder;
    // The problem's folder may have been deleted meanwhile: the chooser
    // opens at the nearest folder that still exists.
    start = NearestExistingFolder(start, s.ModelsFolder);
    ArticleLocation loc = SelectLocation(s, m_desktop, chooser, start, "index.htm", "FALSE", "TRUE");
    if (loc.IsFound()) ApplyProblemRules(loc, s, m_desktop);
    m_c.frmMain.SetEnabled(true);
    if (!loc.IsFound()) return;

    ArticleSnapshot before(s, m_c, m_params, m_viewer, m_panes);
    s.CurrentProblem = loc;
    s.SourceState = "MODEL";
    try {
        m_article.cmdToggleModelProblem_Click();
    } catch (const AppError&) {
        before.Restore();
        throw;
    }
}

}  // namespace vantrel
