// What both Windows programs read of how they were started: the wide command line as
// UTF-8 arguments, and a given path made full by the system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvane::win32 {

// The process's arguments after the program's own name, each in UTF-8.
std::vector<std::string> ProcessArguments();
// The full path the system makes of path against the current folder; empty when it
// cannot.
std::string FullPathName(std::string_view path);

}  // namespace morvane::win32
