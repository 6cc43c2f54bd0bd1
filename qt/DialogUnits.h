// Dialog units to pixels, the way Windows maps a dialog template: the base units come
// from the dialog font (average width of the 52 Latin letters, and the line height); a
// horizontal unit is a quarter of the base width, a vertical unit an eighth of the base
// height. Each edge of a rectangle is converted on its own, as MapDialogRect does.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

#include "DialogTemplate.h"

namespace morvane {

struct DialogBaseUnits {
    int x = 0;
    int y = 0;

    static DialogBaseUnits Of(const QFont& font);

    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    QRect ToPixels(int x, int y, int w, int h) const;
    // The client area: the controls' farthest right and bottom edges plus the margin of
    // 7 units that the templates keep around their controls.
    QSize ClientSize(const DialogTemplate& dialogTemplate) const;
    QSize ClientSize(DialogUnitsSize size) const;
    // A size in pixels as dialog units, rounded down.
    DialogUnitsSize ToUnits(QSize pixels) const;
};

}  // namespace morvane
