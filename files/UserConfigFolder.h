// Where the program keeps its settings when they do not lie beside it: the user's
// configuration folder of the XDG base directory rules.
#pragma once

#include <string>

#include "System.h"

namespace morvane {

// $XDG_CONFIG_HOME/morvane, or $HOME/.config/morvane when the variable is unset, empty or
// not an absolute path (such a value is ignored). Empty when neither gives an absolute
// folder.
std::string UserConfigFolder(const char* xdgConfigHome, const char* home);
// The same, from the environment the system reports.
std::string UserConfigFolder(ISystem& system);

}  // namespace morvane
