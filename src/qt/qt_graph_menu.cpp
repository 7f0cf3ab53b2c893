/*
 * Takes pictures of the graph surfaces as PNG, PDF, print or clipboard content, and shows the
 * surfaces' context menu. The constructor registers the object with the core as its picture source
 * and puts an event filter on the watched widgets. A context-menu event goes through TargetAt to
 * ShowMenu, which asks the core's export for the items and hands the chosen one back to it. The
 * pictures start from SurfacePicture, which throws rather than return a null image; PDF and print
 * go on through PagePicture.
 */
#include "qt/qt_graph_menu.h"

#include <cmath>
#include <vector>

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QStandardPaths>

#include "platform/app_error.h"
#include "qt/qt_event_guard.h"
#include "qt/qt_projector.h"
#include "qt/qt_units.h"
#include "qt/qt_worksheet.h"
#include "qt/qt_surface.h"
#include "graphs/enlarged_boxes.h"
#include "ui/main_window.h"

namespace vantrel::qt {

namespace {

// A surface's pixel is 1/96 inch at a device pixel ratio of 1.
constexpr double kLogicalDotsPerInch = 96.0;

// The name of a menu item's action, for finding it.
QString ActionName(const std::string& item) {
    if (item == kCopyPicture) return QStringLiteral("mnuCopyPicture");
    if (item == kSavePictureAs) return QStringLiteral("mnuSavePictureAs");
    if (item == kSaveDataAs) return QStringLiteral("mnuSaveDataAs");
    if (item == kSavePictureAsSvg) return QStringLiteral("mnuSavePictureAsSvg");
    if (item == kCopyValues) return QStringLiteral("mnuCopyValues");
    // An item not listed above is named by its own text, so ShowMenu can still name the place it
    // gives the guard.
    return QString::fromStdString(item);
}

// An empty location and one whose folder does not exist both end in the home folder. The path is
// returned in the encoding that file names have on the platform.
std::string ExistingFolder(QStandardPaths::StandardLocation location) {
    QString folder = QStandardPaths::writableLocation(location);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return QFile::encodeName(QDir::cleanPath(folder)).toStdString();
}

}  // namespace

// A surface that is not a QtSurface and one whose Grab gives nothing end in the same error, so
// callers need no check for a null image.
QImage SurfacePicture(Surface& surface) {
    auto* qtSurface = dynamic_cast<QtSurface*>(&surface);
    QImage image = qtSurface ? qtSurface->Grab() : QImage();
    if (image.isNull()) throw AppError(err::kInvalidArgument, "The surface holds no picture");
    // An inch is 0.0254 metres: at a device pixel ratio of 1 this gives 96 / 0.0254 = 3779.5,
    // rounded to 3780, and at a ratio of 2 it gives 7559.
    const int dotsPerMeter =
        static_cast<int>(std::lround(kLogicalDotsPerInch * image.devicePixelRatio() / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

QImage PagePicture(Surface& surface) {
    QImage image = SurfacePicture(surface);
    auto* qtSurface = dynamic_cast<QtSurface*>(&surface);
    // A surface already in projector colours is taken as it is, so the conversion is not applied a
    // second time.
    if (qtSurface && qtSurface->ProjectorColours()) return image;
    const qreal dpr = image.devicePixelRatio();
    // With a ratio of 1, logical and device pixels are the same during the conversion. The page
    // then takes back the ratio and the dots per metre, which carry its physical size: 1920 pixels
    // at 7559 dots per metre are about 0.254 metres.
    image.setDevicePixelRatio(1.0);
    QImage page = ProjectorPicture(image, ToQRgb(surface.BackColor()), false);
    page.setDevicePixelRatio(dpr);
    page.setDotsPerMeterX(image.dotsPerMeterX());
    page.setDotsPerMeterY(image.dotsPerMeterY());
    return page;
}

QtGraphMenu::QtGraphMenu(MainWindow& core, QWidget* mainArea, QWidget* slide, QWidget* tabPage,
                         const EventGuard& guard)
    : m_core(core), m_mainArea(mainArea), m_slide(slide), m_tabPage(tabPage), m_guard(guard) {
    // The surfaces keep the default context-menu policy, so the event of an
    // enlarged box, made later, passes on to the page that holds it.
    for (QWidget* w : {mainArea, slide, tabPage})
        if (w) w->installEventFilter(this);
    m_core.SetGraphPictures(this);
}

// The core holds a plain pointer to this object, so it is taken back before the object goes.
QtGraphMenu::~QtGraphMenu() {
    m_core.SetGraphPictures(nullptr);
}

// The PNG is written to memory. The string returned is binary and may contain zero bytes, so its
// size, not a terminator, marks its end.
std::string QtGraphMenu::PngBytes(Surface& surface) {
    const QImage image = SurfacePicture(surface);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw AppError(err::kDeviceIo, "The picture could not be made into PNG");
    return bytes.toStdString();
}

std::string QtGraphMenu::CaptionedPngBytes(Surface& surface, const PictureCaption& caption) {
    // The caption is joined to the picture before encoding, so it is part of the image's pixels.
    const QImage image = WithCaptionStrip(SurfacePicture(surface), caption);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw AppError(err::kDeviceIo, "The picture could not be made into PNG");
    return bytes.toStdString();
}

std::string QtGraphMenu::PdfBytes(Surface& surface, const PictureCaption& caption) {
    const QByteArray bytes = WorksheetPdf(PagePicture(surface), caption);
    // WorksheetPdf signals failure by an empty array; here it becomes an exception, as with the
    // PNG methods.
    if (bytes.isEmpty()) throw AppError(err::kDeviceIo, "The page could not be made into PDF");
    return bytes.toStdString();
}

void QtGraphMenu::PrintPage(Surface& surface, const PictureCaption& caption) {
    PrintWorksheet(m_mainArea ? m_mainArea->window() : nullptr, PagePicture(surface), caption);
}

void QtGraphMenu::CopyText(const std::string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(text));
}

// An upper bound for valid UTF-8: 1000 bytes of ASCII take 2000 as UTF-16 and 1000 again as UTF-8,
// together 3000. Characters of several UTF-8 bytes need no more than twice their bytes in UTF-16.
std::uint64_t QtGraphMenu::ClipboardBytes(std::uint64_t bytes) const {
    // The clipboard keeps the text as UTF-16, twice its bytes, and makes it
    // UTF-8 again for the program that pastes it.
    return 3 * bytes;
}

void QtGraphMenu::CopyPicture(Surface& surface) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(SurfacePicture(surface));
}

std::string QtGraphMenu::PicturesFolder() {
    return ExistingFolder(QStandardPaths::PicturesLocation);
}

std::string QtGraphMenu::DocumentsFolder() {
    return ExistingFolder(QStandardPaths::DocumentsLocation);
}

// `pos` is in the coordinates of `widget`. An empty result means that no menu belongs there, and
// eventFilter then lets the event go on.
std::optional<GraphTarget> QtGraphMenu::TargetAt(QWidget* widget, const QPoint& pos) const {
    if (!widget) return std::nullopt;
    if (widget == m_slide) return GraphTarget{GraphTarget::Kind::Slide, 0};
    if (widget == m_tabPage) {
        EnlargedBoxes& boxes = m_core.Enlarged();
        for (int i = 0; i < boxes.Count(); ++i) {
            auto* box = dynamic_cast<QtSurface*>(&boxes[i]);
            QWidget* w = box ? box->Widget() : nullptr;
            // geometry() is relative to the box's parent, so it is compared with a position on the
            // page without mapping. The first visible box that contains the point wins.
            if (w && w->isVisible() && w->geometry().contains(pos))
                return GraphTarget{GraphTarget::Kind::Enlarged, i};
        }
        return std::nullopt;
    }
    // The main area holds the panes and the control panel: only where none
    // of them lies is its own surface under the pointer.
    if (widget == m_mainArea && m_mainArea->rect().contains(pos) && !m_mainArea->childAt(pos))
        return GraphTarget{GraphTarget::Kind::Main, 0};
    return std::nullopt;
}

// Returns true only when a menu was due, which keeps the event from the widget itself.
bool QtGraphMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ContextMenu) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* e = static_cast<QContextMenuEvent*>(event);
    const std::optional<GraphTarget> target = TargetAt(widget, e->pos());
    if (!target) return false;
    e->accept();
    ShowMenu(*target, e->globalPos());
    return true;
}

void QtGraphMenu::ShowMenu(const GraphTarget& target, const QPoint& globalPos) {
    std::vector<std::string> items;
    m_guard.Run("in mnuGraphSurface_Click", [&] { items = m_core.Export().MenuItems(target); });
    // If the guarded call leaves the list empty, no menu opens.
    if (items.empty()) return;
    QMenu menu(m_mainArea ? m_mainArea->window() : nullptr);
    menu.setObjectName(QStringLiteral("mnuGraphSurface"));
    for (const std::string& item : items) {
        QAction* action = menu.addAction(QString::fromStdString(item));
        action->setObjectName(ActionName(item));
        // The action's data keep the core's own string, so Choose gets back exactly what MenuItems
        // gave.
        action->setData(QString::fromStdString(item));
    }
    // The item runs once the menu has closed, so that its dialog is the only
    // window in front.
    QAction* chosen = menu.exec(globalPos);
    // exec returns null when the menu is closed without a choice.
    if (!chosen) return;
    const std::string item = chosen->data().toString().toStdString();
    m_guard.Run("in " + ActionName(item).toStdString() + "_Click",
                [this, target, item] { m_core.Export().Choose(target, item); });
}

}  // namespace vantrel::qt
