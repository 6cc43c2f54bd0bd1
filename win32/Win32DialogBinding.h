// The Windows dialog of one Dialog: the real dialog built by the dialog manager from
// the program's resource template, a mirror of the dialog's control model, and the
// user's acts passed on to the dialog. It owns no behaviour: Enter, Esc and the close
// box go to the dialog, which decides; the window ends when the dialog has ended.
//
// Model changes are coalesced: each change marks its control and one sync message is
// posted, so a handler that changes a list 100,000 times costs one refill. SyncNow
// applies the pending changes at once (before a message box opens, while a long command
// repaints).
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Dialog.h"
#include "WideApi.h"

#include <shellapi.h>

namespace morvane {

class Win32DialogBinding : public IModelObserver {
  public:
    explicit Win32DialogBinding(Dialog& dialog);
    ~Win32DialogBinding() override;
    Win32DialogBinding(const Win32DialogBinding&) = delete;
    Win32DialogBinding& operator=(const Win32DialogBinding&) = delete;

    // Runs the dialog modally over owner (nullptr for none) on the template of the
    // program's resources with the dialog's template number; returns when it has ended.
    // False when the window could not be made.
    bool Run(HWND owner);

    Dialog& BoundDialog() const { return m_dialog; }
    HWND Window() const { return m_window; }
    HWND ControlWindow(int id) const;
    // Runs act once the window shows, as one of the user's acts.
    void WhenShown(std::function<void()> act);

    void SyncNow();
    // A context-menu entry or shortcut of the dialog's own, chosen by the user.
    void RunCommand(int command);
    // The dialog's timers (WM_TIMER): each tick reaches the dialog as one of the user's
    // acts does. The system runs a timer no more often than every 10 ms.
    void StartTimer(int id, int milliseconds);
    void StopTimer(int id);
    // A key on its way through the dialog manager's loop that the dialog takes itself:
    // its shortcut keys, and Enter in a multi-line edit, which the dialog manager would
    // leave to the edit. True when taken.
    bool TakeKey(const MSG& message);
    void ControlChanged(int id, Change what) override;

  private:
    struct Row {
        const ControlTemplate* control = nullptr;
        HWND window = nullptr;
        unsigned pending = 0;  // Change bits not yet shown
        RECT base{};           // where it stands in a window of the template's size
    };

    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog(HWND window);
    void OnCommand(int id, int code);
    bool OnNotify(const NMHDR& header, LPARAM lParam);
    void OnDropFiles(HDROP drop);
    void OnClose();
    void OnShown();
    void OnTyped(int id);
    void ShowModelChecks();
    void OnListSelection(int id);
    void OnListDoubleClick(int id);
    void SetWindowIcon();
    bool Resizable() const;
    void RecordTemplateLayout();
    void ApplyWindowSize();
    void OnSize();
    DialogUnitsSize ClientUnits() const;

    void Apply(Row& row, unsigned what);
    void ApplyAll();
    void KeepFocusUsable();
    void ApplyFocus(const Row& row);
    void NoteFocus();

    template <typename Act>
    void Forward(Act act);
    void AfterAct();

    Dialog& m_dialog;
    DialogModel& m_model;
    HWND m_window = nullptr;
    std::vector<Row> m_rows;  // template order
    std::unordered_map<int, std::size_t> m_rowOfId;
    std::vector<std::size_t> m_dirty;
    std::vector<std::function<void()>> m_whenShown;
    std::deque<std::wstring> m_toolTips;  // each tip's text, where it stays put
    bool m_syncPosted = false;
    bool m_syncing = false;  // control notifications raised by the sync are not the user's
    int m_actDepth = 0;
    bool m_ended = false;
    SIZE m_templateClient{};  // the client size of the template, in pixels
    SIZE m_leastWindow{};     // the window's size at the template's client size
    bool m_sizing = false;    // the binding itself gives the window the model's size
};

}  // namespace morvane
