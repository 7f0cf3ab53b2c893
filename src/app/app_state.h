#pragma once

#include <map>
#include <string>

#include "app/article_location.h"
#include "app/file_encoding.h"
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
    // What the pane held when its article was shown, and how its file was
    // read: edits are what differs from the baseline, and a save writes the
    // text back in the file's encoding. Unfaithful: the pane cannot show the
    // file as it is, so it is read-only and nothing is saved from it. The
    // added line is one the program appended to the article's text (why it
    // could not be read), never written into the article. The help text is
    // the help file whose text the pane holds, while it holds one.
    struct TextPaneOrigin {
        std::string baseline;
        FileEncoding encoding = FileEncoding::Bytes;
        bool unfaithful = false;
        std::string addedLine;
        std::string helpText;
    };
    TextPaneOrigin TextPaneFrom;
    // The pane's text as last parsed into the table (shown or applied):
    // anything else in the pane is an edit the next run does not see.
    std::string TextPaneParsed;
    // The bytes of each article file as the program last read or wrote them,
    // so that a save notices a change made elsewhere meanwhile.
    std::map<std::string, std::string> ArticlesAsRead;

    Color GraphsBackColor = 0;
    Color GraphsForeColor = 0;

    std::string ModelsFolder;

    void InitCharConstants();
};

// The text in proper case: each word's first letter upper case, the others
// lower case.
std::string ProperCase(const std::string& text);

}  // namespace vantrel
