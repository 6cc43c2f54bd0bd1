#include <QPaintEvent>
#include <QPainter>

#include "ControlWidgets.h"

namespace morvane {
namespace {

constexpr int kTitleIndent = 6;  // pixels from the frame's left edge
constexpr int kTitlePadding = 2;

}  // namespace

// An etched frame (a dark line with a light one inside) whose top line runs through the
// middle of the title; the styles' own group boxes put the title above the frame, which
// leaves the frame lower than the template places it.
void ControlGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const QString shown = title();
    const QRect frame = rect().adjusted(0, metrics.height() / 2, -2, -2);
    const QRect titleRect(kTitleIndent, 0, metrics.horizontalAdvance(shown) + 2 * kTitlePadding,
                          metrics.height());

    QRegion outside(rect());
    if (!shown.isEmpty()) {
        outside -= titleRect;
    }
    painter.setClipRegion(outside);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));
    painter.setClipping(false);

    if (!shown.isEmpty()) {
        style()->drawItemText(&painter, titleRect.adjusted(kTitlePadding, 0, 0, 0),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic, palette(),
                              isEnabled(), shown, QPalette::WindowText);
    }
}

}  // namespace morvane
