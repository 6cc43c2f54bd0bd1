/*
 * Measures a font once for a whole-pixel base width and height, then uses that pair for each
 * conversion between dialog units and pixels. Horizontal values scale by x/4 and vertical ones by
 * y/8, rounded to the nearest pixel; ToUnits goes back the other way.
 */
#include "DialogUnits.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <cmath>

namespace morvane {
namespace {

// Rounds half away from zero, like MulDiv.
int ScaleRounded(int value, int numerator, int denominator) {
    // The product is formed in double, so a large value cannot overflow int before the division.
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

}  // namespace

DialogBaseUnits DialogBaseUnits::Of(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {ScaleRounded(letters, 1, 52), metrics.height()};
}

int DialogBaseUnits::ToPixelsX(int units) const {
    return ScaleRounded(units, x, 4);
}

int DialogBaseUnits::ToPixelsY(int units) const {
    return ScaleRounded(units, y, 8);
}

// With x = 7, left 1 and width 2 give edges 2 and 5, so 3 pixels, where the width converted alone
// gives 4. Neighbours that share an edge in units therefore share it in pixels.
QRect DialogBaseUnits::ToPixels(int left, int top, int w, int h) const {
    const int l = ToPixelsX(left);
    const int t = ToPixelsY(top);
    return QRect(l, t, ToPixelsX(left + w) - l, ToPixelsY(top + h) - t);
}

QSize DialogBaseUnits::ClientSize(const DialogTemplate& dialogTemplate) const {
    return ClientSize(TemplateSize(dialogTemplate));
}

QSize DialogBaseUnits::ClientSize(DialogUnitsSize size) const {
    return QSize(ToPixelsX(size.w), ToPixelsY(size.h));
}

DialogUnitsSize DialogBaseUnits::ToUnits(QSize pixels) const {
    // The largest size in units that fits the pixels, so the window never grows by a
    // round trip.
    int w = pixels.width() * 4 / std::max(x, 1);
    int h = pixels.height() * 8 / std::max(y, 1);
    while (w > 0 && ToPixelsX(w) > pixels.width()) {
        --w;
    }
    while (h > 0 && ToPixelsY(h) > pixels.height()) {
        --h;
    }
    return {w, h};
}

}  // namespace morvane
