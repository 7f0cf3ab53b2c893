#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "app/line_ends.h"

namespace vantrel::qt {

// Articles are bytes. They are shown decoded as UTF-8 when the bytes are valid
// UTF-8 and as Windows-1252 otherwise, and written back the same way.
enum class ArticleEncoding { Utf8, Windows1252 };

struct DecodedText {
    QString text;  // line ends as "\n"
    ArticleEncoding encoding = ArticleEncoding::Utf8;
    bool crlf = false;  // the bytes end their lines with CR LF
    // The lines as UTF-8 and each line's own end as the bytes have it (CR
    // LF, LF or a lone CR), and the end most lines have.
    TextLines lines;
    std::string mainEnd = "\n";
};

bool IsValidUtf8(const std::string& bytes);

// Decodes article bytes; every line end (CR LF, LF, a lone CR) becomes "\n",
// and each line's own end is remembered.
DecodedText DecodeArticle(const std::string& bytes);

// Encodes text whose lines end with "\n" in the given encoding and line-end
// style. A character that Windows-1252 cannot hold is written as an HTML
// character reference, so that nothing the user typed is lost.
std::string EncodeArticle(const QString& text, ArticleEncoding encoding, bool crlf);

// Encodes an edit of `baseline`'s text: each line keeps the end it had in
// the bytes, and only the lines the user added end in the main style.
std::string EncodeEdit(const QString& text, ArticleEncoding encoding, const DecodedText& baseline);

// Whether every character of the text has a place in the encoding.
bool CanEncode(const QString& text, ArticleEncoding encoding);

// A caption or message made by the program from article bytes or file names.
QString DecodeCaption(const std::string& bytes);

// A file name (bytes) as the toolkit's dialogs take it; nothing when the
// name is not valid text in the system's encoding and would come back as
// another name.
std::optional<QString> DecodeFileName(const std::string& bytes);
// The message for such a name, which nothing then uses.
std::string UndecodableNameMessage(const std::string& bytes);

}  // namespace vantrel::qt
