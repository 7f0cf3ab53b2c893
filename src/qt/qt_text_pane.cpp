#include "qt/qt_text_pane.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "qt/qt_control_binding.h"
#include "qt/qt_event_guard.h"
#include "qt/qt_units.h"

namespace vantrel::qt {

namespace {
constexpr Color kPaneBack = 0xFFC0C0;  // light blue

// Fixed pitch, as the article's source is written.
QFont PaneFont() {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setFamilies({QStringLiteral("Courier New"), f.family()});
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(9.75);
    return f;
}
}  // namespace

QtTextPane::QtTextPane(TextPane& pane, QWidget* parent, const EventGuard& guard)
    : m_pane(pane), m_edit(new QPlainTextEdit(parent)), m_guard(guard) {
    m_edit->setObjectName(QStringLiteral("txtProblemText"));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, ToQColor(kPaneBack));
    pal.setColor(QPalette::Text, Qt::black);
    m_edit->setPalette(pal);

    QObject::connect(m_edit, &QPlainTextEdit::textChanged, m_edit, [this] { UserEdited(); });
    m_pane.SetObserver([this] { Sync(); });
    Sync();
}

QtTextPane::~QtTextPane() { m_pane.SetObserver(nullptr); }

QString QtTextPane::ShownText() const {
    if (!m_edit) return QString();
    PutTextIn();
    // The raw text keeps what the plain text would change (no-break spaces);
    // only the block separators become line ends.
    QString text = m_edit->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void QtTextPane::Sync() {
    if (!m_edit) return;
    if (m_pane.Text() != m_bytes) {
        m_bytes = m_pane.Text();
        m_original = m_bytes;
        m_decoded = DecodeArticle(m_bytes);
        m_textWaiting = true;
    }
    // A hidden pane takes its text (the first time its font too) when it is
    // shown: the start lays out no article as text on its way to the
    // problem, and showing the text lays it out once.
    if (m_pane.Visible()) PutTextIn();
    if (m_edit->isReadOnly() != m_pane.Locked()) m_edit->setReadOnly(m_pane.Locked());
    SyncCommon(m_pane, m_edit, Placement::FromTwips);
}

void QtTextPane::PutTextIn() const {
    if (!m_textWaiting) return;
    m_textWaiting = false;
    if (!m_fontSet) {
        m_fontSet = true;
        m_edit->setFont(PaneFont());
    }
    m_syncing = true;
    m_edit->setPlainText(m_decoded.text);
    m_syncing = false;
}

void QtTextPane::UserEdited() {
    if (m_syncing) return;
    const QString shown = ShownText();
    // A character that the article's code page cannot hold makes the whole
    // text UTF-8 rather than anything that would read differently; the save
    // asks before it writes the article so.
    bool widened = m_pane.WidenedToUtf8();
    std::string bytes;
    if (!widened && shown == m_decoded.text) {
        bytes = m_original;
    } else if (widened || !CanEncode(shown, m_decoded.encoding)) {
        widened = true;
        bytes = EncodeEdit(shown, ArticleEncoding::Utf8, m_decoded);
    } else {
        bytes = EncodeEdit(shown, m_decoded.encoding, m_decoded);
    }
    if (bytes == m_bytes && widened == m_pane.WidenedToUtf8()) return;
    m_bytes = bytes;
    m_guard.Run("in txtProblemText_Change", [this, &bytes, widened] { m_pane.SetUserText(bytes, widened); });
}

}  // namespace vantrel::qt
