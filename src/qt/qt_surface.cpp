#include "qt/qt_surface.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLayout>
#include <QPaintEvent>

#include "qt/qt_line_stamps.h"
#include "qt/qt_projector.h"
#include "qt/qt_text_codec.h"
#include "qt/qt_units.h"

namespace vantrel::qt {

class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(QWidget* parent, QtSurface* surface) : QWidget(parent), m_surface(surface) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void Detach() { m_surface = nullptr; }
    // Fitting to the parent follows the parent's size. Installed again, the
    // filter runs before those installed since, so that they see the new
    // geometry.
    void WatchParent(bool watch) {
        if (!parentWidget()) return;
        parentWidget()->removeEventFilter(this);
        if (watch) parentWidget()->installEventFilter(this);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!m_surface) return;
        QPainter p(this);
        m_surface->Paint(p, e->region());
    }
    void resizeEvent(QResizeEvent*) override {
        if (m_surface) m_surface->WidgetResized(size());
    }
    void hideEvent(QHideEvent*) override {
        if (m_surface) m_surface->WidgetHidden();
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (m_surface && watched == parentWidget() && e->type() == QEvent::Resize) m_surface->Sync();
        return false;
    }

private:
    QtSurface* m_surface;
};

namespace {
// Wider than any stamped dot: keeps the centre positive for a cheap floor.
constexpr int kMargin = 16;
// The least height of printed text, in device-independent pixels.
constexpr double kSmallestText = 9.0;
// Repaint requests are rounded out to tiles of this many device pixels, so
// that a run of neighbouring operations asks the widget once.
constexpr int kTile = 32;

bool Drawable(double v) {
    return std::isfinite(v) && std::abs(v) < 1.0e9;
}

// Cuts the segment to the box (Liang-Barsky); false when none of it lies
// inside. A line that runs far out of the surface is drawn up to the edge,
// however far its other end is.
bool ClipToBox(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
               double bottom) {
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
    }
    const double ox = x1, oy = y1;
    if (t1 < 1) x2 = ox + t1 * dx, y2 = oy + t1 * dy;
    if (t0 > 0) x1 = ox + t0 * dx, y1 = oy + t0 * dy;
    return true;
}

DotStamps::Pixels PixelsOf(QImage& image) {
    return DotStamps::Pixels{image.bits(), image.bytesPerLine(), image.width(), image.height()};
}

// The device pixels between two corners, kept near the image so that far
// away drawing does not overflow the integers.
QRect DeviceBounds(double x0, double y0, double x1, double y1, const QRect& image) {
    // Above -4 truncation is the floor; cheaper than a call of std::floor.
    auto pixel = [](double v, int size) {
        return static_cast<int>(std::clamp(v, -2.0, size + 2.0) + 4.0) - 4;
    };
    return QRect(QPoint(pixel(x0, image.width()), pixel(y0, image.height())),
                 QPoint(pixel(x1, image.width()), pixel(y1, image.height())));
}

QRect Tiles(const QRect& r) {
    return QRect(QPoint(r.left() / kTile * kTile, r.top() / kTile * kTile),
                 QPoint((r.right() / kTile + 1) * kTile - 1, (r.bottom() / kTile + 1) * kTile - 1));
}

// QRect's own tests are calls into Qt; these run for every plotted point.
bool Covers(const QRect& outer, const QRect& r) {
    return r.left() >= outer.left() && r.right() <= outer.right() && r.top() >= outer.top() &&
           r.bottom() <= outer.bottom();
}

// Callers plot at whole twips; only such lines are stamped.
bool WholeTwips(double v) {
    return static_cast<double>(static_cast<long long>(v)) == v;
}

