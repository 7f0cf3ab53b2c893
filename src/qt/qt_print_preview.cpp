/*
 * Shows a print preview and, when the print goes to a PDF file, writes it under a temporary name
 * and puts it in place only once it is found whole. PaintRequested serves both the preview's
 * pictures and the real print; a refused or failed file print sets m_failed, which done reads to
 * keep the dialog open.
 */
#include "qt/qt_print_preview.h"

#include <algorithm>

#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

#include "params/guarded_write.h"
#include "platform/app_error.h"
#include "platform/file_system.h"
#include "platform/replacing_file.h"
#include "qt/qt_message_box.h"

namespace vantrel::qt {

namespace {

QString FromBytes(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A PDF is complete when it ends with its end-of-file marker and the offset
// its trailer gives for the cross-reference table finds the table there: a
// file cut short (a full disk that the printer did not report) fails both.
bool IsCompletePdf(const QString& path) {
    // For a tail of "startxref", "1234", "%%EOF" on separate lines, the four bytes at offset 1234
    // must read "xref". The last 1024 bytes are searched, or the whole of a shorter file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    const qint64 tailSize = std::min<qint64>(size, 1024);
    if (!file.seek(size - tailSize)) return false;
    const QByteArray tail = file.read(tailSize);
    if (!tail.trimmed().endsWith("%%EOF")) return false;
    // The last occurrence counts; the 9 skipped below is the length of the word itself.
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0) return false;
    bool ok = false;
    const qint64 xref = tail.mid(at + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    // The four bytes must lie within the file: with a size of 1000, 996 is the highest offset
    // accepted.
    if (!ok || xref < 0 || xref + 4 > size || !file.seek(xref)) return false;
    return file.read(4) == "xref";
}

}  // namespace

QtPrintPreview::QtPrintPreview(QPrinter* printer, QWidget* parent, Paint paint)
    : QPrintPreviewDialog(printer, parent), m_paint(std::move(paint)) {
    connect(this, &QPrintPreviewDialog::paintRequested, this, &QtPrintPreview::PaintRequested);
}

// The dialog accepts itself after printing, even when PaintRequested has failed. That one
// acceptance is swallowed and the flag cleared, so a later print or a cancel closes as usual.
void QtPrintPreview::done(int result) {
    if (result == Accepted && m_failed) {
        m_failed = false;
        return;
    }
    QPrintPreviewDialog::done(result);
}

void QtPrintPreview::PaintRequested(QPrinter* printer) {
    m_failed = false;
    // The preview paints into pictures; the print itself into the printer's
    // own engine, which for a file is a PDF written by name.
    const bool toFile = printer->paintEngine() && printer->paintEngine()->type() != QPaintEngine::Picture &&
                        printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty();
    if (!toFile) {
        QPainter p;
        if (!p.begin(printer)) return;
        m_paint(p, *printer);
        return;
    }
    const QString chosen = printer->outputFileName();
    if (!WriteThroughLink(chosen)) {
        m_failed = true;  // nothing printed: the preview stays
        return;
    }
    const QString reason = PrintToFile(*printer, chosen);
    // PrintToFile leaves the printer pointing at the temporary file; the chosen name goes back on
    // success and failure alike.
    printer->setOutputFileName(chosen);
    if (reason.isEmpty()) return;
    m_failed = true;
    QtMessageBox box(this);
    box.setObjectName(QStringLiteral("msgPrintFailed"));
    box.setWindowTitle(QStringLiteral("Vantrel"));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Warning);
    box.setText(QStringLiteral("The graphs could not be printed to a file.\n") + chosen + QStringLiteral("\n") +
                reason);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

// True when the path leads out of its folder through no link, or when the user agreed to the
// target it leads to.
bool QtPrintPreview::WriteThroughLink(const QString& chosen) {
    const std::string path = QFile::encodeName(chosen).toStdString();
    const std::size_t slash = path.rfind('/');
    // "/a.pdf" gives "/", "out/a.pdf" gives "out", and a bare name gives the current folder.
    const std::string folder = slash == std::string::npos ? files::CurrentFolder() : path.substr(0, std::max<std::size_t>(slash, 1));
    std::string accepted;
    // Asked again should the link change while the user answers.
    while (const std::optional<std::string> target = files::LinkLeadingOut(path, {folder})) {
        // The link is read again after each answer: the same target ends the loop, a different one
        // is asked about anew.
        if (*target == accepted) return true;
        QtMessageBox box(this);
        box.setObjectName(QStringLiteral("msgPrintThroughLink"));
        box.setWindowTitle(QStringLiteral("Vantrel"));
        box.setTextFormat(Qt::PlainText);
        box.setIcon(QMessageBox::Question);
        box.setText(FromBytes(LinkLeadsOutQuestion(path, *target)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QPushButton* there = box.addButton(QStringLiteral("Write There"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
        box.exec();
        // Closing the box in any other way than by its first button counts as a refusal.
        if (box.clickedButton() != there) return false;
        accepted = *target;
    }
    return true;
}

// Returns an empty string on success, otherwise the reason to show.
QString QtPrintPreview::PrintToFile(QPrinter& printer, const QString& chosen) {
    try {
        files::ReplacingFile file(files::WriteTargetOf(chosen.toStdString()));
        printer.setOutputFileName(FromBytes(file.TemporaryPath()));
        // Declared after the file, so that on an early return or an exception the painter ends
        // before the file object goes.
        QPainter p;
        if (!p.begin(&printer)) return QStringLiteral("The file could not be opened for writing.");
        m_paint(p, printer);
        // The painter must end before the check, since the PDF's trailer is written only then.
        const bool ended = p.end();
        if (!ended || printer.printerState() == QPrinter::Error || !IsCompletePdf(printer.outputFileName()))
            return QStringLiteral("The page could not be written whole (is the disk full?). The file is as it "
                                  "was.");
        // Reached only with a complete PDF; every earlier return leaves without committing.
        file.Commit();
    } catch (const AppError& e) {
        return FromBytes(e.Description());
    }
    return {};
}

}  // namespace vantrel::qt
