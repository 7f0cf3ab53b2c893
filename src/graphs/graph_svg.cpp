/*
 * Builds an SVG picture as one string, front to back: header, back rectangle, curves, closing tag,
 * so later elements paint over earlier ones. GraphSvg picks the graphs by the kind of target and
 * hands each one that has a placement to Curve, which turns samples into path points through
 * GraphScale. Coordinates stay in twips throughout; only the outer width and height are converted.
 */
#include "graphs/graph_svg.h"

#include <charconv>
#include <cstdio>
#include <iterator>

#include "platform/app_error.h"
#include "graphs/projector_colour.h"
#include "graphs/run_record.h"
#include "graphs/run_tables.h"
#include "graphs/slide_replay.h"

namespace vantrel {

namespace {

// to_chars ignores the locale, so the decimal separator is a point, as SVG needs. It writes no
// terminating zero, hence the string ends at r.ptr; ten significant digits with sign and exponent
// fit well within 32 characters.
std::string Num(double v) {
    char buffer[32];
    const auto r = std::to_chars(std::begin(buffer), std::end(buffer), v, std::chars_format::general, 10);
    return std::string(buffer, r.ptr);
}

// The buffer holds exactly '#', six digits and the terminating zero, so each channel must stay
// within 0 to 255.
std::string Hex(Color c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", static_cast<unsigned>(RedOf(c)),
                  static_cast<unsigned>(GreenOf(c)), static_cast<unsigned>(BlueOf(c)));
    return buffer;
}

// The cast to unsigned char in the default case matters: where char is signed, the bytes of a
// multi-byte UTF-8 character are negative and would be dropped as control characters. Line breaks
// are dropped, tabs kept.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Control characters are not allowed in XML text.
                if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t') out += ch;
        }
    }
    return out;
}

// YAt puts a value beyond the range on the box edge, so the path runs out to that edge and along
// it. draw_function differs here: it draws no segment towards a sample outside the range, only the
// one coming back.
void Curve(std::string& svg, const GraphScale& scale, const std::vector<double>& values, Color colour,
           const std::string& name, const std::string& legend, Color textColour) {
    svg += "<path class=\"curve\" fill=\"none\" stroke=\"" + Hex(colour) +
           "\" stroke-width=\"15\" stroke-linejoin=\"round\" d=\"";
    for (std::int32_t i = 0; i <= scale.lastIndex && static_cast<std::size_t>(i) < values.size(); ++i) {
        double x = 0, y = 0;
        try {
            x = scale.XAt(i);
            y = scale.YAt(values[static_cast<std::size_t>(i)]);
        } catch (const AppError&) {
            continue;
        }
        svg += (i == 0 ? "M" : " L") + Num(x) + " " + Num(y);
    }
    svg += "\"><title>" + Escaped(name) + "</title></path>\n";
    // draw_function sets its legend dot 200 twips below the baseline. The y of SVG text is the
    // foot of the letters, not their top, so 150 more brings text of size 160 to about the same
    // place.
    if (!legend.empty())
        svg += "<text x=\"" + Num(scale.x_start0) + "\" y=\"" + Num(scale.baseline + 200 + 150) +
               "\" font-family=\"sans-serif\" font-size=\"160\" fill=\"" + Hex(textColour) + "\">" +
               Escaped(legend) + "</text>\n";
}

}  // namespace

std::string GraphSvg(const RunRecord& record, const SlideReplay& replay, const GraphTarget& target,
                     double widthTwips, double heightTwips, Color back, bool projector) {
    const std::string w = Num(widthTwips), h = Num(heightTwips);
    // Must come before the text colour is chosen, so that projector output gets black text
    // whatever back was passed in.
    if (projector) back = RGB(255, 255, 255);
    auto ink = [projector](Color c) { return projector ? ProjectorColour(c) : c; };
    // Black on a light back, white on a dark one, by the sum of the channels against 384: white
    // gives 765 and so black text, while a grey of 128 each gives exactly 384 and still white
    // text.
    const Color text =
        (RedOf(back) + GreenOf(back) + BlueOf(back)) > 3 * 128 ? RGB(0, 0, 0) : RGB(255, 255, 255);
    // There are 15 twips to a pixel at 96 dpi, so a surface 15000 twips wide becomes 1000 pixels.
    // The viewBox keeps the twips, which lets all later coordinates go in unscaled.
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        Num(widthTwips / 15) + "\" height=\"" + Num(heightTwips / 15) + "\" viewBox=\"0 0 " + w + " " + h +
        "\">\n";
    svg += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"" + Hex(back) + "\"/>\n";

    auto graph = [&](const RunRecord::Graph& g, const std::optional<GraphScale>& scale, bool titled) {
        if (!scale) return;
        const RunRecord::Quantity q = record.QuantityOf(g.function_number);
        std::string name = g.title.empty() ? q.symbol : g.title + " " + q.symbol;
        if (!g.wholeRun) name += " at time node " + std::to_string(g.Z_Index);
        Curve(svg, *scale, g.values, ink(static_cast<Color>(g.color) & 0xEFFFFFu), name,
              titled ? g.title : "", text);
    };
    switch (target.kind) {
        case GraphTarget::Kind::Main:
            // Only a graph whose Z_Index equals Z_Index_max writes its title as visible text; the
            // others carry their name in the path's title element alone.
            for (const RunRecord::Graph& g : record.Graphs()) graph(g, g.onMain, g.Z_Index == g.Z_Index_max);
            for (const RunRecord::Series& one : record.SeriesKept())
                if (one.place) Curve(svg, *one.place, one.values, ink(one.color), one.legend, one.legend, text);
            if (record.TrailOnMain()) {
                const RunRecord::Trail& t = *record.TrailKept();
                std::string d;
                for (std::size_t i = 0; i < t.Points(); ++i) d += (d.empty() ? "M" : " L") + Num(t.U(i)) + " " + Num(t.V(i));
                svg += "<path class=\"trail\" fill=\"none\" stroke=\"" + Hex(ink(t.color)) +
                       "\" stroke-width=\"30\" d=\"" + d + "\"><title>" + t.title + "</title></path>\n";
            }
            break;
        case GraphTarget::Kind::Slide:
            for (const RunRecord::Graph* g : replay.GraphsOnSlide()) graph(*g, g->onSlide, true);
            break;
        case GraphTarget::Kind::Enlarged:
            // Here target.index is a function_number, not a position in Graphs(), so several kept
            // graphs can match and share the picture.
            for (const RunRecord::Graph& g : record.Graphs())
                if (g.function_number == target.index) graph(g, g.onEnlarged, g.Z_Index == g.Z_Index_max);
            break;
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace vantrel
