// The Windows dialog of one Dialog: the real dialog built by the dialog manager from
// the program's resource template, each control showing its state in the model, and the
// user's acts passed on to the dialog through the shared mirror (ModelMirror.h); a sync
// is a posted message. It owns no behaviour: Enter, Esc and the close box go to the
// dialog, which decides; the window ends when the dialog has ended.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "ModelMirror.h"
#include "WideApi.h"

#include <shellapi.h>

namespace morvane {

class Win32DialogBinding : public ModelMirror {
  public:
    explicit Win32DialogBinding(Dialog& dialog);
    ~Win32DialogBinding() override;

    // Runs the dialog modally over owner (nullptr for none) on the template of the
    // program's resources with the dialog's template number; returns when it has ended.
    // False when the window could not be made.
    bool Run(HWND owner);

    HWND Window() const { return m_window; }
    HWND ControlWindow(int id) const;
    // A key on its way through the dialog manager's loop that the dialog takes itself:
    // its shortcut keys, and Enter in a multi-line edit, which the dialog manager would
    // leave to the edit. True when taken.
    bool TakeKey(const MSG& message);

  private:
    struct Row {
        const ControlTemplate* control = nullptr;
        HWND window = nullptr;
        RECT base{};  // where it stands in a window of the template's size
    };

    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog(HWND window);
    void OnCommand(int id, int code);
    bool OnNotify(const NMHDR& header, LPARAM lParam);
    void OnDropFiles(HDROP drop);
    void OnClose();
    void OnTyped(int id);
    void ShowModelChecks();
    void OnListSelection(int id);
    void OnListDoubleClick(int id);
    void SetWindowIcon();
    bool Resizable() const;
    void RecordTemplateLayout();
    void OnSize();
    DialogUnitsSize ClientUnits() const;

    bool HasWindow() const override { return m_window != nullptr; }
    bool ScheduleSync() override;
    void ApplyControl(std::size_t row, unsigned what) override;
    void ResizeToUnits(DialogUnitsSize size) override;
    void EndWindow(int endCode) override;
    // Tab and the mouse move the focus without telling the dialog: the model learns
    // where it is when the user acts.
    void BeforeAct() override;
    void AfterSync() override;
    void Apply(Row& row, unsigned what);
    void ApplyFocus(const Row& row);

    HWND m_window = nullptr;
    std::vector<Row> m_rows;              // template order
    std::deque<std::wstring> m_toolTips;  // each tip's text, where it stays put
    SIZE m_templateClient{};              // the client size of the template, in pixels
    SIZE m_leastWindow{};                 // the window's size at the template's client size
};

}  // namespace morvane
