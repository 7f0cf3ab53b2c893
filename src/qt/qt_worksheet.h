#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>

#include "platform/graph_pictures.h"

class QPainter;
class QWidget;

namespace vantrel::qt {

// A worksheet page: the caption's heading over the picture, scaled to the
// page's width (and no higher than leaves room for the parameters), and the
// parameters below it in columns, all on white.
void PaintWorksheet(QPainter& p, const QRectF& page, const QImage& picture, const PictureCaption& caption);

// The page as a PDF document of one A4 page in landscape.
QByteArray WorksheetPdf(const QImage& picture, const PictureCaption& caption);

// The page printed on a printer the user chooses in a preview; nothing when
// the user cancels.
void PrintWorksheet(QWidget* parent, const QImage& picture, const PictureCaption& caption);

// The picture with a white strip below it that holds the caption's heading
// and parameters, at the picture's resolution.
QImage WithCaptionStrip(const QImage& picture, const PictureCaption& caption);

}  // namespace vantrel::qt
