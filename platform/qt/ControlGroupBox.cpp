/*
 * Paints a group box in two passes: a styled frame whose top line runs at half the title's height,
 * then the title in the gap left for it.
 */
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionFrame>

#include "platform/qt/ControlWidgets.h"

namespace morvane {
namespace {

constexpr int kTitleIndent = 6;  // pixels from the frame's left edge
constexpr int kTitlePadding = 2;

}  // namespace

void ControlGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const QString shown = title();
    const int lineY = metrics.height() / 2;
    const QRect titleRect(kTitleIndent, 0, metrics.horizontalAdvance(shown) + 2 * kTitlePadding,
                          metrics.height());

    QStyleOptionFrame frame;
    frame.initFrom(this);
    // With a font height of 16 the frame starts at 8, level with the middle of the title's text.
    frame.rect = rect().adjusted(0, lineY, 0, 0);
    frame.features = QStyleOptionFrame::None;
    frame.frameShape = QFrame::StyledPanel;
    frame.lineWidth = 1;
    frame.midLineWidth = 0;
    // The frame line stops either side of the title.
    QRegion outside(rect());
    // An empty title still has a rectangle as wide as its padding, which would cut a hole in the
    // line.
    if (!shown.isEmpty()) {
        outside -= titleRect;
    }
    painter.setClipRegion(outside);
    style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, this);
    // The title lies in the area just clipped away, so clipping must end before it is drawn.
    painter.setClipping(false);

    if (!shown.isEmpty()) {
        style()->drawItemText(&painter, titleRect.adjusted(kTitlePadding, 0, 0, 0),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic, palette(),
                              isEnabled(), shown, QPalette::WindowText);
    }
}

}  // namespace morvane
