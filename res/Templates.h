// The dialog templates of the program, as data.
#pragma once

#include "DialogTemplate.h"

namespace morvane::res {

const DialogTemplate& MainDialogTemplate();      // 102
const DialogTemplate& PropertyDialogTemplate();  // 136
const DialogTemplate& VersionDialogTemplate();   // 138
const DialogTemplate& PreviewDialogTemplate();   // 140

}  // namespace morvane::res
