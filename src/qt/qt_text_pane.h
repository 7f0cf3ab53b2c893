#pragma once

#include <string>

#include <QPlainTextEdit>
#include <QPointer>

#include "platform/controls.h"
#include "qt/qt_text_codec.h"


namespace vantrel::qt {

class EventGuard;

// The article text box. It shows the pane's bytes decoded and hands the
// user's edits back as bytes in the same encoding and line ends; a text the
// user leaves unchanged (or changes back) is the original bytes exactly.
class QtTextPane {
public:
    QtTextPane(TextPane& pane, QWidget* parent, const EventGuard& guard);
    ~QtTextPane();
    QtTextPane(const QtTextPane&) = delete;
    QtTextPane& operator=(const QtTextPane&) = delete;

    QPlainTextEdit* Widget() const { return m_edit.data(); }
    // The text as shown, lines ending in "\n".
    QString ShownText() const;

private:
    void Sync();
    // The widget is given the pane's text when it shows or is read.
    void PutTextIn() const;
    void UserEdited();

    TextPane& m_pane;
    QPointer<QPlainTextEdit> m_edit;
    const EventGuard& m_guard;
    std::string m_bytes;     // what the widget shows, as bytes
    std::string m_original;  // as the program set it
    DecodedText m_decoded;   // the same, decoded
    mutable bool m_syncing = false;
    mutable bool m_textWaiting = false;  // the widget does not show m_decoded yet
    mutable bool m_fontSet = false;
};

}  // namespace vantrel::qt
