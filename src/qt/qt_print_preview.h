#pragma once

#include <functional>

#include <QPrintPreviewDialog>

class QPainter;
class QPrinter;

namespace vantrel::qt {

// The print preview of a worksheet page. Printing to a file writes a
// temporary beside the file the user chose and puts it in that file's place
// only when the printer reports success and the temporary is a complete
// PDF (through a link under the chosen name that leads out of its folder
// only when the user says so). A failure removes the temporary, keeps the old file whole, says so in
// a message box naming the file and the reason, and leaves the preview open,
// since nothing was printed.
class QtPrintPreview : public QPrintPreviewDialog {
public:
    // Paints the page on a painter begun on the printer.
    using Paint = std::function<void(QPainter&, QPrinter&)>;
    QtPrintPreview(QPrinter* printer, QWidget* parent, Paint paint);

    void done(int result) override;

private:
    void PaintRequested(QPrinter* printer);
    // An empty text when the file was written and is in place; else why not.
    QString PrintToFile(QPrinter& printer, const QString& chosen);
    // Where the chosen name is a link that leads out of its folder, whether
    // the user will have the page written there.
    bool WriteThroughLink(const QString& chosen);

    Paint m_paint;
    // The print that just ran failed: the accept that follows it is not one.
    bool m_failed = false;
};

}  // namespace vantrel::qt
