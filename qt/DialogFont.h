// The dialogs' font: the template's face and size, with the Windows Japanese faces
// mapped to the IPA fonts that Linux systems carry.
#pragma once

#include <QFont>

#include "DialogTemplate.h"

namespace morvane {

// Maps the Windows Japanese faces to their IPA counterparts. Call once, after the
// application object exists and before any dialog font is made.
void InstallFontSubstitutes();

QFont DialogFont(const DialogTemplate& dialogTemplate);

}  // namespace morvane
