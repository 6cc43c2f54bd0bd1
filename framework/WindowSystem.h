// What the dialogs need of the window system beyond their own controls: message
// boxes, the file-open dialog, the help viewer, and running a secondary dialog modally.
// The Qt binding implements it for people; tests implement it from a script.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace morvane {

class Dialog;

enum class BoxKind {
    Information,  // OK
    Warning,      // OK
    Question,     // Yes / No
};

enum class BoxAnswer {
    Ok,
    Yes,
    No,
};

struct FileOpenRequest {
    std::string title;        // UTF-8
    std::string filterName;   // shown name of the one filter, e.g. "すべてのファイル(*.*)"
    std::string filterMask;   // its mask, e.g. "*.*"
    std::string startFolder;  // bytes; empty for the window system's default
};

class IWindowSystem {
  public:
    virtual ~IWindowSystem() = default;

    // Modal: returns when the user has answered.
    virtual BoxAnswer MessageBox(const std::string& caption, const std::string& text,
                                 BoxKind kind) = 0;
    // The chosen file's full path as bytes, or nothing when cancelled.
    virtual std::optional<std::string> OpenFileDialog(const FileOpenRequest& request) = 0;
    // Opens the help file at the given topic without blocking the caller.
    virtual void OpenHelp(const std::string& helpFile, int context) = 0;
    // Runs a secondary dialog modally; returns its end code.
    virtual int RunModal(Dialog& dialog) = 0;
    // Lets the window repaint in the middle of a long command, without processing user
    // input. Cheap to call; the implementation decides how often it really paints.
    virtual void RepaintNow() = 0;
    // Runs act as one of the user's acts once the dialog's window first shows, its
    // start-up done; nothing runs when the dialog never shows.
    virtual void WhenShown(Dialog& dialog, std::function<void()> act) = 0;
};

}  // namespace morvane
