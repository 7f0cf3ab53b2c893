/*
 * Lays out a picture with its caption texts and puts the result into a PDF, on a printer or into a
 * taller image. PaintWorksheet holds the page layout; WorksheetPdf and PrintWorksheet set up a
 * device and a page size and leave the drawing to it. WithCaptionStrip has a layout of its own,
 * with fixed font sizes and without the report. Both layouts ask ParametersHeight for the room the
 * parameters need before PaintParameters draws them, so these two must agree on columns and rows.
 */
#include "qt/qt_worksheet.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "qt/qt_print_preview.h"

namespace vantrel::qt {

namespace {

QString Text(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Sized in pixels, not points, so the size follows the caller's layout and not the device's
// resolution. At least 1, since Qt takes no pixel size of zero or less.
QFont CaptionFont(double pixelSize, bool bold) {
    QFont f = QApplication::font();
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    f.setBold(bold);
    // No ligatures: a parameter's name reads back from the page as written.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// The lines of the parameters in as many columns of `width` as it takes,
// from `top`; the height they took.
double PaintParameters(QPainter& p, const QRectF& area, const std::vector<std::string>& lines,
                       const QFont& font) {
    if (lines.empty()) return 0;
    p.setFont(font);
    const QFontMetricsF fm(font, p.device());
    double widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, fm.horizontalAdvance(Text(l)));
    const double gap = fm.averageCharWidth() * 3;
    // The last column needs no gap after it, hence the gap added to the width. With width 100,
    // widest 28 and gap 4 this is 104 / 32, so 3 columns; 7 lines then take 3 rows, filled
    // downwards as 3, 3 and 1. A line wider than the area still gets one column.
    const int columns = std::max(1, static_cast<int>((area.width() + gap) / (widest + gap)));
    const int rows = static_cast<int>((lines.size() + static_cast<std::size_t>(columns) - 1) /
                                      static_cast<std::size_t>(columns));
    const double columnWidth = (area.width() + gap) / columns;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int column = static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
        const QPointF at(area.left() + column * columnWidth,
                         area.top() + row * fm.lineSpacing() + fm.ascent());
        // Cuts text only in the single-column case: with more columns, each has room for the
        // widest line.
        p.drawText(at, fm.elidedText(Text(lines[i]), Qt::ElideRight, columnWidth - gap));
    }
    return rows * fm.lineSpacing();
}

// Repeats the column and row arithmetic of PaintParameters without drawing. A change to one must
// be made in the other, or the room set aside no longer fits what is drawn.
double ParametersHeight(const QPaintDevice* device, double width, const std::vector<std::string>& lines,
                        const QFont& font) {
    if (lines.empty()) return 0;
    const QFontMetricsF fm(font, device);
    double widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, fm.horizontalAdvance(Text(l)));
    const double gap = fm.averageCharWidth() * 3;
    const int columns = std::max(1, static_cast<int>((width + gap) / (widest + gap)));
    const auto rows =
        (lines.size() + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns);
    return static_cast<double>(rows) * fm.lineSpacing();
}

}  // namespace

void PaintWorksheet(QPainter& p, const QRectF& page, const QImage& picture, const PictureCaption& caption) {
    p.save();
    p.fillRect(page, Qt::white);
    p.setPen(Qt::black);
    // Sizes in parts of the page's width, so that any resolution gives the
    // same page.
    const double unit = page.width() / 100.0;
    const QFont heading = CaptionFont(unit * 1.6, true), body = CaptionFont(unit * 1.1, false);
    double y = page.top();
    p.setFont(heading);
    const QFontMetricsF hm(heading, p.device());
    for (const std::string& line : caption.heading) {
        p.drawText(QPointF(page.left(), y + hm.ascent()),
                   hm.elidedText(Text(line), Qt::ElideRight, page.width()));
        y += hm.lineSpacing();
    }
    y += unit;
    const double parameters = ParametersHeight(p.device(), page.width(), caption.parameters, body);
    QString report;
    for (const std::string& line : caption.report) report += (report.isEmpty() ? QString() : QStringLiteral("\n")) + Text(line);
    const QFontMetricsF bm(body, p.device());
    // Measured with the width and word wrap used for drawing below; the huge height keeps the
    // measurement from being bounded by the page.
    const double reportHeight =
        report.isEmpty() ? 0.0
                         : bm.boundingRect(QRectF(0, 0, page.width(), 1e9), Qt::TextWordWrap, report).height() + unit;
    if (!picture.isNull()) {
        // The picture gets what the texts leave, but at least 30% of the page's height. On a page
        // 1000 by 700 with y at 60, parameters 80 high and no report, the room is 700 - 60 - 80 -
        // 20 = 540; an 800 by 600 picture is then scaled by min(1.25, 0.9) = 0.9 to 720 by 540.
        const double room =
            std::max(page.bottom() - y - parameters - reportHeight - 2 * unit, page.height() * 0.3);
        const double scale = std::min(page.width() / picture.width(), room / picture.height());
        const QRectF target(page.left(), y, picture.width() * scale, picture.height() * scale);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, picture);
        p.setPen(QPen(Qt::black, unit * 0.05));
        p.drawRect(target);
        y = target.bottom() + unit;
    }
    p.setPen(Qt::black);
    PaintParameters(p, QRectF(page.left(), y, page.width(), page.bottom() - y), caption.parameters, body);
    if (!report.isEmpty()) {
        y += parameters + unit;
        p.setFont(body);
        p.drawText(QRectF(page.left(), y, page.width(), std::max(0.0, page.bottom() - y)), Qt::TextWordWrap, report);
    }
    p.restore();
}

