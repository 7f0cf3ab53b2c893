/*
 * Lists the current model's problems from the folders on disk and hands a chosen one to a
 * callback. No list is kept between calls: one pass collects folders and titles, and a second
 * tells equal titles apart. An entry carries its folder path beside the title, and a choice is
 * made by that path.
 */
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

}  // namespace

std::vector<ProblemEntry> ListProblems(const AppState& state) {
    std::vector<ProblemEntry> entries;
    const ArticleLocation& model = state.CurrentModel;
    if (!model.IsFound() || model.FolderPath.empty()) return entries;
    const std::string problems = JoinPath(model.FolderPath, "Problems");
    std::vector<files::Entry> folders;
    try {
        folders = files::ListFolder(problems);
    } catch (const AppError&) {
        // A folder that cannot be read lists nothing; Problem: says why.
        return entries;
    }
    // A location that was not found may still hold a path, so the path alone must not mark an
    // entry as current.
    const bool loaded = state.CurrentProblem.IsFound();
    for (const files::Entry& entry : folders) {
        const std::string folder = JoinPath(problems, entry.name);
        if (!files::IsFolder(folder)) continue;
        const std::string file = files::FindFile(folder, "index.htm");
        if (file.empty()) continue;
        ArticleLocation location;
        location.FullPath = JoinPath(folder, file);
        // Only FullPath is set by hand; the FolderName used for the caption below comes from this
        // split.
        SplitLocationPath(location);
        std::string title;
        try {
            title = ArticleTitle(DecodeArticleFile(files::ReadAllBytes(location.FullPath)).text);
        } catch (const AppError&) {
            // Listed all the same: choosing it reports what is wrong.
        }
        if (title.empty()) title = FolderCaption(location.FolderName);
        entries.push_back({folder, title, loaded && state.CurrentProblem.FolderPath == folder});
    }
    // All titles are counted before one is changed: two named "Waves" in folders A1 and B2 both
    // get their folder's name added, not just the second.
    std::map<std::string, int> uses;
    for (const ProblemEntry& e : entries) ++uses[e.title];
    for (ProblemEntry& e : entries)
        if (uses[e.title] > 1) e.title += " (" + PathTail(e.folder) + ")";
    return entries;
}

ProblemsMenu::ProblemsMenu(const AppState& state, Button& cmdSelectProblem0,
                           std::function<void(const std::string&)> choose)
    : m_state(state), m_cmdSelectProblem0(cmdSelectProblem0), m_choose(std::move(choose)) {}

bool ProblemsMenu::Enabled() const {
    return m_cmdSelectProblem0.Enabled();
}

void ProblemsMenu::Choose(const std::string& folder) {
    // Calling an empty std::function would throw, so without a callback a choice does nothing.
    if (!Enabled() || !m_choose) return;
    m_choose(folder);
}

}  // namespace vantrel
