// The window system on Windows: message boxes, the file-open dialog, dialogs run
// modally on the program's resource templates, and repaints in the middle of a long
// command.
#pragma once

#include <string>

#include "BindingWindowSystem.h"
#include "WideApi.h"

namespace morvane {

class Win32DialogBinding;

class Win32WindowSystem : public BindingWindowSystem {
  public:
    Win32WindowSystem();
    ~Win32WindowSystem() override;
    Win32WindowSystem(const Win32WindowSystem&) = delete;
    Win32WindowSystem& operator=(const Win32WindowSystem&) = delete;

    BoxAnswer MessageBox(const std::string& caption, const std::string& text,
                         BoxKind kind) override;
    std::optional<std::string> OpenFileDialog(const FileOpenRequest& request) override;
    // Shows the dialog on its template, owned by the innermost running dialog, and waits
    // until it ends. A template the program does not hold is reported in a box.
    int RunModal(Dialog& dialog) override;
    // Repaints at most about 30 times a second; the user's input meanwhile is dropped.
    void RepaintNow() override;

    // The innermost dialog window being run, or nullptr.
    Win32DialogBinding* ActiveBinding() const;

  private:
    static LRESULT CALLBACK MessageFilter(int code, WPARAM wParam, LPARAM lParam);
    HWND OwnerWindow() const;

    HHOOK m_filter = nullptr;
};

}  // namespace morvane
