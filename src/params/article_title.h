#pragma once

#include <string>

namespace vantrel {

// The title an article gives itself: the text of its <title>, or else of its
// first heading (<h1> to <h6>), with the tags inside it dropped, the common
// character references decoded and runs of blanks made one. The empty text
// when the article has neither or they hold no text. Works on the file's
// bytes (UTF-8 or a single-byte code page, as captions are shown).
std::string ArticleTitle(const std::string& html);

}  // namespace vantrel