QByteArray WorksheetPdf(const QImage& picture, const PictureCaption& caption) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        writer.setTitle(caption.heading.empty() ? QStringLiteral("Vantrel") : Text(caption.heading.front()));
        writer.setCreator(QStringLiteral("Vantrel"));
        QPainter p;
        if (!p.begin(&writer)) return {};
        // Only the size is used: the painter's origin already lies at the corner inside the
        // margins, so passing the rectangle's own offset would apply them twice.
        const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
        PaintWorksheet(p, QRectF(0, 0, page.width(), page.height()), picture, caption);
        p.end();
    }
    return bytes;
}

void PrintWorksheet(QWidget* parent, const QImage& picture, const PictureCaption& caption) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // The page is measured inside the callback, so it follows the layout the printer has when
    // painting takes place.
    QtPrintPreview preview(&printer, parent, [&](QPainter& p, QPrinter& to) {
        const QRectF page = to.pageLayout().paintRectPixels(to.resolution());
        PaintWorksheet(p, QRectF(0, 0, page.width(), page.height()), picture, caption);
    });
    preview.setObjectName(QStringLiteral("dlgPrintPreview"));
    preview.setWindowTitle(QStringLiteral("Print"));
    preview.exec();
}

QImage WithCaptionStrip(const QImage& picture, const PictureCaption& caption) {
    // From here on lengths are in logical units, pixels divided by this ratio; only the size of
    // the new image is in real pixels.
    const qreal dpr = picture.devicePixelRatio() > 0 ? picture.devicePixelRatio() : 1.0;
    const double width = picture.width() / dpr;
    const QFont heading = CaptionFont(13, true), body = CaptionFont(11, false);
    const QFontMetricsF hm(heading), bm(body);
    const double margin = 6;
    // Stands in as the device to measure for, because the real image can't be made until the
    // strip's height is known.
    QImage probe(1, 1, QImage::Format_RGB32);
    const double parameters = ParametersHeight(&probe, width - 2 * margin, caption.parameters, body);
    const double strip = 2 * margin + static_cast<double>(caption.heading.size()) * hm.lineSpacing() +
                         (parameters > 0 ? margin / 2 + parameters : 0);
    // Rounded up so that a fraction of a pixel row isn't lost: at ratio 2 a strip of 45.3 units
    // takes 91 rows.
    QImage out(picture.width(), picture.height() + static_cast<int>(std::ceil(strip * dpr)),
               QImage::Format_RGB32);
    out.setDevicePixelRatio(dpr);
    out.setDotsPerMeterX(picture.dotsPerMeterX());
    out.setDotsPerMeterY(picture.dotsPerMeterY());
    out.fill(Qt::white);
    QPainter p(&out);
    // A copy, so that setting the ratio leaves the caller's picture alone; with equal ratios it is
    // drawn pixel for pixel.
    QImage top = picture;
    top.setDevicePixelRatio(dpr);
    p.drawImage(QPointF(0, 0), top);
    p.setPen(Qt::black);
    p.setFont(heading);
    double y = picture.height() / dpr + margin;
    for (const std::string& line : caption.heading) {
        p.drawText(QPointF(margin, y + hm.ascent()),
                   hm.elidedText(Text(line), Qt::ElideRight, width - 2 * margin));
        y += hm.lineSpacing();
    }
    // The same half margin that the strip's height counts before the parameters.
    y += margin / 2;
    PaintParameters(p, QRectF(margin, y, width - 2 * margin, strip), caption.parameters, body);
    return out;
}

}  // namespace vantrel::qt
