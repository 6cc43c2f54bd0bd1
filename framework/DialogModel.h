// The state of one dialog's controls, built from its template: the single source of
// truth that the handlers change and the bindings mirror.
//
// Semantics the dialogs rely on:
// - SetText on an edit that changes its text raises TextChanged before it returns.
// - AddSorted keeps a sorted list box in ascending order: bytes compared with ASCII
//   letters folded to lower case, ties broken by the raw bytes.
// - Clicking an automatic radio button checks it and unchecks the others of its group.
// - The up-down keeps its position inside its range and writes it into its buddy edit.
// - The focus stays with its control while the control is disabled and is shown there
//   again when the control is enabled: a run or a check that disables the controls and
//   enables them again leaves the keyboard where the user had it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "DialogTemplate.h"
#include "Events.h"

namespace morvane {

enum class Change : unsigned {
    Text = 1u << 0,
    Enabled = 1u << 1,
    Check = 1u << 2,
    Entries = 1u << 3,
    Selection = 1u << 4,
    Progress = 1u << 5,
    UpDown = 1u << 6,
    Limit = 1u << 7,
    Focus = 1u << 8,  // the control has the focus and should show it
    Size = 1u << 9,   // the window's size (the source is kWindowSource)
};

// A binding's view of the model: told which control changed and how; it reads the
// control's new state back from the model.
class IModelObserver {
  public:
    virtual ~IModelObserver() = default;
    virtual void ControlChanged(int id, Change what) = 0;
};

class DialogModel {
  public:
    using EventSink = std::function<void(Event, int id)>;

    explicit DialogModel(const DialogTemplate& dialogTemplate);

    const DialogTemplate& Template() const { return m_template; }
    bool Has(int id) const;
    ControlKind KindOf(int id) const;
    bool TakesFocus(int id) const;  // as DialogTemplate.h says

    void SetEventSink(EventSink sink) { m_sink = std::move(sink); }
    void AddObserver(IModelObserver* observer);
    void RemoveObserver(IModelObserver* observer);

    // Text of any control (edit contents, button and static captions).
    const std::string& Text(int id) const;
    void SetText(int id, std::string_view text);
    int TextLength(int id) const;  // in bytes
    // For the data exchange: changes the text without raising the event (returns
    // whether it changed); the caller raises TextChanged afterwards.
    bool SetTextQuietly(int id, std::string_view text);
    void RaiseTextChanged(int id);
    // Input limit of an edit, counted as the legacy code page counts (CodePageLength.h);
    // 0 means none.
    void SetLimit(int id, std::size_t limit);
    std::size_t Limit(int id) const;

    // What the user types into an edit: refused (false, nothing changes) when the edit
    // is disabled or read-only, when a digits-only edit would hold a non-digit, or when
    // the text would grow past the input limit.
    bool UserEdit(int id, std::string_view text);

    void Enable(int id, bool enable);
    bool IsEnabled(int id) const;

    // The client size of the window in dialog units: the template's own, until a
    // resizable window is resized; never smaller than the template's.
    DialogUnitsSize WindowSize() const { return m_windowSize; }
    void SetWindowSize(DialogUnitsSize size);

    // The control that has the keyboard focus, -1 when none has. While it is disabled
    // the window shows the focus on another control; it is not moved by that.
    int Focus() const { return m_focus; }
    void SetFocus(int id);

    int Check(int id) const;  // 1 checked, 0 unchecked
    void SetCheck(int id, int state);
    // The automatic radio buttons of id's group, in template order; none for a control
    // that is no such button.
    std::vector<int> RadioGroup(int id) const;

    // The user clicks a button: an automatic radio button checks itself and unchecks its
    // group, an automatic check box toggles; then Click is raised. Disabled controls
    // ignore the click.
    void Click(int id);
    // The user double-clicks an entry of a list box: selects it and raises DoubleClick.
    void DoubleClickEntry(int id, int index);
    // A window-level event (paint, files dropped).
    void RaiseWindowEvent(Event event);

    // List box. Each entry carries a tag beside its text, which the dialog gives it and
    // reads back (what kind of thing the entry stands for); the text alone is what shows.
    int Count(int id) const;
    const std::string& EntryText(int id, int index) const;
    std::uint8_t EntryTag(int id, int index) const;
    const std::vector<std::string>& Entries(int id) const;
    int AddSorted(int id, std::string text, std::uint8_t tag = 0);  // the new entry's index
    void InsertAt(int id, int index, std::string text, std::uint8_t tag = 0);
    void Delete(int id, int index);
    void ResetContent(int id);
    // Replaces all entries at once; the caller has put them in the order wanted. Without
    // tags every entry gets tag 0.
    void ReplaceEntries(int id, std::vector<std::string> entries,
                        std::vector<std::uint8_t> tags = {});
    int CurSel(int id) const;  // -1 when none
    void SetCurSel(int id, int index);
    // The drive listing: one sorted entry "[-" + volume + "-]" per volume, tagged tag.
    void AddDriveEntries(int id, const std::vector<std::string>& volumes, std::uint8_t tag = 0);

    // Progress bar.
    void SetProgressRange(int id, int lower, int upper);
    void SetProgressPos(int id, int pos);
    int ProgressLower(int id) const;
    int ProgressUpper(int id) const;
    int ProgressPos(int id) const;

    // Up-down.
    void SetUpDownRange(int id, int lower, int upper);
    void SetUpDownPos(int id, int pos);  // clamped; written into the buddy
    void UpDownStep(int id, int delta);  // the user's arrow: from the buddy's number
    int UpDownPos(int id) const;
    int UpDownLower(int id) const;
    int UpDownUpper(int id) const;
    int BuddyOf(int id) const;  // -1 when none

  private:
    struct Control {
        const ControlTemplate* row;
        std::string text;
        bool enabled = true;
        int check = 0;
        std::size_t limit = 0;
        std::vector<std::string> entries;
        std::vector<std::uint8_t> tags;  // beside entries, one each
        int selection = -1;
        int progressLower = 0;
        int progressUpper = 100;
        int progressPos = 0;
        int upDownLower = 0;
        int upDownUpper = 100;
        int upDownPos = 0;
        int buddy = -1;
        int group = -1;  // radio group number
    };

    Control& At(int id);
    const Control& At(int id) const;
    void Notify(int id, Change what);
    void Raise(Event event, int id);

    const DialogTemplate& m_template;
    std::vector<Control> m_controls;  // template order
    // The control found last: a run sets its progress bar once per file.
    mutable std::size_t m_lastFound = 0;
    std::vector<IModelObserver*> m_observers;
    EventSink m_sink;
    int m_focus = -1;
    DialogUnitsSize m_windowSize;
};

// The list box order: ASCII letters folded to lower case, ties by the raw bytes.
bool ListOrderLess(std::string_view a, std::string_view b);

}  // namespace morvane
