/*
 * Turns dialog template units into pixels for a given font: a horizontal unit is a quarter of the
 * average letter width, a vertical one an eighth of the font height.
 */
#include "platform/qt/DialogUnits.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <cmath>

namespace morvane {
namespace {

constexpr int kTemplateMargin = 7;

// Rounds half away from zero, like MulDiv.
int ScaleRounded(int value, int numerator, int denominator) {
    // Going through double keeps the product from overflowing int; 1 * 2 / 4 gives 0.5 and rounds
    // to 1.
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

QRect DialogBaseUnits::ToPixels(int left, int top, int w, int h) const {
    const int l = ToPixelsX(left);
    const int t = ToPixelsY(top);
    // The size is the difference of rounded edges, so touching controls still touch. With x = 7,
    // left 1 and w 2 give edges 2 and 5, a width of 3, where 3.5 alone would round to 4.
    return QRect(l, t, ToPixelsX(left + w) - l, ToPixelsY(top + h) - t);
}

QSize DialogBaseUnits::ClientSize(const DialogTemplate& dialogTemplate) const {
    int right = 0;
    int bottom = 0;
    for (const ControlTemplate& row : dialogTemplate.controls) {
        right = std::max(right, row.x + row.w);
        bottom = std::max(bottom, row.y + row.h);
    }
    return QSize(ToPixelsX(right + kTemplateMargin), ToPixelsY(bottom + kTemplateMargin));
}

}  // namespace morvane