// The picture `ratio` times the size, at least `least` large. Each new pixel
// takes a drawn pixel of the block it covers where there is one, so that a
// line one pixel thin survives a smaller scale; no colour is mixed.
QImage Resampled(const QImage& source, double ratio, QSize least, QRgb background) {
    const int w = std::max(1, static_cast<int>(std::ceil(source.width() * ratio)));
    const int h = std::max(1, static_cast<int>(std::ceil(source.height() * ratio)));
    QImage out(QSize(w, h).expandedTo(least), source.format());
    out.fill(background);
    // The source columns and rows each new one covers: [first, end).
    auto spans = [ratio](int count, int sourceCount) {
        std::vector<std::pair<int, int>> r(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const int first = std::min(static_cast<int>(i / ratio), sourceCount);
            const int end = std::min(std::max(static_cast<int>((i + 1) / ratio), first + 1), sourceCount);
            r[static_cast<std::size_t>(i)] = {first, end};
        }
        return r;
    };
    const auto columns = spans(w, source.width());
    const auto rows = spans(h, source.height());
    for (int y = 0; y < h; ++y) {
        const auto [y0, y1] = rows[static_cast<std::size_t>(y)];
        if (y0 >= y1) break;
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const auto [x0, x1] = columns[static_cast<std::size_t>(x)];
            if (x0 >= x1) break;
            QRgb pixel = background;
            for (int sy = y0; sy < y1 && pixel == background; ++sy) {
                const QRgb* from = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
                for (int sx = x0; sx < x1; ++sx)
                    if (from[sx] != background) {
                        pixel = from[sx];
                        break;
                    }
            }
            line[x] = pixel;
        }
    }
    return out;
}

QFont DefaultFont() {
    QFont f = QApplication::font();
    f.setPointSizeF(8.0);
    return f;
}
}  // namespace

QtSurface::QtSurface(QWidget* parent, Sizing sizing)
    : m_sizing(sizing), m_widget(new SurfaceWidget(parent, this)), m_font(DefaultFont()) {
    m_dpr = parent ? parent->devicePixelRatioF() : qApp->devicePixelRatio();
    if (m_dpr <= 0) m_dpr = 1.0;
    m_scale = m_dpr;
    m_lineStamps.SetScale(m_scale, m_dpr);
    SetObserver([this] { Sync(); });
    Sync();
}

QtSurface::~QtSurface() {
    if (m_painter.isActive()) m_painter.end();
    if (m_transientPainter.isActive()) m_transientPainter.end();
    if (m_widget) {
        m_widget->Detach();
        delete m_widget.data();
    }
}

QWidget* QtSurface::Widget() const {
    return m_widget.data();
}

void QtSurface::SetTextFont(const QFont& font) {
    m_font = font;
    if (m_painter.isActive()) m_painter.setFont(m_font);
    if (m_transientPainter.isActive()) m_transientPainter.setFont(m_font);
}

void QtSurface::Sync() {
    if (!m_widget) return;
    if (m_sizing == Sizing::FollowState) {
        QRect r = PixelRect(*this);
        QWidget* parent = m_widget->parentWidget();
        if (m_fitToParent && parent && Width() > 0 && Height() > 0) {
            // A hidden parent placed by a layout has its size only once the
            // layout has run; drawing goes on while it is hidden.
            QWidget* holder = parent->parentWidget();
            if (!parent->isVisible() && holder && holder->layout()) {
                holder->layout()->invalidate();
                holder->layout()->activate();
            }
            const int margin = std::max(0, r.left());
            // Below the frame's title, which a large font makes taller than designed.
            int top = r.top();
            if (auto* frame = qobject_cast<QGroupBox*>(parent); frame && !frame->title().isEmpty()) {
                const int title = frame->fontMetrics().height();
                if (title > top) top = title + 2;
            }
            const QRect room(r.left(), top, parent->width() - r.left() - margin,
                             parent->height() - top - margin);
            if (room.width() > 0 && room.height() > 0) {
                r = room;
                SetViewScale(std::min(room.width() * kTwipsPerPixel / Width(),
                                      room.height() * kTwipsPerPixel / Height()));
            }
        }
        if (m_widget->geometry() != r) m_widget->setGeometry(r);
        EnsureImage(r.size());
    }
    m_widget->setEnabled(Enabled());
    if (m_widget->isHidden() == Visible()) m_widget->setVisible(Visible());
    if (FrontSerial() != m_frontSerial) {
        m_frontSerial = FrontSerial();
        m_widget->raise();
    }
}

