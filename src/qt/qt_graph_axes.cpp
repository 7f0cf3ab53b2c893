#include "qt/qt_graph_axes.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <QApplication>
#include <QFontMetricsF>

#include "qt/qt_projector.h"
#include "qt/qt_units.h"
#include "graphs/graph_readout.h"
#include "graphs/run_record.h"
#include "graphs/run_tables.h"
#include "graphs/slide_replay.h"

namespace vantrel::qt {

namespace {

// Holds references to the caller's painter and style, so it must not outlive the call that made
// it.
struct Painter {
    QPainter& p;
    const AxesStyle& style;
    QFontMetricsF fm;

    // On a projector the colour is converted first, to go with the white outline that Text uses
    // there in place of the black one.
    QColor Ink(Color c) const {
        const QRgb rgb = ToQRgb(c);
        return style.projector ? QColor::fromRgb(ProjectorColour(rgb)) : QColor::fromRgb(rgb);
    }
    // Text whose top left (or, with `right`, top right) is at `where`.
    void Text(QPointF where, const std::string& text, Color colour, bool right = false) const {
        const QString s = QString::fromStdString(text);
        if (right) where.rx() -= fm.horizontalAdvance(s);
        // drawText takes the baseline, so the ascent is added to get from the top of the text to
        // it.
        const QPointF base(where.x(), where.y() + fm.ascent());
        p.setPen(style.projector ? QColor(Qt::white) : QColor(Qt::black));
        // Eight copies, each shifted by one pixel, form the outline; the text itself must come
        // last to lie on top of them.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx || dy) p.drawText(base + QPointF(dx, dy), s);
        p.setPen(Ink(colour));
        p.drawText(base, s);
    }
};

std::string WithUnits(const std::string& number, const std::string& units) {
    return units.empty() ? number : number + " " + units;
}

// Range at the left edge, positions at the foot; `row` (from 0; -1 for a
// graph with a box of its own) moves the labels of graphs that share a box
// apart.
void Label(const Painter& pt, const GraphScale& s, Color colour, const std::string& units,
           const std::string& first, const std::string& last, int row) {
    const double line = pt.fm.lineSpacing();
    // Values grow upwards while y grows downwards: baseline 3000, f_max 2 and ratio 500 put the
    // top label at y 2000.
    const QPointF top = pt.style.at(s.Left(), s.baseline - s.f_max * s.ratio);
    const QPointF bottom = pt.style.at(s.Left(), s.y_start0);
    const QPointF right = pt.style.at(s.Right(), s.y_start0);
    // Row 2 moves down by two lines; row -1 counts as 0 and is not moved.
    const double shift = std::max(row, 0) * line;
    pt.Text(QPointF(top.x() + 2, top.y() + shift), "max " + WithUnits(GraphReadout::Number(s.f_max), units),
            colour);
    if (row < 0) {
        // A box of its own: the least value above the foot, the positions
        // below it.
        pt.Text(QPointF(bottom.x() + 2, bottom.y() - line),
                "min " + WithUnits(GraphReadout::Number(s.f_min), units), colour);
        pt.Text(QPointF(bottom.x(), bottom.y() + 2), first, colour);
        pt.Text(QPointF(right.x(), right.y() + 2), last, colour, true);
        return;
    }
    // A box shared with other graphs, whose printed values lie below it: the
    // positions once, just above the foot, and the least values over them.
    pt.Text(QPointF(bottom.x() + 2, bottom.y() - line * (row + 2)),
            "min " + WithUnits(GraphReadout::Number(s.f_min), units), colour);
    // Row 0 has its least value two lines above the foot and row 1 three lines above, which keeps
    // the line just above the foot free for these positions.
    if (row == 0) {
        pt.Text(QPointF(bottom.x() + 2, bottom.y() - line), first, colour);
        pt.Text(QPointF(right.x() - 2, right.y() - line), last, colour, true);
    }
}

}  // namespace

void PaintAxes(QPainter& p, const RunRecord& record, const SlideReplay& replay, const GraphTarget& target,
               const AxesStyle& style) {
    QFont font = QApplication::font();
    font.setPixelSize(std::max(9, static_cast<int>(std::lround(11 * style.viewScale))));
    // Crisp glyphs in the graph's own colour, as the surface prints.
    font.setStyleStrategy(QFont::NoAntialias);
    p.save();
    p.setFont(font);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    Painter pt{p, style, QFontMetricsF(font, p.device())};

    // The graph each quantity shows last on this surface, and its first.
    std::vector<std::int16_t> order;
    std::map<std::int16_t, const RunRecord::Graph*> latest, earliest;
    auto consider = [&](const RunRecord::Graph& g) {
        if (!latest.count(g.function_number)) order.push_back(g.function_number);
        latest[g.function_number] = &g;
        if (!earliest.count(g.function_number)) earliest[g.function_number] = &g;
    };
    auto placement = [&](const RunRecord::Graph& g) -> const std::optional<GraphScale>& {
        if (target.kind == GraphTarget::Kind::Slide) return g.onSlide;
        if (target.kind == GraphTarget::Kind::Enlarged) return g.onEnlarged;
        return g.onMain;
    };
    if (target.kind == GraphTarget::Kind::Slide) {
        for (const RunRecord::Graph* g : replay.GraphsOnSlide()) consider(*g);
    } else {
        for (const RunRecord::Graph& g : record.Graphs())
            if (target.kind != GraphTarget::Kind::Enlarged || g.function_number == target.index) consider(g);
    }
    const std::string& lengthUnits = record.GridUnits();
    auto position = [&](std::int32_t node) {
        return record.Dx() != 0 ? "x = " + WithUnits(GraphReadout::Number(node * record.Dx()), lengthUnits)
                                : "node " + std::to_string(node);
    };
    int row = 0;
    for (std::int16_t n : order) {
        const RunRecord::Graph& g = *latest[n];
        const std::optional<GraphScale>& s = placement(g);
        if (!s) continue;
        const Color colour = static_cast<Color>(g.color) & 0xEFFFFFu;
        Label(pt, *s, colour, record.QuantityOf(n).units, position(0), position(s->lastIndex),
              target.kind == GraphTarget::Kind::Slide ? row++ : -1);
        // The title from the first step on, where the legend goes.
        const RunRecord::Graph& first = *earliest[n];
        const std::optional<GraphScale>& fs = placement(first);
        // A graph of the last step carries its title already.
        if (fs && target.kind != GraphTarget::Kind::Slide && !first.title.empty() &&
            first.Z_Index != first.Z_Index_max) {
            const QPointF at = style.at(fs->x_start0, fs->baseline + 200);
            pt.Text(at, first.title, colour);
        }
    }

    if (target.kind == GraphTarget::Kind::Main)
        for (const RunRecord::Series& one : record.SeriesKept())
            if (one.place)
                Label(pt, *one.place, one.color, one.units, record.SampleName() + " 0",
                      record.SampleName() + " " + std::to_string(one.place->lastIndex), -1);

    if (target.kind == GraphTarget::Kind::Main && record.TrailOnMain()) {
        const RunRecord::Trail& t = *record.TrailKept();
        const std::size_t last = t.Points() - 1;
        const QPointF at = style.at(t.U(last), t.V(last));
        const double r = std::max(5.0, 40 / kTwipsPerPixel * style.viewScale);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(style.projector ? QColor(Qt::black) : QColor(Qt::white), 3));
        p.drawEllipse(at, r, r);
        p.setPen(QPen(style.projector ? QColor(200, 0, 0) : QColor(255, 220, 0), 1.5));
        p.drawEllipse(at, r, r);
        p.setRenderHint(QPainter::Antialiasing, false);
        pt.Text(QPointF(at.x() + r + 3, at.y() - pt.fm.height() / 2),
                "now: " + t.columns[0] + " = " +
                    WithUnits(GraphReadout::Number(t.At(last, 0)), t.units.empty() ? std::string() : t.units[0]),
                RGB(255, 220, 0));
    }
    p.restore();
}

}  // namespace vantrel::qt
