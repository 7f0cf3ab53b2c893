/*
 * Turns stored bytes into QString and back, in UTF-8 or Windows-1252. Decoding takes the bytes as
 * UTF-8 if they are valid as such and as Windows-1252 otherwise. DecodeArticle also records the
 * encoding and the line ends, and EncodeEdit needs that record as its baseline to put line ends
 * back into edited text before EncodeArticle makes the bytes. The converters are local to each
 * call, so no state passes between calls.
 */
#include "qt/qt_text_codec.h"

#include <QFile>
#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace vantrel::qt {

namespace {
constexpr const char* kWindows1252 = "windows-1252";

// The array borrows the string's storage without copying, so it must not outlive the string or be
// kept past a change to it.
QByteArray View(const std::string& bytes) {
    return QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString DecodeAs(const std::string& bytes, ArticleEncoding encoding) {
    if (encoding == ArticleEncoding::Utf8) {
        // A byte order mark is kept as a character so that it is written back.
        QStringDecoder d(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return d.decode(View(bytes));
    }
    QStringDecoder d(kWindows1252, QStringDecoder::Flag::Stateless);
    return d.decode(View(bytes));
}
}  // namespace

bool IsValidUtf8(const std::string& bytes) {
    // Stateless makes a sequence cut off at the end an error too: the bytes 63 61 66 E9 fail,
    // since E9 opens a longer sequence, and are then read as Windows-1252. Empty and pure ASCII
    // input is valid.
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works when its result is taken as a string.
    const QString decoded = d.decode(View(bytes));
    return !d.hasError();
}

DecodedText DecodeArticle(const std::string& bytes) {
    DecodedText out;
    out.encoding = IsValidUtf8(bytes) ? ArticleEncoding::Utf8 : ArticleEncoding::Windows1252;
    out.crlf = bytes.find("\r\n") != std::string::npos;
    const QString decoded = DecodeAs(bytes, out.encoding);
    if (!decoded.contains(QLatin1Char('\r'))) {
        out.text = decoded;
        const qsizetype ends = decoded.count(QLatin1Char('\n'));
        // There is one end fewer than lines: "a\nb\n" gives two ends and three lines, the last one
        // empty.
        out.lines.ends.assign(static_cast<std::size_t>(ends), "\n");
        for (const QString& line : decoded.split(QLatin1Char('\n')))
            out.lines.lines.push_back(line.toUtf8().toStdString());
    } else {
        out.lines = SplitLines(decoded.toUtf8().toStdString());
        QStringList lines;
        for (const std::string& line : out.lines.lines) lines.push_back(QString::fromStdString(line));
        out.text = lines.join(QLatin1Char('\n'));
    }
    out.mainEnd = MainLineEnd(out.lines.ends, "\n");
    return out;
}

std::string EncodeEdit(const QString& text, ArticleEncoding encoding, const DecodedText& baseline) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    std::vector<std::string> edited;
    edited.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines) edited.push_back(line.toUtf8().toStdString());
    const std::vector<std::string> ends = EndsForEdit(baseline.lines, edited, baseline.mainEnd);
    QString joined;
    joined.reserve(text.size() + static_cast<qsizetype>(ends.size()));
    for (qsizetype j = 0; j < lines.size(); ++j) {
        joined += lines[j];
        // A line beyond the list of ends, such as the last one, gets none.
        if (static_cast<std::size_t>(j) < ends.size()) joined += QString::fromLatin1(ends[static_cast<std::size_t>(j)]);
    }
    // The line ends are already in the text; passing true would turn "\r\n" into "\r\r\n".
    return EncodeArticle(joined, encoding, false);
}

std::string EncodeArticle(const QString& text, ArticleEncoding encoding, bool crlf) {
    QString source = text;
    if (crlf) source.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    if (encoding == ArticleEncoding::Utf8) return source.toUtf8().toStdString();

    QStringEncoder whole(kWindows1252, QStringEncoder::Flag::Stateless);
    QByteArray bytes = whole.encode(source);
    if (!whole.hasError()) return bytes.toStdString();

    // Rare: go character by character and write what the code page lacks as
    // a character reference.
    std::string out;
    out.reserve(static_cast<std::size_t>(source.size()) + 16);
    const QList<uint> codePoints = source.toUcs4();
    // Going by code points keeps a surrogate pair together, so U+1F600 becomes the one reference
    // &#128512;. Each gets a new encoder because an error stays set once raised.
    for (uint cp : codePoints) {
        QStringEncoder one(kWindows1252, QStringEncoder::Flag::Stateless);
        const char32_t c = static_cast<char32_t>(cp);
        QByteArray b = one.encode(QString::fromUcs4(&c, 1));
        if (one.hasError())
            out += "&#" + std::to_string(cp) + ";";
        else
            out.append(b.constData(), static_cast<std::size_t>(b.size()));
    }
    return out;
}

// False means that EncodeArticle would write at least one character reference.
bool CanEncode(const QString& text, ArticleEncoding encoding) {
    if (encoding == ArticleEncoding::Utf8) return true;
    QStringEncoder whole(kWindows1252, QStringEncoder::Flag::Stateless);
    // Storing the result runs the encoder; hasError has nothing to report before that.
    const QByteArray bytes = whole.encode(text);
    return !whole.hasError();
}

QString DecodeCaption(const std::string& bytes) {
    return DecodeAs(bytes, IsValidUtf8(bytes) ? ArticleEncoding::Utf8 : ArticleEncoding::Windows1252);
}

std::optional<QString> DecodeFileName(const std::string& bytes) {
    const QByteArray name = QByteArray::fromStdString(bytes);
    QString decoded = QFile::decodeName(name);
    // Only a name that encodes back to the same bytes still leads to the same file.
    if (QFile::encodeName(decoded) != name) return std::nullopt;
    return decoded;
}

std::string UndecodableNameMessage(const std::string& bytes) {
    return "The name\r\n" + bytes +
           "\r\nis not valid text in this system's encoding, so the file dialog cannot show it; rename the "
           "folder or the file first.";
}

}  // namespace vantrel::qt
