#pragma once

#include <string>

#include <QImage>
#include <QPoint>

#include "platform/color.h"

namespace vantrel::qt {
class QtMainWindow;
}

namespace vantrel::test {

// A box on the main surface in twips: left, top, right, bottom; the right
// and bottom edges lie outside it.
struct TwipsBox {
    int left, top, right, bottom;
};

// The window as the screen shows it, and where the main surface's origin
// lies in it, so that twips of the main surface can be looked up.
class WindowShot {
public:
    // Lets pending repaints reach the screen, then grabs the window.
    explicit WindowShot(qt::QtMainWindow& window);

    const QImage& Image() const { return m_image; }
    // Pixels of the colour inside the box (clipped to the image).
    int Count(const TwipsBox& box, Color color) const;
    // Pixels that are not the colour inside the box.
    int CountOther(const TwipsBox& box, Color color) const;
    // Whether some pixel of the colour lies within `reach` pixels of a point.
    bool Near(int xTwips, int yTwips, Color color, int reach) const;
    // Saves the shot as a PNG under the build folder; returns the path.
    std::string Save(const std::string& name) const;

private:
    QRect Pixels(const TwipsBox& box) const;

    QImage m_image;
    QPoint m_origin;
};

}  // namespace vantrel::test
