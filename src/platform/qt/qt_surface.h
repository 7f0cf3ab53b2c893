#pragma once

#include <memory>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "platform/qt/qt_dot_stamps.h"
#include "platform/qt/qt_line_stamps.h"
#include "platform/surface.h"

namespace vantrel::qt {

class SurfaceWidget;

// A drawing surface kept in an image at the screen's device pixel ratio and
// shown by a widget. With AutoRedraw on, drawing goes into the persistent
// image; with it off, into a transient layer over it that the next Cls,
// resize or hide drops. The widget is asked to repaint only the pixels drawn
// since it last painted, so a run's millions of points cost one small
// repaint per yield.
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
    // What the surface shows, at device resolution.
    QImage Grab() const;
    void SetTextFont(const QFont& font);

private:
    friend class SurfaceWidget;

    void Sync();
    void WidgetResized(QSize size);
    void WidgetHidden();
    void Paint(QPainter& p, const QRegion& region);

    void EnsureImage(QSize logical);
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
    // Asks the widget to repaint these device pixels.
    void MarkDirty(const QRect& device);
    void MarkAllDirty();
    QRect ImageRect() const;

    Sizing m_sizing;
    QPointer<SurfaceWidget> m_widget;
    qreal m_dpr = 1.0;
    QImage m_image;      // persistent, opaque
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
