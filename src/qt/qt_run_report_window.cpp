/*
 * Builds a non-modal dialog around one read-only text box, whose text Show switches between two
 * fixed messages and the report itself.
 */
#include "qt/qt_run_report_window.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "qt/qt_text_codec.h"
#include "run/run_report.h"

namespace vantrel::qt {

QtRunReportWindow::QtRunReportWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRunReport"));
    setWindowTitle(QStringLiteral("Run Report"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtRunReport"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    layout->addWidget(m_text);
    resize(620, 420);
}

// The running case is tested first, so figures of an earlier run are not shown while a new one is
// going.
void QtRunReportWindow::Show(const RunReport& report, bool running) {
    const std::string text =
        running ? std::string(
                      "A run is going. When it ends, this window shows how far its numbers can be "
                      "trusted.")
        : report.Empty() ? std::string(
                               "No run yet. After each run this window shows how far its numbers "
                               "can be trusted.")
                         : report.Text("\n");
    const QString shown = DecodeCaption(text);
    // Setting the text again would reset the reader's scroll position and selection, so equal text
    // is left alone.
    if (m_text->toPlainText() != shown) m_text->setPlainText(shown);
}

}  // namespace vantrel::qt