void QtSurface::WidgetResized(QSize size) {
    if (m_sizing == Sizing::FollowWidget)
        SetGeometry(0, 0, PixelsToTwips(size.width()), PixelsToTwips(size.height()));
    EnsureImage(size);
    DropTransient();
}

void QtSurface::WidgetHidden() {
    DropTransient();
}

void QtSurface::EnsureImage(QSize logical) {
    const int w = static_cast<int>(std::ceil(logical.width() * m_dpr));
    const int h = static_cast<int>(std::ceil(logical.height() * m_dpr));
    if (w <= 0 || h <= 0) return;
    if (m_image.isNull()) {
        // Nothing drawn yet: the surface paints its back colour without an
        // image, made at the largest size asked for when drawing needs it
        // (a hidden pane or a window about to be shown allocates nothing).
        m_wanted = m_wanted.expandedTo(QSize(w, h));
        return;
    }
    if (m_image.width() >= w && m_image.height() >= h) return;
    Grow(w, h);
}

void QtSurface::MaterializeNow() {
    if (m_image.isNull() && !m_wanted.isEmpty()) Grow(m_wanted.width(), m_wanted.height());
}

void QtSurface::Grow(int w, int h) {
    // The image only grows, so drawing survives a window made smaller and
    // larger again.
    const int nw = std::max(w, m_image.width());
    const int nh = std::max(h, m_image.height());
    if (m_painter.isActive()) m_painter.end();
    QImage grown(nw, nh, QImage::Format_RGB32);
    grown.fill(ToQColor(BackColor()));
    if (!m_image.isNull()) {
        QImage old = m_image;
        old.setDevicePixelRatio(1.0);
        QPainter p(&grown);
        p.drawImage(0, 0, old);
    }
    m_image = grown;
    BeginImage();
    DropTransient();
}

void QtSurface::PreparePainter(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(m_font);
}

void QtSurface::BeginImage() {
    m_image.setDevicePixelRatio(m_dpr);
    m_painter.begin(&m_image);
    m_pixels = PixelsOf(m_image);
    PreparePainter(m_painter);
    m_penColor = 0xFFFFFFFF;
}

void QtSurface::SetViewScale(double scale) {
    if (!std::isfinite(scale) || scale <= 0 || scale == m_viewScale) return;
    const double oldScale = m_scale;
    m_viewScale = scale;
    m_scale = m_dpr * scale;
    // The pen stays one device-independent pixel wide when magnified: more
    // of the picture shows, as sharp as the screen allows.
    m_lineStamps.SetScale(m_scale, m_dpr);
    if (!m_image.isNull()) Rescale(oldScale);
}

void QtSurface::Refit() {
    if (m_fitToParent) Sync();
}

void QtSurface::SetFitToParent(bool fit) {
    m_fitToParent = fit;
    if (m_widget) m_widget->WatchParent(fit);
    if (!fit) SetViewScale(1.0);
    Sync();
}

void QtSurface::Rescale(double oldScale) {
    if (m_painter.isActive()) m_painter.end();
    const QSize shown = m_widget ? m_widget->size() * m_dpr : QSize();
    const QRgb back = ToQRgb(BackColor()) | 0xFF000000u;
    if (m_blank) {
        m_source = QImage();
        m_image = QImage(m_image.size().expandedTo(shown), QImage::Format_RGB32);
        m_image.fill(back);
    } else {
        // Every rescale since the last drawing starts from the same picture.
        if (m_drawnSinceRescale || m_source.isNull()) {
            m_source = m_image;
            m_source.setDevicePixelRatio(1.0);
            m_sourceScale = oldScale;
        }
        m_image = Resampled(m_source, m_scale / m_sourceScale, shown, back);
        m_drawnSinceRescale = false;
    }
    BeginImage();
    if (!m_transient.isNull()) {
        if (m_transientPainter.isActive()) m_transientPainter.end();
        m_transient.setDevicePixelRatio(1.0);
        m_transient = Resampled(m_transient, m_scale / oldScale, m_image.size(), 0);
        m_transient.setDevicePixelRatio(m_dpr);
        m_transientPainter.begin(&m_transient);
        m_transientPixels = PixelsOf(m_transient);
        PreparePainter(m_transientPainter);
        m_transientPenColor = 0xFFFFFFFF;
    }
    MarkAllDirty();
}

