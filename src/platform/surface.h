#pragma once

#include <memory>
#include <string_view>

#include "platform/color.h"
#include "platform/controls.h"

namespace vantrel {

// A drawing surface in twips: origin top left, y downwards. Circle leaves the
// current position at the centre and Line at its end point; callers rely on
// that to place printed text.
class Surface : public Control {
public:
    virtual void Cls() = 0;
    virtual void Circle(double x, double y, double radius, Color color) = 0;
    virtual void Line(double x1, double y1, double x2, double y2, Color color) = 0;
    // Prints at the current position in the fore colour; the position moves to
    // the end of the text, or to the left edge of the next line with endLine.
    virtual void Print(std::string_view text, bool endLine) = 0;

    Color ForeColor() const { return m_fore; }
    Color BackColor() const { return m_back; }
    Color FillColor() const { return m_fill; }
    bool FillSolid() const { return m_fillSolid; }
    bool AutoRedraw() const { return m_autoRedraw; }
    virtual void SetForeColor(Color c) { m_fore = c; }
    virtual void SetBackColor(Color c) { m_back = c; }
    virtual void SetFillColor(Color c) { m_fill = c; }
    virtual void SetFillSolid(bool v) { m_fillSolid = v; }
    virtual void SetAutoRedraw(bool v) { m_autoRedraw = v; }

    double CurrentX() const { return m_currentX; }
    double CurrentY() const { return m_currentY; }
    void SetCurrentPosition(double x, double y) { m_currentX = x; m_currentY = y; }

    // A new member of an indexed family: same size, colours and AutoRedraw,
    // hidden.
    virtual std::unique_ptr<Surface> CreateCopy() = 0;

protected:
    void CopySettingsTo(Surface& other) const {
        other.SetGeometry(Left(), Top(), Width(), Height());
        other.SetForeColor(m_fore);
        other.SetBackColor(m_back);
        other.SetFillColor(m_fill);
        other.SetFillSolid(m_fillSolid);
        other.SetAutoRedraw(m_autoRedraw);
        other.SetVisible(false);
    }

private:
    Color m_fore = 0;
    Color m_back = 0xFFFFFF;
    Color m_fill = 0;
    bool m_fillSolid = false;
    bool m_autoRedraw = true;
    double m_currentX = 0;
    double m_currentY = 0;
};

}  // namespace vantrel
