// The Qt side of dropping the user's input while a command runs (InputDuringCommand.h).
#pragma once

#include "InputDuringCommand.h"

namespace morvane {

// The one count of running commands of the program's Qt windows; dropping processes
// what is pending, the user's input left out.
InputDuringCommand& QtCommandInput();

}  // namespace morvane