void QtSurface::DropTransient() {
    if (m_transient.isNull()) return;
    if (m_transientPainter.isActive()) m_transientPainter.end();
    m_transient = QImage();
    m_transientPixels = DotStamps::Pixels{};
    MarkAllDirty();
}

QPainter* QtSurface::TransientPainter() {
    if (!m_transientPixels.bits) {
        m_transient = QImage(m_image.size(), QImage::Format_ARGB32_Premultiplied);
        m_transient.fill(Qt::transparent);
        m_transient.setDevicePixelRatio(m_dpr);
        m_transientPainter.begin(&m_transient);
        m_transientPixels = PixelsOf(m_transient);
        PreparePainter(m_transientPainter);
        m_transientPenColor = 0xFFFFFFFF;
    }
    return &m_transientPainter;
}

void QtSurface::SetPen(QPainter& p, Color c) {
    Color& cached = (&p == &m_painter) ? m_penColor : m_transientPenColor;
    if (cached == c) return;
    cached = c;
    QPen pen(ToQColor(c));
    pen.setWidthF(1.0);
    p.setPen(pen);
}

QRect QtSurface::ImageRect() const {
    // From the pixels taken: QImage's own size is a call into Qt.
    return QRect(0, 0, m_pixels.width, m_pixels.height);
}

void QtSurface::MarkDirtyNow(const QRect& device) {
    // A covered surface is painted whole when it is uncovered.
    if (m_covered || Covers(m_requested, device) || !m_widget) return;
    const QRect drawn = device & ImageRect();
    if (drawn.isEmpty() || Covers(m_requested, drawn)) return;
    // The requested pixels grow as one rectangle, so that every later
    // operation inside it is already covered.
    m_requested |= Tiles(drawn) & ImageRect();
    const QRectF logical(m_requested.x() / m_dpr, m_requested.y() / m_dpr, m_requested.width() / m_dpr,
                         m_requested.height() / m_dpr);
    m_widget->update(logical.toAlignedRect());
}

void QtSurface::MarkAllDirty() {
    if (!m_widget) return;
    m_requested = ImageRect();
    m_widget->update();
}

void QtSurface::Cls() {
    SetCurrentPosition(0, 0);
    if (m_painter.isActive()) {
        m_painter.save();
        m_painter.setCompositionMode(QPainter::CompositionMode_Source);
        m_painter.fillRect(QRectF(0, 0, m_image.width() / m_dpr, m_image.height() / m_dpr),
                           ToQColor(BackColor()));
        m_painter.restore();
    }
    DropTransient();
    m_blank = true;
    m_drawnSinceRescale = false;
    m_source = QImage();
    MarkAllDirty();
}

void QtSurface::SetBackColor(Color c) {
    Surface::SetBackColor(c);
    // A surface with nothing on it shows its new colour at once; drawing is
    // never erased by a colour change.
    if (m_blank) {
        double x = CurrentX(), y = CurrentY();
        Cls();
        SetCurrentPosition(x, y);
    }
}

void QtSurface::SetAutoRedraw(bool v) {
    Surface::SetAutoRedraw(v);
}

