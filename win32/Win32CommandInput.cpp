/*
 * Discards keyboard and mouse messages waiting in the calling thread's queue, and brings windows
 * up to date without running a full message loop.
 */
#include "Win32CommandInput.h"

namespace morvane::win32 {
namespace {

void DropRange(UINT first, UINT last) {
    MSG message;
    // Removed but not dispatched, so no window procedure sees them.
    while (PeekMessageW(&message, nullptr, first, last, PM_REMOVE)) {
    }
}

void DropQueuedInput() {
    DropRange(WM_KEYFIRST, WM_KEYLAST);
    DropRange(WM_MOUSEFIRST, WM_MOUSELAST);
    DropRange(WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK);
}

// Themed progress bars move towards their new position on a timer.
void RunTimers() {
    MSG message;
    // The filter leaves other posted messages queued.
    while (PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

}  // namespace

InputDuringCommand& Win32CommandInput() {
    static InputDuringCommand input(DropQueuedInput);
    return input;
}

void RepaintDroppingInput(std::span<const HWND> windows) {
    Win32CommandInput().Repaint();
    RunTimers();
    for (const HWND window : windows) {
        // Without RDW_INVALIDATE, only areas already marked invalid are painted.
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}

}  // namespace morvane::win32
