#include "app/app_state.h"

#include "app/char_constants.h"
#include "params/text_helpers.h"

namespace vantrel {

void AppState::InitCharConstants() {
    TabChar = kTab;
    CrChar = kCr;
    LfChar = kLf;
    CrLfChars = kCrLf;
}

std::string ProperCase(const std::string& text) {
    std::string out = text;
    bool wordStart = true;
    for (char& c : out) {
        if (c == ' ') {
            wordStart = true;
            continue;
        }
        if (wordStart) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        wordStart = false;
    }
    return out;
}

std::string FolderTitle(const ArticleLocation& location, Desktop& desktop) {
    return ProperCase(ReplaceAll(location.FolderName, "_", " ", desktop));
}

}  // namespace vantrel
