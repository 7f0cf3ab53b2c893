#include <algorithm>
#include <memory>

#include <gtest/gtest.h>
#include <QImage>
#include <QWidget>

#include "qt/qt_surface.h"

namespace vantrel::test {
namespace {

constexpr Color kBlack = 0x000000;
constexpr Color kYellow = 0x00FFFF;

// The box of the pixels that are not black, in device-independent pixels.
QRectF InkBox(qt::QtSurface& surface) {
    const QImage img = surface.Grab();
    const double dpr = img.devicePixelRatio();
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFFu) != 0) box |= QRect(x, y, 1, 1);
    return QRectF(box.x() / dpr, box.y() / dpr, box.width() / dpr, box.height() / dpr);
}

// Text printed at the view's scale, but never smaller than 9 pixels: at a
// scale that would make it smaller it is as high as 9 pixels make it, from
// the same top left, and the position moves on by the core's metrics alone.
TEST(LegendSize, PrintedTextIsNeverSmallerThanNinePixelsAndKeepsItsAnchor) {
    QWidget host;
    host.resize(600, 400);
    qt::QtSurface surface(&host);
    surface.SetGeometry(0, 0, 9000, 6000);
    surface.SetBackColor(kBlack);
    surface.Cls();
    host.show();
    auto printAt = [&](double scale) {
        surface.SetViewScale(scale);
        surface.Cls();
        surface.SetForeColor(kYellow);
        surface.SetCurrentPosition(3000, 1500);
        surface.Print("HHHH", false);
        return InkBox(surface);
    };
    const QRectF full = printAt(1.0);
    const double afterFull = surface.CurrentX();
    ASSERT_GT(full.height(), 4);
    const QRectF small = printAt(0.3);
    // At 0.3 the glyphs would be 0.3 of their height; the surface's 8 point
    // text is 11 pixels to the em, so they are at least 9 / 11 of it.
    const double least = std::max(0.3, 9.0 / 11.0);
    EXPECT_GE(small.height(), full.height() * least * 0.8) << small.height() << " " << full.height();
    EXPECT_GT(small.height(), full.height() * 0.45);
    // From the same top left: 3000 twips at 0.3 is 60 pixels.
    EXPECT_NEAR(small.left(), 3000 / 15.0 * 0.3, 2.5);
    // The position moves on as the core measures it, whatever the scale.
    EXPECT_EQ(surface.CurrentX(), afterFull);
    // At a scale where the text is large enough it is as before.
    const QRectF large = printAt(2.0);
    EXPECT_NEAR(large.height(), full.height() * 2, 3);
}

}  // namespace
}  // namespace vantrel::test
