// The dialogs a window system is running, the outermost first: the innermost owns the
// next box, all of them show their pending changes before a box opens, and what is to
// run once a dialog's window shows waits here until the dialog runs.
#pragma once

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "ModelMirror.h"

namespace morvane {

class RunningDialogs {
  public:
    // Keeps a binding on the list while its dialog runs.
    class Running {
      public:
        Running(RunningDialogs& list, ModelMirror& binding);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

      private:
        RunningDialogs& m_list;
    };

    // The innermost binding, or nullptr.
    ModelMirror* Innermost() const { return m_bindings.empty() ? nullptr : m_bindings.back(); }
    const std::vector<ModelMirror*>& All() const { return m_bindings; }
    // Shows every running dialog's pending changes.
    void SyncAll();
    // Runs act as one of the user's acts once the dialog's window first shows.
    void WhenShown(Dialog& dialog, std::function<void()> act);
    // The acts waiting for the dialog's window, taken off the list (for a window system
    // without windows, whose dialogs "show" once they are initialised).
    std::vector<std::function<void()>> TakeWhenShown(const Dialog& dialog);
    // A long command asks for repaints as often as it likes; they are made at most about
    // 30 times a second.
    bool RepaintDue();

  private:
    std::vector<ModelMirror*> m_bindings;
    std::vector<std::pair<Dialog*, std::function<void()>>> m_whenShown;
    std::chrono::steady_clock::time_point m_lastRepaint{};
    bool m_repainted = false;
};

}  // namespace morvane
