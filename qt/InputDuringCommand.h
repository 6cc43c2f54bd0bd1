// The user's input while a command runs. A long command lets the window repaint through
// the event loop; keys and clicks made meanwhile are dropped, never delivered after it:
// an Enter or a click on the start button made during a run would otherwise start a
// second run on the freshly listed files as soon as the first ends.
#pragma once

namespace morvane {

// A command of a dialog window starts and ends; commands may nest (a message box or a
// secondary dialog inside a command runs commands of its own).
void BeginCommand();
void EndCommand();

// Repaints in the middle of a command: processes what is pending, dropping the user's
// input. The outermost command's end drops input that came after the last repaint.
void RepaintDroppingInput();

// Before a window opens inside a command that has repainted: input meant for the busy
// window must not answer the new one.
void DropInputBeforeModalWindow();

}  // namespace morvane
