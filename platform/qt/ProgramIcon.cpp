/*
 * Builds the pixmap from compiled-in XPM data and the icon from that pixmap.
 */
#include "platform/qt/ProgramIcon.h"

#include "res/morvane.xpm"

namespace morvane {

QPixmap ProgramPixmap() {
    return QPixmap(morvane_xpm);
}

QIcon ProgramIcon() {
    return QIcon(ProgramPixmap());
}

}  // namespace morvane
