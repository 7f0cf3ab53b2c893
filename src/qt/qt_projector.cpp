#include "qt/qt_projector.h"

#include <algorithm>
#include <cmath>

#include <QHash>

namespace vantrel::qt {

namespace {

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int Encoded(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<int>(std::floor(c * 255.0));
}

// The darkest a colour may be made: 4.6 leaves room for the rounding of
// anti-aliased edges above the 4.5 a text needs.
constexpr double kWantedContrast = 4.6;
constexpr double kMaxLuminance = 1.05 / kWantedContrast - 0.05;

}  // namespace

double RelativeLuminance(QRgb c) {
    return 0.2126 * Linear(qRed(c)) + 0.7152 * Linear(qGreen(c)) + 0.0722 * Linear(qBlue(c));
}

double ContrastRatio(QRgb a, QRgb b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb ProjectorColour(QRgb c) {
    const double l = RelativeLuminance(c);
    if (l <= kMaxLuminance) return qRgb(qRed(c), qGreen(c), qBlue(c));
    // Scaling the linear channels alike keeps the hue and scales the
    // luminance; rounding down keeps it below the bound.
    const double f = kMaxLuminance / l;
    return qRgb(Encoded(Linear(qRed(c)) * f), Encoded(Linear(qGreen(c)) * f), Encoded(Linear(qBlue(c)) * f));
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
