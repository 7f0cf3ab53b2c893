#pragma once

#include <string>

#include "library/article_location.h"
#include "platform/color.h"

namespace vantrel {

// What the main window's parts share for the life of the window.
struct AppState {
    std::string TabChar, LfChar, CrChar, CrLfChars;

    ArticleLocation CurrentModel;
    ArticleLocation CurrentProblem;
    ArticleLocation ChosenLocation;
    std::string SelectedFolder;

    // The four state words of the article pane; empty until the first display.
    std::string SourceState;   // "MODEL" / "PROBLEM"
    std::string EditState;     // "VIEW" / "EDIT"
    std::string ViewerState;   // "TEXT" / "BROWSER"
    std::string VisibleState;  // "YES" / "NO"

    // The full path of the article whose text the text pane holds; empty
    // while it holds a help text or nothing. Save From Text writes there: a
    // handler run during a display's yield sees the new text before the
    // state words name its article.
    std::string TextPaneArticle;

    Color GraphsBackColor = 0;
    Color GraphsForeColor = 0;

    std::string ModelsFolder;

    void InitCharConstants();
};

class Desktop;

// The caption of a model or problem: its folder name with "_" as blanks, in
// proper case. The replacement yields to events like every ReplaceAll.
std::string FolderTitle(const ArticleLocation& location, Desktop& desktop);
std::string ProperCase(const std::string& text);

}  // namespace vantrel
