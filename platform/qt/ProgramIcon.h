// The program's icon (resource 128), drawn at 32 x 32.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace morvane {

QPixmap ProgramPixmap();
QIcon ProgramIcon();

}  // namespace morvane
