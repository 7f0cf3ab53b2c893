#pragma once

#include <optional>
#include <string>

#include <QString>

namespace vantrel::qt {

// Articles are bytes. They are shown decoded as UTF-8 when the bytes are valid
// UTF-8 and as Windows-1252 otherwise, and written back the same way.
enum class ArticleEncoding { Utf8, Windows1252 };

struct DecodedText {
    QString text;  // line ends as "\n"
    ArticleEncoding encoding = ArticleEncoding::Utf8;
    bool crlf = false;  // the bytes end their lines with CR LF
};

bool IsValidUtf8(const std::string& bytes);

// Decodes article bytes; CR LF pairs become "\n", and the style is remembered.
DecodedText DecodeArticle(const std::string& bytes);

// Encodes text whose lines end with "\n" in the given encoding and line-end
// style. A character that Windows-1252 cannot hold is written as an HTML
// character reference, so that nothing the user typed is lost.
std::string EncodeArticle(const QString& text, ArticleEncoding encoding, bool crlf);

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