void QtSurface::Circle(double x, double y, double radius, Color color) {
    SetCurrentPosition(x, y);
    Materialize();
    if (!Drawable(x) || !Drawable(y) || !Drawable(radius)) return;
    QPainter* p = TargetPainter();
    if (!p) return;
    Drawn();
    const double r = std::abs(radius) / kTwipsPerPixel;
    const double rDevice = r * m_scale;
    if (rDevice <= DotStamps::kMaxRadius) {
        const DotStamps::Pixels& pixels = TargetPixels();
        // The centre pixel; a dot further out than its own size cannot
        // touch the image.
        const double cx = x / kTwipsPerPixel * m_scale + kMargin;
        const double cy = y / kTwipsPerPixel * m_scale + kMargin;
        if (cx > 0 && cy > 0 && cx < pixels.width + 2 * kMargin && cy < pixels.height + 2 * kMargin) {
            const DotStamps::Stamp& stamp =
                m_stamps.Get(rDevice, m_dpr, ToQRgb(color), FillSolid(), ToQRgb(FillColor()));
            const int px = static_cast<int>(cx) - kMargin;
            const int py = static_cast<int>(cy) - kMargin;
            const int e = stamp.extent;
            DotStamps::Put(pixels, stamp, px, py);
            MarkDirty(QRect(px - e, py - e, 2 * e + 1, 2 * e + 1));
        }
    } else {
        SetPen(*p, color);
        p->setBrush(FillSolid() ? QBrush(ToQColor(FillColor())) : QBrush(Qt::NoBrush));
        // The painter's units are device-independent pixels of the view.
        const double v = m_viewScale;
        p->drawEllipse(QPointF(x / kTwipsPerPixel * v, y / kTwipsPerPixel * v), r * v, r * v);
        const double cxd = x / kTwipsPerPixel * m_scale, cyd = y / kTwipsPerPixel * m_scale;
        const double reach = rDevice + m_dpr + 1;
        MarkDirty(DeviceBounds(cxd - reach, cyd - reach, cxd + reach, cyd + reach, ImageRect()));
    }
}

void QtSurface::Line(double x1, double y1, double x2, double y2, Color color) {
    SetCurrentPosition(x2, y2);
    Materialize();
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    if (!Drawable(x1) || !Drawable(y1) || !Drawable(x2) || !Drawable(y2)) {
        // Cut to the surface with a wide margin, in twips, so that the part
        // that shows is drawn exactly as the whole line would draw it.
        const double margin = 64 * kTwipsPerPixel;
        const double width = m_pixels.width / m_scale * kTwipsPerPixel,
                     height = m_pixels.height / m_scale * kTwipsPerPixel;
        if (!ClipToBox(x1, y1, x2, y2, -margin, -margin, width + margin, height + margin)) return;
    }
    QPainter* p = TargetPainter();
    if (!p) return;
    Drawn();
    if (m_scale <= LineStamps::kMaxScale && WholeTwips(x1) && WholeTwips(y1) && WholeTwips(x2) &&
        WholeTwips(y2) && std::abs(x2 - x1) <= LineStamps::kMaxExtent &&
        std::abs(y2 - y1) <= LineStamps::kMaxExtent) {
        const int tx = static_cast<int>(x1), ty = static_cast<int>(y1);
        const LineStamps::Start start = m_lineStamps.StartOf(tx, ty);
        const LineStamps::Stamp& stamp =
            m_lineStamps.Get(start, static_cast<int>(x2) - tx, static_cast<int>(y2) - ty);
        const int px = start.px, py = start.py;
        const QRect area(QPoint(px + stamp.left, py + stamp.top),
                         QPoint(px + stamp.right, py + stamp.bottom));
        // Near the edges, where the painter clips, it draws.
        if (Covers(ImageRect().adjusted(1, 1, -1, -1), area)) {
            LineStamps::Put(TargetPixels(), stamp, px, py, ToQRgb(color));
            MarkDirty(area);
            return;
        }
    }
    SetPen(*p, color);
    // Scaled here rather than by the painter, whose pen would then be
    // stroked as a shape instead of drawn as the stamps are.
    const double v = m_viewScale;
    const QPointF from(x1 / kTwipsPerPixel * v, y1 / kTwipsPerPixel * v),
        to(x2 / kTwipsPerPixel * v, y2 / kTwipsPerPixel * v);
    p->drawLine(from, to);
    // A one-pixel pen, its square ends, and a pixel to spare.
    const double reach = m_dpr + 1;
    MarkDirty(DeviceBounds(
        std::min(from.x(), to.x()) * m_dpr - reach, std::min(from.y(), to.y()) * m_dpr - reach,
        std::max(from.x(), to.x()) * m_dpr + reach, std::max(from.y(), to.y()) * m_dpr + reach, ImageRect()));
}

