// The Windows side of dropping the user's input while a command runs
// (InputDuringCommand.h). A long command repaints the window without running its
// message loop.
#pragma once

#include <span>

#include "InputDuringCommand.h"
#include "WideApi.h"

namespace morvane::win32 {

// The one count of running commands of the program's windows; dropping removes the
// queued keys and mouse messages.
InputDuringCommand& Win32CommandInput();

// Repaints the given windows in the middle of a command, dropping the user's input.
void RepaintDroppingInput(std::span<const HWND> windows);

}  // namespace morvane::win32
