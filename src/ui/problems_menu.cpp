#include "ui/problems_menu.h"

#include <map>

#include "app/app_state.h"
#include "library/paths.h"
#include "params/article_encoding.h"
#include "params/article_title.h"
#include "platform/app_error.h"
#include "platform/controls.h"
#include "platform/file_system.h"

namespace vantrel {

namespace {

// The folder's caption as FolderTitle makes it, without yielding to events:
// the list is read while the menu opens.
std::string FolderCaption(const std::string& folderName) {
    // Underscores go first, so "wave_motion" reaches ProperCase as "wave motion".
    std::string blanks = folderName;
    for (char& c : blanks)
        if (c == '_') c = ' ';
    return ProperCase(blanks);
}

// The article of `folder` and its title, else its folder's caption; an
// empty location when the folder holds no article.
ArticleLocation ArticleIn(const std::string& folder, std::string& title) {
    ArticleLocation location;
    if (!files::IsFolder(folder)) return location;
    const std::string file = files::FindFile(folder, "index.htm");
    if (file.empty()) return location;
    location.FullPath = JoinPath(folder, file);
    SplitLocationPath(location);
    title.clear();
    try {
        title = ArticleTitle(DecodeArticleFile(files::ReadAllBytes(location.FullPath)).text);
    } catch (const AppError&) {
        // Listed all the same: choosing it reports what is wrong.
    }
    if (title.empty()) title = FolderCaption(location.FolderName);
    return location;
}

// The folders of `parent` that hold an article, in the order of their names.
template <typename Entry>
std::vector<Entry> ArticlesBelow(const std::string& parent) {
    std::vector<Entry> entries;
    std::vector<files::Entry> folders;
    try {
        folders = files::ListFolder(parent);
    } catch (const AppError&) {
        // A folder that cannot be read lists nothing; the chooser says why.
        return entries;
    }
    for (const files::Entry& entry : folders) {
        Entry e;
        e.folder = JoinPath(parent, entry.name);
        if (ArticleIn(e.folder, e.title).FullPath.empty()) continue;
        entries.push_back(std::move(e));
    }
    std::map<std::string, int> uses;
    for (const Entry& e : entries) ++uses[e.title];
    for (Entry& e : entries)
        if (uses[e.title] > 1) e.title += " (" + PathTail(e.folder) + ")";
    return entries;
}

}  // namespace

std::vector<ProblemEntry> ListProblemsOf(const std::string& modelFolder, const AppState& state) {
    if (modelFolder.empty()) return {};
    std::vector<ProblemEntry> entries = ArticlesBelow<ProblemEntry>(JoinPath(modelFolder, "Problems"));
    const bool loaded = state.CurrentProblem.IsFound();
    for (ProblemEntry& e : entries) e.current = loaded && state.CurrentProblem.FolderPath == e.folder;
    return entries;
}

std::vector<ProblemEntry> ListProblems(const AppState& state) {
    const ArticleLocation& model = state.CurrentModel;
    if (!model.IsFound() || model.FolderPath.empty()) return {};
    return ListProblemsOf(model.FolderPath, state);
}

std::vector<ModelEntry> ListLibrary(const AppState& state) {
    std::vector<ModelEntry> models =
        state.ModelsFolder.empty() ? std::vector<ModelEntry>{} : ArticlesBelow<ModelEntry>(state.ModelsFolder);
    const ArticleLocation& current = state.CurrentModel;
    const bool loaded = current.IsFound() && !current.FolderPath.empty();
    bool listed = false;
    for (ModelEntry& m : models) {
        m.current = loaded && m.folder == current.FolderPath;
        listed = listed || m.current;
    }
    if (loaded && !listed) {
        ModelEntry m;
        m.folder = current.FolderPath;
        if (ArticleIn(m.folder, m.title).FullPath.empty()) m.title = FolderCaption(current.FolderName);
        m.current = true;
        models.insert(models.begin(), std::move(m));
    }
    for (ModelEntry& m : models) m.problems = ListProblemsOf(m.folder, state);
    return models;
}

ProblemsMenu::ProblemsMenu(const AppState& state, Button& cmdSelectProblem0, Choice choose)
    : m_state(state), m_cmdSelectProblem0(cmdSelectProblem0), m_choose(std::move(choose)) {}

bool ProblemsMenu::Enabled() const {
    return m_cmdSelectProblem0.Enabled();
}

void ProblemsMenu::Choose(const std::string& folder) {
    if (!Enabled() || !m_choose) return;
    // A problem listed under another model than the current one.
    std::string modelFolder;
    for (const ModelEntry& model : Library()) {
        if (model.current) continue;
        for (const ProblemEntry& problem : model.problems)
            if (problem.folder == folder) modelFolder = model.folder;
    }
    m_choose(folder, modelFolder);
}

}  // namespace vantrel