void QtSurface::Print(std::string_view text, bool endLine) {
    Materialize();
    const QString s = DecodeCaption(std::string(text));
    const QFontMetricsF fm(m_font);
    const double x = CurrentX(), y = CurrentY();
    QPainter* p = TargetPainter();
    if (p && Drawable(x) && Drawable(y) && !s.isEmpty()) {
        Drawn();
        // The current position is the top left of the text line.
        QPointF origin(x / kTwipsPerPixel, y / kTwipsPerPixel + fm.ascent());
        // The glyphs magnified with the view, from the metrics the position
        // moves by.
        const double v = m_viewScale;
        // Never smaller than kSmallestText pixels: from the same top left,
        // larger than the view would make them.
        const double em = std::max(1, QFontInfo(m_font).pixelSize());
        const double g = std::max(v, kSmallestText / em);
        if (g != v) {
            p->setWorldTransform(
                QTransform::fromTranslate(x / kTwipsPerPixel * v, y / kTwipsPerPixel * v).scale(g, g));
            origin = QPointF(0, fm.ascent());
        } else if (v != 1.0) {
            p->setWorldTransform(QTransform::fromScale(v, v));
        }
        // An outline one pixel wide in the back colour keeps the text
        // readable where it lies over a curve.
        const double d = 1.0 / g;
        SetPen(*p, BackColor());
        for (const QPointF step : {QPointF(-d, -d), QPointF(0, -d), QPointF(d, -d), QPointF(-d, 0),
                                   QPointF(d, 0), QPointF(-d, d), QPointF(0, d), QPointF(d, d)})
            p->drawText(origin + step, s);
        SetPen(*p, ForeColor());
        p->drawText(origin, s);
        if (g != 1.0) p->resetTransform();
        // In the unmagnified pixels the dirty area is reckoned in.
        const double k = g / v;
        const QPointF top(x / kTwipsPerPixel, y / kTwipsPerPixel);
        const QRectF glyphs = fm.boundingRect(s).translated(0, fm.ascent()) |
                              QRectF(0, 0, fm.horizontalAdvance(s), fm.height());
        const QRectF box(top.x() + glyphs.left() * k, top.y() + glyphs.top() * k, glyphs.width() * k,
                         glyphs.height() * k);
        // The outline reaches a pixel further than the text.
        const double reach = 3 * m_dpr + 1;
        MarkDirty(DeviceBounds(box.left() * m_scale - reach, box.top() * m_scale - reach,
                               box.right() * m_scale + reach, box.bottom() * m_scale + reach, ImageRect()));
    }
    if (endLine)
        SetCurrentPosition(0, y + fm.height() * kTwipsPerPixel);
    else
        SetCurrentPosition(x + fm.horizontalAdvance(s) * kTwipsPerPixel, y);
}

void QtSurface::SetCovered(bool covered) {
    if (m_covered == covered) return;
    m_covered = covered;
    // While covered the surface shows nothing to read: it is no stop of Tab,
    // and the keys go to what covers it.
    if (m_widget && covered && m_widget->focusPolicy() != Qt::NoFocus) {
        m_uncoveredFocus = m_widget->focusPolicy();
        if (m_widget->hasFocus()) m_widget->clearFocus();
        m_widget->setFocusPolicy(Qt::NoFocus);
    } else if (m_widget && !covered && m_uncoveredFocus) {
        m_widget->setFocusPolicy(*m_uncoveredFocus);
        m_uncoveredFocus.reset();
    }
    MarkAllDirty();
}

void QtSurface::SetProjectorColours(bool on) {
    if (m_projector == on) return;
    m_projector = on;
    if (m_widget) m_widget->update();
}

void QtSurface::SetOverlay(Overlay overlay) {
    m_overlay = std::move(overlay);
    if (m_widget) m_widget->update();
}

void QtSurface::Paint(QPainter& p, const QRegion& region) {
    if (m_projector || m_overlay) {
        PaintPresented(p, region);
        return;
    }
    m_requested = QRect();
    if (m_covered) {
        for (const QRect& area : region) p.fillRect(area, ToQColor(BackColor()));
        return;
    }
    const QRectF covered = QRectF(0, 0, m_image.width() / m_dpr, m_image.height() / m_dpr);
    // Straight from the kept images, only where the widget must be painted.
    for (const QRect& area : region) {
        const QRectF source(area.x() * m_dpr, area.y() * m_dpr, area.width() * m_dpr, area.height() * m_dpr);
        if (m_image.isNull() || !covered.contains(QRectF(area))) p.fillRect(area, ToQColor(BackColor()));
        if (!m_image.isNull()) p.drawImage(QRectF(area), m_image, source);
        if (!m_transient.isNull()) p.drawImage(QRectF(area), m_transient, source);
    }
}

