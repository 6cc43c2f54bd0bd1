#include <QPaintEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "ControlWidgets.h"

namespace morvane {

// A push-like button that is checked (the chosen mode) is drawn in the palette's
// highlight with its highlighted text: the styles' own sunken look differs from a raised
// button by a shade or two, which a dark palette all but hides.
void ControlPushButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (isCheckable() && isChecked()) {
        const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
        const QColor chosen = palette().color(group, QPalette::Highlight);
        const QColor chosenText = palette().color(group, QPalette::HighlightedText);
        // Drawn pressed rather than "on": some styles dither an "on" button with the
        // window's colour, where a pressed one is filled whole.
        option.state &= ~QStyle::State_On;
        option.state |= QStyle::State_Sunken;
        for (const QPalette::ColorRole role :
             {QPalette::Button, QPalette::Light, QPalette::Midlight}) {
            option.palette.setColor(role, chosen);
        }
        option.palette.setColor(QPalette::ButtonText, chosenText);
    }
    painter.drawControl(QStyle::CE_PushButton, option);
}

}  // namespace morvane
