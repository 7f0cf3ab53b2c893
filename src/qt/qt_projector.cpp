#include "qt/qt_projector.h"

#include <algorithm>
#include <cmath>

#include <QHash>

#include "graphs/projector_colour.h"

namespace vantrel::qt {

double RelativeLuminance(QRgb c) {
    return vantrel::RelativeLuminance(RGB(qRed(c), qGreen(c), qBlue(c)));
}

double ContrastRatio(QRgb a, QRgb b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb ProjectorColour(QRgb c) {
    const Color dark = vantrel::ProjectorColour(RGB(qRed(c), qGreen(c), qBlue(c)));
    return qRgb(RedOf(dark), GreenOf(dark), BlueOf(dark));
}

QImage ProjectorPicture(const QImage& picture, QRgb back, bool widen) {
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    const int br = qRed(back), bg = qGreen(back), bb = qBlue(back);
    QHash<QRgb, QRgb> known;
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x] | 0xFF000000u;
            if (qRed(p) == br && qGreen(p) == bg && qBlue(p) == bb) {
                line[x] = white;
                continue;
            }
            const auto it = known.constFind(p);
            if (it != known.constEnd()) {
                line[x] = *it;
                continue;
            }
            // Every colour drawn, its anti-aliased edges too, turns into its
            // own projector colour: a line stays as wide as it was drawn.
            const QRgb mapped = ProjectorColour(p);
            if (known.size() < 65536) known.insert(p, mapped);
            line[x] = mapped;
        }
    }
    if (!widen) return out;
    // One pixel wider to the right and down: the darker of a pixel and its
    // left and upper neighbours.
    const QImage source = out;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* here = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        const auto* above = y > 0 ? reinterpret_cast<const QRgb*>(source.constScanLine(y - 1)) : nullptr;
        for (int x = 0; x < out.width(); ++x) {
            QRgb best = here[x];
            // Weights of the luminance, on the encoded channels: enough to
            // tell the darker of two pixels.
            auto weight = [](QRgb c) { return qRed(c) * 54 + qGreen(c) * 183 + qBlue(c) * 19; };
            int lum = weight(best);
            auto consider = [&](QRgb c) {
                if ((c | 0xFF000000u) == white) return;
                const int l = weight(c);
                if (l < lum) {
                    lum = l;
                    best = c;
                }
            };
            if (x > 0) consider(here[x - 1]);
            if (above) consider(above[x]);
            line[x] = best;
        }
    }
    return out;
}

}  // namespace vantrel::qt
