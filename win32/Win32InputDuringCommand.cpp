#include "Win32InputDuringCommand.h"

namespace morvane::win32 {
namespace {

int g_commandDepth = 0;
bool g_repainted = false;  // the running command has repainted, so input may have queued

void DropRange(UINT first, UINT last) {
    MSG message;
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
    while (PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

}  // namespace

void BeginCommand() {
    ++g_commandDepth;
}

void EndCommand() {
    if (g_commandDepth > 0 && --g_commandDepth == 0 && g_repainted) {
        g_repainted = false;
        DropQueuedInput();
    }
}

void RepaintDroppingInput(std::span<const HWND> windows) {
    g_repainted = g_commandDepth > 0;
    DropQueuedInput();
    RunTimers();
    for (const HWND window : windows) {
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}

void DropInputBeforeModalWindow() {
    if (g_repainted) {
        DropQueuedInput();
    }
}

}  // namespace morvane::win32
