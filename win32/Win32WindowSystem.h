// The window system on Windows: message boxes, the file-open dialog, dialogs run
// modally on the program's resource templates, and repaints in the middle of a long
// command.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "WideApi.h"
#include "WindowSystem.h"

namespace morvane {

class Win32DialogBinding;

class Win32WindowSystem : public IWindowSystem {
  public:
    using HelpViewer = std::function<void(const std::string& helpFile, int context)>;

    Win32WindowSystem();
    ~Win32WindowSystem() override;
    Win32WindowSystem(const Win32WindowSystem&) = delete;
    Win32WindowSystem& operator=(const Win32WindowSystem&) = delete;

    BoxAnswer MessageBox(const std::string& caption, const std::string& text,
                         BoxKind kind) override;
    std::optional<std::string> OpenFileDialog(const FileOpenRequest& request) override;
    // Hands the request to the help viewer; until one is set, help shows nothing.
    void OpenHelp(const std::string& helpFile, int context) override;
    // Shows the dialog on its template, owned by the innermost running dialog, and waits
    // until it ends. A template the program does not hold is reported in a box.
    int RunModal(Dialog& dialog) override;
    // Repaints at most about 30 times a second; the user's input meanwhile is dropped.
    void RepaintNow() override;
    // Timers of a dialog whose window is not shown do not run.
    void SetTimer(Dialog& dialog, int id, int milliseconds) override;
    void KillTimer(Dialog& dialog, int id) override;

    void SetHelpViewer(HelpViewer viewer) { m_helpViewer = std::move(viewer); }
    // Runs act as one of the user's acts once the dialog's window first shows.
    void WhenShown(Dialog& dialog, std::function<void()> act);
    // The innermost dialog window being run, or nullptr.
    Win32DialogBinding* ActiveBinding() const;
    void SyncAll();

  private:
    static LRESULT CALLBACK MessageFilter(int code, WPARAM wParam, LPARAM lParam);
    HWND OwnerWindow() const;
    Win32DialogBinding* BindingOf(const Dialog& dialog) const;

    std::vector<Win32DialogBinding*> m_bindings;  // outermost first
    std::vector<std::pair<Dialog*, std::function<void()>>> m_whenShown;
    ULONGLONG m_lastRepaint = 0;
    HHOOK m_filter = nullptr;
    HelpViewer m_helpViewer;
};

}  // namespace morvane
