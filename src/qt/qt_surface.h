#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "platform/surface.h"
#include "qt/qt_dot_stamps.h"
#include "qt/qt_line_stamps.h"

namespace vantrel::qt {

class SurfaceWidget;

// A drawing surface kept in an image at the screen's device pixel ratio and
// shown by a widget. With AutoRedraw on, drawing goes into the persistent
// image; with it off, into a transient layer over it that the next Cls,
// resize or hide drops. The widget is asked to repaint only the pixels drawn
// since it last painted, so a run's millions of points cost one small
// repaint per yield.
//
// A view scale of the binding's own (fitting the graphs to the window)
// magnifies the drawing: 15 twips are that many device-independent pixels.
// The core's twips never change with it. What is drawn stays drawn at the
// scale it was drawn at and is rescaled when the scale changes.
class QtSurface : public Surface {
public:
    // The main window's surface takes its size from its widget (the window
    // lays it out); the picture boxes place their widget from the twips.
    enum class Sizing { FollowState, FollowWidget };

    explicit QtSurface(QWidget* parent, Sizing sizing = Sizing::FollowState);
    ~QtSurface() override;

    void Cls() override;
    void Circle(double x, double y, double radius, Color color) override;
    void Line(double x1, double y1, double x2, double y2, Color color) override;
    void Print(std::string_view text, bool endLine) override;
    void SetBackColor(Color c) override;
    void SetAutoRedraw(bool v) override;
    std::unique_ptr<Surface> CreateCopy() override;

    QWidget* Widget() const;
    // What the surface shows, at device resolution: its widget's area.
    QImage Grab() const;
    // Whether the kept image is there yet: a surface nothing was drawn on has
    // none, and paints its back colour.
    bool HoldsImage() const { return !m_image.isNull(); }
    void SetTextFont(const QFont& font);

    // The twips of a point of the widget, and the widget's point at twips,
    // at the view scale in force.
    QPointF TwipsAt(QPointF widgetPoint) const;
    QPointF PointAt(double x, double y) const;

    // Shown and grabbed on a white back, every colour turned into a darker
    // one of its hue that reads on white; the kept picture is unchanged.
    void SetProjectorColours(bool on);
    bool ProjectorColours() const { return m_projector; }
    // Painted over the picture, shown and grabbed: the painter's units are
    // the widget's pixels; none paints nothing.
    using Overlay = std::function<void(QPainter&)>;
    void SetOverlay(Overlay overlay);

    // Device-independent pixels per 15 twips.
    void SetViewScale(double scale);
    double ViewScale() const { return m_viewScale; }
    // A surface placed from its twips may instead fill its parent widget,
    // from its Left and Top to the same margin on the far side and at the
    // foot, its drawing scaled as far as both its width and height fit.
    // Copies made later fill theirs too.
    void SetFitToParent(bool fit);
    bool FitToParent() const { return m_fitToParent; }
    // Fits again to the parent's size, which may have changed while the
    // parent was hidden and so sent no resize.
    void Refit();

    // While covered, the widget shows the back colour alone: what is drawn
    // stays kept (and is drawn on) and shows again when uncovered. The main
    // area's surface is covered while a pane lies over it, so that nothing
    // of its graphs shows around the pane; it is no stop of Tab meanwhile.
    void SetCovered(bool covered);
    bool Covered() const { return m_covered; }

private:
    friend class SurfaceWidget;

    void Sync();
    void WidgetResized(QSize size);
    void WidgetHidden();
    void Paint(QPainter& p, const QRegion& region);
    // Paint with projector colours or an overlay.
    void PaintPresented(QPainter& p, const QRegion& region);

    void EnsureImage(QSize logical);
    // The kept image, made when the first drawing needs it (HoldsImage).
    // Makes the kept image at the size wanted, when the first drawing needs
    // it; nothing once it is there.
    void Materialize() {
        if (!m_pixels.bits) MaterializeNow();
    }
    void MaterializeNow();
    void Grow(int w, int h);
    // Starts the painter on the kept image.
    void BeginImage();
    void Rescale(double oldScale);
    void DropTransient();
    // Where drawing goes: the kept image, or with AutoRedraw off the layer
    // over it (made when first drawn on); none before the surface has a size.
    const DotStamps::Pixels& TargetPixels() const { return AutoRedraw() ? m_pixels : m_transientPixels; }
    QPainter* TargetPainter() {
        if (!m_pixels.bits) return nullptr;
        if (AutoRedraw()) return &m_painter;
        return TransientPainter();
    }
    QPainter* TransientPainter();
    void SetPen(QPainter& p, Color c);
    void PreparePainter(QPainter& p) const;
    // Marks that something was drawn since the last Cls and the last
    // rescale; the picture a rescale started from is then out of date.
    void Drawn() {
        m_blank = false;
        if (!m_drawnSinceRescale) {
            m_drawnSinceRescale = true;
            m_source = QImage();
        }
    }
    // Asks the widget to repaint these device pixels.
    void MarkDirty(const QRect& device) {
        // Most operations of a run fall where a repaint is asked for already.
        if (device.left() >= m_requested.left() && device.right() <= m_requested.right() &&
            device.top() >= m_requested.top() && device.bottom() <= m_requested.bottom())
            return;
        MarkDirtyNow(device);
    }
    void MarkDirtyNow(const QRect& device);
    void MarkAllDirty();
    QRect ImageRect() const;

    bool m_projector = false;
    Overlay m_overlay;
    Sizing m_sizing;
    QPointer<SurfaceWidget> m_widget;
    qreal m_dpr = 1.0;
    double m_viewScale = 1.0;
    double m_scale = 1.0;  // device pixels per 15 twips: ratio x view scale
    bool m_fitToParent = false;
    bool m_covered = false;
    // The focus the widget takes once uncovered.
    std::optional<Qt::FocusPolicy> m_uncoveredFocus;
    QImage m_image;  // persistent, opaque
    QSize m_wanted;  // device pixels, while there is no image yet
    // The kept image as it was when the scale last changed after drawing,
    // and its scale: rescaling again starts from it, so that shrinking and
    // growing the window loses nothing until something new is drawn.
    QImage m_source;
    double m_sourceScale = 1.0;
    bool m_drawnSinceRescale = false;
    QImage m_transient;  // drawing made with AutoRedraw off
    QPainter m_painter;
    QPainter m_transientPainter;
    DotStamps::Pixels m_pixels;           // of m_image
    DotStamps::Pixels m_transientPixels;  // of m_transient
    Color m_penColor = 0xFFFFFFFF;
    Color m_transientPenColor = 0xFFFFFFFF;
    QFont m_font;
    DotStamps m_stamps;
    LineStamps m_lineStamps;
    bool m_blank = true;  // nothing drawn since the last Cls
    // Device pixels the widget was asked to repaint since it last painted;
    // an operation inside them asks nothing more.
    QRect m_requested;
    unsigned long m_frontSerial = 0;
};

}  // namespace vantrel::qt
