// Where the program keeps its settings when it may not write beside its own file: the
// user's configuration folder of the XDG base directory rules.
#pragma once

#include <string>

namespace morvane {

// $XDG_CONFIG_HOME/morvane, or $HOME/.config/morvane when the variable is unset, empty or
// not an absolute path (such a value is ignored). Empty when neither gives an absolute
// folder.
std::string UserConfigFolder(const char* xdgConfigHome, const char* home);
// The same, from this process's environment.
std::string UserConfigFolder();

// Creates folder and the missing folders before it, with mode 0700 (the user's own
// settings). True when folder is a folder afterwards.
bool MakeFolders(const std::string& folder);

}  // namespace morvane
