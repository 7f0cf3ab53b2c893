/*
 * Logs each drawing call as an operation that tests can compare as text, and also keeps the
 * current position and colours up to date as a drawing surface would. The order matters in Print,
 * which logs where the text starts and its colour before moving on. Colour changes go both into
 * the log and to the base class, whose values later prints read.
 */
#include "support/recording_surface.h"

#include <cstdio>

namespace vantrel::test {

namespace {
// Ten significant digits hide rounding noise: 0.1 + 0.2 gives "0.3".
std::string Num(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}
// Upper-case digits without padding: 255 gives "&HFF".
std::string Hex(Color c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "&H%X", c);
    return buffer;
}
SurfaceOp MakeOp(SurfaceOp::Kind kind, double a = 0, double b = 0, double c = 0, double d = 0) {
    SurfaceOp op;
    op.kind = kind;
    op.a = a;
    op.b = b;
    op.c = c;
    op.d = d;
    return op;
}
}  // namespace

std::string SurfaceOp::ToString() const {
    switch (kind) {
    case Cls: return "Cls";
    case Circle: return "Circle(" + Num(a) + "," + Num(b) + "," + Num(c) + "," + Hex(color) + ")";
    case Line:
        return "Line(" + Num(a) + "," + Num(b) + "," + Num(c) + "," + Num(d) + "," + Hex(color) + ")";
    case Print: return std::string(endLine ? "PrintLn(" : "Print(") + text + ")";
    case ForeColor: return "ForeColor(" + Hex(color) + ")";
    case BackColor: return "BackColor(" + Hex(color) + ")";
    case FillColor: return "FillColor(" + Hex(color) + ")";
    }
    return "?";
}

void RecordingSurface::Cls() {
    m_ops.push_back(MakeOp(SurfaceOp::Cls));
    // Clearing also returns the position to the origin, so text printed next starts at 0,0.
    SetCurrentPosition(0, 0);
}

void RecordingSurface::Circle(double x, double y, double radius, Color color) {
    SurfaceOp op = MakeOp(SurfaceOp::Circle, x, y, radius);
    op.color = color;
    m_ops.push_back(op);
    SetCurrentPosition(x, y);
}

void RecordingSurface::Line(double x1, double y1, double x2, double y2, Color color) {
    SurfaceOp op = MakeOp(SurfaceOp::Line, x1, y1, x2, y2);
    op.color = color;
    m_ops.push_back(op);
    SetCurrentPosition(x2, y2);
}

void RecordingSurface::Print(std::string_view text, bool endLine) {
    SurfaceOp op = MakeOp(SurfaceOp::Print);
    op.text = std::string(text);
    op.endLine = endLine;
    op.color = ForeColor();
    op.atX = CurrentX();
    op.atY = CurrentY();
    m_ops.push_back(op);
    // A line end goes back to x = 0 one line lower. Otherwise the position moves right by one
    // fixed width per byte, so a character of several bytes in UTF-8 counts more than once.
    if (endLine)
        SetCurrentPosition(0, CurrentY() + kLineHeight);
    else
        SetCurrentPosition(CurrentX() + kCharWidth * static_cast<double>(text.size()), CurrentY());
}

void RecordingSurface::SetForeColor(Color c) {
    SurfaceOp op = MakeOp(SurfaceOp::ForeColor);
    op.color = c;
    m_ops.push_back(op);
    Surface::SetForeColor(c);
}

void RecordingSurface::SetBackColor(Color c) {
    SurfaceOp op = MakeOp(SurfaceOp::BackColor);
    op.color = c;
    m_ops.push_back(op);
    Surface::SetBackColor(c);
}

void RecordingSurface::SetFillColor(Color c) {
    SurfaceOp op = MakeOp(SurfaceOp::FillColor);
    op.color = c;
    m_ops.push_back(op);
    Surface::SetFillColor(c);
}

std::unique_ptr<Surface> RecordingSurface::CreateCopy() {
    // The running number keeps copies apart: the first copy of "picSnapShot" is "picSnapShot#1",
    // the second "picSnapShot#2".
    ++m_copies;
    auto copy = std::make_unique<RecordingSurface>(m_name + "#" + std::to_string(m_copies));
    CopySettingsTo(*copy);
    // Copying the settings may itself be logged, so the log is emptied and the copy starts with no
    // operations.
    copy->ClearLog();
    return copy;
}

std::vector<std::string> RecordingSurface::DrawLog() const {
    std::vector<std::string> out;
    // Clears and colour changes are left out, so marks made before a Cls stay in the list and a
    // change of text colour does not show.
    for (const SurfaceOp& op : m_ops)
        if (op.kind == SurfaceOp::Circle || op.kind == SurfaceOp::Line || op.kind == SurfaceOp::Print)
            out.push_back(op.ToString());
    return out;
}

std::size_t RecordingSurface::CountOf(SurfaceOp::Kind kind) const {
    std::size_t n = 0;
    for (const SurfaceOp& op : m_ops)
        if (op.kind == kind) ++n;
    return n;
}

}  // namespace vantrel::test