QPointF QtSurface::TwipsAt(QPointF widgetPoint) const {
    return widgetPoint * (kTwipsPerPixel / m_viewScale);
}

QPointF QtSurface::PointAt(double x, double y) const {
    return QPointF(x, y) * (m_viewScale / kTwipsPerPixel);
}

void QtSurface::PaintPresented(QPainter& p, const QRegion& region) {
    m_requested = QRect();
    const QRectF covered = QRectF(0, 0, m_image.width() / m_dpr, m_image.height() / m_dpr);
    const QColor back = m_projector ? QColor(Qt::white) : ToQColor(BackColor());
    for (const QRect& area : region) {
        const QRect source(static_cast<int>(std::floor(area.x() * m_dpr)),
                           static_cast<int>(std::floor(area.y() * m_dpr)),
                           static_cast<int>(std::ceil(area.width() * m_dpr)) + 1,
                           static_cast<int>(std::ceil(area.height() * m_dpr)) + 1);
        if (m_image.isNull() || !covered.contains(QRectF(area))) p.fillRect(area, back);
        if (m_image.isNull()) continue;
        QImage part = m_image.copy(source);
        part.setDevicePixelRatio(1.0);
        if (!m_transient.isNull()) {
            QImage layer = m_transient.copy(source);
            layer.setDevicePixelRatio(1.0);
            QPainter lp(&part);
            lp.drawImage(0, 0, layer);
        }
        if (m_projector) part = ProjectorPicture(part, ToQRgb(BackColor()), m_scale >= 1.5);
        p.drawImage(
            QRectF(source.x() / m_dpr, source.y() / m_dpr, source.width() / m_dpr, source.height() / m_dpr),
            part);
    }
    if (m_overlay) {
        p.save();
        p.setClipRegion(region);
        m_overlay(p);
        p.restore();
    }
}

QImage QtSurface::Grab() const {
    // Nothing drawn yet: the back colour the surface paints.
    QImage blank;
    if (m_image.isNull()) {
        if (m_wanted.isEmpty()) return QImage();
        blank = QImage(m_wanted, QImage::Format_RGB32);
        blank.fill(ToQColor(BackColor()));
    }
    const QImage& image = m_image.isNull() ? blank : m_image;
    // The widget's area, which with a view scale is not the twips' size.
    const QSize logical =
        m_widget ? m_widget->size() : QSize(TwipsToPixels(Width()), TwipsToPixels(Height()));
    const int w = std::min(image.width(), static_cast<int>(std::ceil(logical.width() * m_dpr)));
    const int h = std::min(image.height(), static_cast<int>(std::ceil(logical.height() * m_dpr)));
    QImage out = image.copy(0, 0, std::max(w, 1), std::max(h, 1));
    if (!m_transient.isNull()) {
        QImage layer = m_transient;
        layer.setDevicePixelRatio(1.0);
        out.setDevicePixelRatio(1.0);
        QPainter p(&out);
        p.drawImage(0, 0, layer);
    }
    if (m_projector) {
        out.setDevicePixelRatio(1.0);
        out = ProjectorPicture(out, ToQRgb(BackColor()), m_scale >= 1.5);
    }
    out.setDevicePixelRatio(m_dpr);
    if (m_overlay) {
        QPainter p(&out);
        m_overlay(p);
    }
    return out;
}

std::unique_ptr<Surface> QtSurface::CreateCopy() {
    auto copy =
        std::make_unique<QtSurface>(m_widget ? m_widget->parentWidget() : nullptr, Sizing::FollowState);
    copy->SetTextFont(m_font);
    CopySettingsTo(*copy);
    if (m_fitToParent) copy->SetFitToParent(true);
    return copy;
}

}  // namespace vantrel::qt
