/*
 * Turns a window into a still picture that tests can question in twips of the main surface. The
 * constructor forces a paint, grabs the window and notes where the surface starts in it; later
 * drawing does not change the shot. Count does the pixel search, and both CountOther and Near rest
 * on it.
 */
#include "gui/support/window_shot.h"

#include <gtest/gtest.h>
#include <QPixmap>
#include <QScreen>

#include "gui/support/window_harness.h"
#include "qt/qt_main_window.h"
#include "qt/qt_surface.h"
#include "qt/qt_units.h"

namespace vantrel::test {

WindowShot::WindowShot(qt::QtMainWindow& window) {
    // A surface asks for one repaint per yield: what it holds now is painted
    // and on the screen before the grab.
    if (!PaintedOnScreen(window)) ADD_FAILURE() << "the window did not paint before its shot";
    m_image = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    m_origin = window.MainSurface().Widget()->mapTo(&window, QPoint(0, 0));
}

QRect WindowShot::Pixels(const TwipsBox& box) const {
    const QPoint topLeft(qt::TwipsToPixels(box.left), qt::TwipsToPixels(box.top));
    const QPoint bottomRight(qt::TwipsToPixels(box.right), qt::TwipsToPixels(box.bottom));
    // The right and bottom edges lie outside the box.
    return QRect(topLeft + m_origin, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()))
        .intersected(m_image.rect());
}

int WindowShot::Count(const TwipsBox& box, Color color) const {
    const QRgb wanted = qt::ToQRgb(color);
    const QRect r = Pixels(box);
    int n = 0;
    // QRect's bottom and right are the last pixels inside, hence <= in both loops.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (m_image.pixel(x, y) == wanted) ++n;
    return n;
}

int WindowShot::CountOther(const TwipsBox& box, Color color) const {
    const QRect r = Pixels(box);
    return r.width() * r.height() - Count(box, color);
}

bool WindowShot::Near(int xTwips, int yTwips, Color color, int reach) const {
    // At 15 twips a pixel, a reach of 2 around 1500 spans 1470 to 1530 twips on each axis, a
    // square rather than a circle.
    const int d = reach * 15;
    return Count({xTwips - d, yTwips - d, xTwips + d, yTwips + d}, color) > 0;
}

std::string WindowShot::Save(const std::string& name) const { return SaveShot(m_image, name); }

}  // namespace vantrel::test
