#pragma once

#include <optional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/graph_pictures.h"
#include "graphs/graph_export.h"

class QImage;

namespace vantrel {
class MainWindow;
}

namespace vantrel::qt {

class EventGuard;

// The context menu of the graph surfaces: the main area's own surface, the
// slide and the enlarged boxes on the tab strip's page. The core decides the
// items and what they do; here the menu is shown and the pictures are taken:
// PNG at the surface's full device resolution, and the clipboard.
class QtGraphMenu : public QObject, public GraphPictures {
public:
    QtGraphMenu(MainWindow& core, QWidget* mainArea, QWidget* slide, QWidget* tabPage,
                const EventGuard& guard);
    ~QtGraphMenu() override;

    std::string PngBytes(Surface& surface) override;
    void CopyPicture(Surface& surface) override;
    std::string CaptionedPngBytes(Surface& surface, const PictureCaption& caption) override;
    // On white, in projector colours, whatever the view shows.
    std::string PdfBytes(Surface& surface, const PictureCaption& caption) override;
    void PrintPage(Surface& surface, const PictureCaption& caption) override;
    void CopyText(const std::string& text) override;
    std::uint64_t ClipboardBytes(std::uint64_t bytes) const override;
    std::string PicturesFolder() override;
    std::string DocumentsFolder() override;

    // The surface under `pos` of a watched widget, if the menu belongs there.
    std::optional<GraphTarget> TargetAt(QWidget* widget, const QPoint& pos) const;

    // Shows the menu of the target's surface at a point of the screen.
    void ShowMenu(const GraphTarget& target, const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow& m_core;
    QPointer<QWidget> m_mainArea;
    QPointer<QWidget> m_slide;
    QPointer<QWidget> m_tabPage;
    const EventGuard& m_guard;
};

// The picture a surface shows, at device resolution, marked with the
// resolution it has on screen.
QImage SurfacePicture(Surface& surface);
// The same on white, in projector colours.
QImage PagePicture(Surface& surface);

}  // namespace vantrel::qt
