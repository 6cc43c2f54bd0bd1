// The user's input while a command runs in a Windows dialog. A long command repaints
// the window without running its message loop; keys and clicks made meanwhile are
// dropped, never delivered after it: an Enter or a click on the start button made
// during a run would otherwise start a second run as soon as the first ends.
#pragma once

#include <span>

#include "WideApi.h"

namespace morvane::win32 {

// A command of a dialog window starts and ends; commands nest (a message box or a
// secondary dialog inside a command runs commands of its own).
void BeginCommand();
void EndCommand();

// Repaints the given windows in the middle of a command, dropping the user's input.
// The outermost command's end drops input that came after the last repaint.
void RepaintDroppingInput(std::span<const HWND> windows);

// Before a window opens inside a command that has repainted: input meant for the busy
// window must not answer the new one.
void DropInputBeforeModalWindow();

}  // namespace morvane::win32
