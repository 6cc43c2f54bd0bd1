// The program's icon (resource 128), drawn from its scalable picture at whatever size is
// asked for, so it stays sharp on every screen. The installed icons come from the same
// picture.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace morvane {

QIcon ProgramIcon();
// The icon as the static icon control shows it: 32 x 32 device-independent pixels,
// drawn for the screen's pixel ratio.
QPixmap ProgramPixmap();

}  // namespace morvane
