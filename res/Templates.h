// The dialog templates of the program, as data.
#pragma once

#include "DialogTemplate.h"

namespace morvane::res {

const DialogTemplate& MainDialogTemplate();      // 102
const DialogTemplate& PropertyDialogTemplate();  // 136
const DialogTemplate& VersionDialogTemplate();   // 138
// The preview's list shows the key of the list's order beside the names under an order
// by date or size.
enum class PreviewColumns : unsigned char { Names, WithOrderKey };
const DialogTemplate& PreviewDialogTemplate(PreviewColumns columns = PreviewColumns::Names);  // 140
const DialogTemplate& ReplaceDialogTemplate();                                                // 142

}  // namespace morvane::res
