#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace vantrel::test {

// One drawing operation as the program asked for it.
struct SurfaceOp {
    enum Kind { Cls, Circle, Line, Print, ForeColor, BackColor, FillColor };
    Kind kind = Cls;
    double a = 0, b = 0, c = 0, d = 0;  // Circle: x, y, r; Line: x1, y1, x2, y2
    Color color = 0;
    std::string text;                   // Print
    bool endLine = false;               // Print
    double atX = 0, atY = 0;            // current position before a Print

    std::string ToString() const;
};

// A surface that logs every operation with its exact arguments. Printed text
// advances the current position by kCharWidth per character and kLineHeight
// per line.
class RecordingSurface : public Surface {
public:
    static constexpr double kCharWidth = 100;
    static constexpr double kLineHeight = 200;

    explicit RecordingSurface(std::string name = "surface") : m_name(std::move(name)) {}

    void Cls() override;
    void Circle(double x, double y, double radius, Color color) override;
    void Line(double x1, double y1, double x2, double y2, Color color) override;
    void Print(std::string_view text, bool endLine) override;
    void SetForeColor(Color c) override;
    void SetBackColor(Color c) override;
    void SetFillColor(Color c) override;
    std::unique_ptr<Surface> CreateCopy() override;

    const std::string& Name() const { return m_name; }
    const std::vector<SurfaceOp>& Ops() const { return m_ops; }
    void ClearLog() { m_ops.clear(); }
    // Only the drawing operations (Circle, Line, Print), as text.
    std::vector<std::string> DrawLog() const;
    std::size_t CountOf(SurfaceOp::Kind kind) const;
    // Copies made by CreateCopy, still owned by whoever asked for them.
    int CopiesMade() const { return m_copies; }

private:
    std::string m_name;
    std::vector<SurfaceOp> m_ops;
    int m_copies = 0;
};

}  // namespace vantrel::test
