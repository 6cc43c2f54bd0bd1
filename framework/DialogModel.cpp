/*
 * Keeps the state of a dialog's controls and reports changes two ways: Notify tells the observers
 * what to show anew, and Raise hands events to the single sink, which leads to the handlers. Most
 * setters compare with the stored value first, so setting the same value again stays silent. State
 * is stored before anyone is told, so a listener that reads back sees the new value. Methods find
 * their control through At, which throws for an id the dialog lacks.
 */
#include "DialogModel.h"

#include <algorithm>
#include <compare>
#include <stdexcept>

#include "CodePageLength.h"

namespace morvane {
namespace {

unsigned char FoldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// True for empty text as well, so a digits-only edit can be cleared; a caller that converts the
// text must rule out empty first.
bool IsDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Accepts the bounds in either order, because std::clamp is undefined when the lower exceeds the
// upper: Clamp(120, 100, 0) gives 100.
int Clamp(int value, int lower, int upper) {
    if (lower > upper) {
        std::swap(lower, upper);
    }
    return std::clamp(value, lower, upper);
}

}  // namespace

// Compares with ASCII case folded, then by raw bytes to settle a tie, so "a" comes before "B" but
// "ABC" before "abc". Only identical strings count as equal.
bool ListOrderLess(std::string_view a, std::string_view b) {
    const auto folded = std::lexicographical_compare_three_way(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return FoldAscii(static_cast<unsigned char>(x)) <=>
                   FoldAscii(static_cast<unsigned char>(y));
        });
    return folded != 0 ? folded < 0 : a < b;
}

DialogModel::DialogModel(const DialogTemplate& dialogTemplate)
    : m_template(dialogTemplate), m_windowSize(TemplateSize(dialogTemplate)) {
    m_controls.reserve(dialogTemplate.controls.size());
    int group = -1;
    bool previousWasRadio = false;
    for (const ControlTemplate& row : dialogTemplate.controls) {
        Control control;
        // Only a pointer is kept, so the template's rows must outlive the model.
        control.row = &row;
        if (row.kind != ControlKind::Edit && row.kind != ControlKind::StaticIcon) {
            control.text = std::string(row.caption);
        }
        control.enabled = (row.styles & kDisabled) == 0;
        // An unbroken run of radio buttons makes one group: rows radio, radio, edit, radio get
        // groups 0, 0, none and 1. Inserting a row of another kind into a run therefore splits the
        // group.
        if (row.kind == ControlKind::AutoRadio) {
            if (!previousWasRadio) {
                ++group;
            }
            control.group = group;
        }
        previousWasRadio = row.kind == ControlKind::AutoRadio;
        // An up-down serves the control right before it in the template, so the order of the rows
        // matters.
        if (row.kind == ControlKind::UpDown && !m_controls.empty()) {
            control.buddy = m_controls.back().row->id;
        }
        m_controls.push_back(std::move(control));
    }
}

// Does not single out -1 as At does, so rule that id out before going on to At.
bool DialogModel::Has(int id) const {
    return std::any_of(m_controls.begin(), m_controls.end(),
                       [id](const Control& c) { return c.row->id == id; });
}

DialogModel::Control& DialogModel::At(int id) {
    // Sound because the object is not const here; both overloads share one search.
    return const_cast<Control&>(static_cast<const DialogModel*>(this)->At(id));
}

const DialogModel::Control& DialogModel::At(int id) const {
    // Tries the last hit before searching, as one control is often asked for several times in a
    // row. The id is compared again, so an outdated index costs only a search. Even a const lookup
    // may write m_lastFound, so two threads must not read the model at once.
    if (id != -1 && m_lastFound < m_controls.size() && m_controls[m_lastFound].row->id == id) {
        return m_controls[m_lastFound];
    }
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i].row->id == id && id != -1) {
            m_lastFound = i;
            return m_controls[i];
        }
    }
    throw std::out_of_range("no control " + std::to_string(id) + " in dialog " +
                            std::to_string(m_template.id));
}

ControlKind DialogModel::KindOf(int id) const {
    return At(id).row->kind;
}
bool DialogModel::TakesFocus(int id) const {
    return morvane::TakesFocus(*At(id).row);
}

void DialogModel::AddObserver(IModelObserver* observer) {
    m_observers.push_back(observer);
}

void DialogModel::RemoveObserver(IModelObserver* observer) {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

void DialogModel::Notify(int id, Change what) {
    // An observer must not add or remove observers from within ControlChanged, as that can
    // invalidate this loop.
    for (IModelObserver* observer : m_observers) {
        observer->ControlChanged(id, what);
    }
}

void DialogModel::Raise(Event event, int id) {
    if (m_sink) {
        m_sink(event, id);
    }
}

const std::string& DialogModel::Text(int id) const {
    return At(id).text;
}

// Quiet only towards the sink: observers are still told. The result says whether an event is still
// owed, so a caller can write several texts first and call RaiseTextChanged for each afterwards.
bool DialogModel::SetTextQuietly(int id, std::string_view text) {
    Control& control = At(id);
    if (control.text == text) {
        return false;
    }
    control.text = std::string(text);
    Notify(id, Change::Text);
    return true;
}

void DialogModel::RaiseTextChanged(int id) {
    if (At(id).row->kind == ControlKind::Edit) {
        Raise(Event::TextChanged, id);
    }
}

// Raises TextChanged for the program's own writes too. Unchanged text raises nothing, so a handler
// that writes the same text back does not call itself forever.
void DialogModel::SetText(int id, std::string_view text) {
    if (SetTextQuietly(id, text)) {
        RaiseTextChanged(id);
    }
}

int DialogModel::TextLength(int id) const {
    // Counts bytes, so a two-byte UTF-8 character counts as 2; the limit in UserEdit is measured
    // by CodePageLength instead.
    return static_cast<int>(At(id).text.size());
}

void DialogModel::SetLimit(int id, std::size_t limit) {
    Control& control = At(id);
    if (control.limit != limit) {
        control.limit = limit;
        Notify(id, Change::Limit);
    }
}

std::size_t DialogModel::Limit(int id) const {
    return At(id).limit;
}

// Applies the rules that bind the user but not SetText: the edit must be enabled and writable, and
// the new text must pass the digit and length checks. A refused text leaves the old one in place.
bool DialogModel::UserEdit(int id, std::string_view text) {
    const Control& control = At(id);
    if (control.row->kind != ControlKind::Edit || !control.enabled ||
        (control.row->styles & kReadOnly) != 0) {
        return false;
    }
    if ((control.row->styles & kDigitsOnly) != 0 && !IsDigits(text)) {
        return false;
    }
    if (control.limit != 0) {
        const std::size_t length = CodePageLength(text);
        // Text already over the limit may still be shortened: with a limit of 5 and 8 characters
        // held, 7 are accepted and 9 refused.
        if (length > control.limit && length > CodePageLength(control.text)) {
            return false;
        }
    }
    SetText(id, text);
    return true;
}

void DialogModel::Enable(int id, bool enable) {
    Control& control = At(id);
    if (control.enabled != enable) {
        control.enabled = enable;
        Notify(id, Change::Enabled);
        // Disabling leaves m_focus as it was, so SetFocus would see no change for this control;
        // observers are told here instead.
        if (enable && id == m_focus) {
            Notify(id, Change::Focus);  // the focus comes back to it
        }
    }
}

void DialogModel::SetWindowSize(DialogUnitsSize size) {
    const DialogUnitsSize least = TemplateSize(m_template);
    // The template's size is the least, each side on its own: for a 200 by 100 template, a request
    // for 150 by 120 gives 200 by 120.
    size = {std::max(size.w, least.w), std::max(size.h, least.h)};
    if (size != m_windowSize) {
        m_windowSize = size;
        Notify(kWindowSource, Change::Size);
    }
}

void DialogModel::SetFocus(int id) {
    if (id != -1) {
        // Called only for its exception, before m_focus is touched.
        At(id);  // a control of this dialog
    }
    if (m_focus != id) {
        m_focus = id;
        if (id != -1) {
            Notify(id, Change::Focus);
        }
    }
}

bool DialogModel::IsEnabled(int id) const {
    return At(id).enabled;
}

int DialogModel::Check(int id) const {
    return At(id).check;
}

// Changes this one control and raises no event; clearing the rest of a radio group is left to
// Click.
void DialogModel::SetCheck(int id, int state) {
    Control& control = At(id);
    if (control.check != state) {
        control.check = state;
        Notify(id, Change::Check);
    }
}

// Lists the whole group in template order, the given button included; empty when the id is no
// radio button.
std::vector<int> DialogModel::RadioGroup(int id) const {
    const auto radio = std::find_if(m_controls.begin(), m_controls.end(), [id](const Control& c) {
        return c.group != -1 && c.row->id == id;
    });
    std::vector<int> members;
    for (const Control& control : m_controls) {
        if (radio != m_controls.end() && control.group == radio->group) {
            members.push_back(control.row->id);
        }
    }
    return members;
}

void DialogModel::Click(int id) {
    Control& control = At(id);
    if (!control.enabled) {
        return;
    }
    if (control.row->kind == ControlKind::AutoRadio) {
        // The others are cleared first and the event comes last, so a Click handler finds exactly
        // one button of the group set.
        for (Control& other : m_controls) {
            if (other.group == control.group && &other != &control) {
                SetCheck(other.row->id, 0);
            }
        }
        SetCheck(id, 1);
    } else if (control.row->kind == ControlKind::AutoCheckBox) {
        SetCheck(id, control.check ? 0 : 1);
    }
    Raise(Event::Click, id);
}

void DialogModel::DoubleClickEntry(int id, int index) {
    if (!At(id).enabled) {
        return;
    }
    // Selected before the event, so the handler can read the entry with CurSel. An index out of
    // range clears the selection, yet the event is still raised.
    SetCurSel(id, index);
    Raise(Event::DoubleClick, id);
}

void DialogModel::RaiseWindowEvent(Event event) {
    Raise(event, kWindowSource);
}

int DialogModel::Count(int id) const {
    return static_cast<int>(At(id).entries.size());
}

const std::string& DialogModel::EntryText(int id, int index) const {
    // A negative index becomes a huge unsigned one, so at() throws for it just as for one past the
    // end.
    return At(id).entries.at(static_cast<std::size_t>(index));
}

std::uint8_t DialogModel::EntryTag(int id, int index) const {
    return At(id).tags.at(static_cast<std::size_t>(index));
}

const std::vector<std::string>& DialogModel::Entries(int id) const {
    return At(id).entries;
}

// A sorted list takes the entry after its equals, any other list at the end. The binary search
// relies on the entries being in ListOrderLess order already, which InsertAt and ReplaceEntries do
// not check.
int DialogModel::AddSorted(int id, std::string text, std::uint8_t tag) {
    const Control& control = At(id);
    const auto& entries = control.entries;
    auto where = entries.end();
    if ((control.row->styles & kSorted) != 0) {
        where = std::upper_bound(
            entries.begin(), entries.end(), text,
            [](const std::string& a, const std::string& b) { return ListOrderLess(a, b); });
    }
    const int index = static_cast<int>(where - entries.begin());
    InsertAt(id, index, std::move(text), tag);
    return index;
}

void DialogModel::InsertAt(int id, int index, std::string text, std::uint8_t tag) {
    Control& control = At(id);
    auto& entries = control.entries;
    // An index out of range, such as -1, appends.
    std::size_t at = (index < 0 || static_cast<std::size_t>(index) > entries.size())
                         ? entries.size()
                         : static_cast<std::size_t>(index);
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), std::move(text));
    // Tags run parallel to the entries, so both must be changed at the same place.
    control.tags.insert(control.tags.begin() + static_cast<std::ptrdiff_t>(at), tag);
    // Keeps the same entry selected: with entry 2 selected, inserting at 2 moves the selection to
    // 3. No selection (-1) is never shifted, as at is at least 0.
    if (control.selection >= static_cast<int>(at)) {
        ++control.selection;
    }
    Notify(id, Change::Entries);
}

void DialogModel::Delete(int id, int index) {
    Control& control = At(id);
    auto& entries = control.entries;
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) {
        return;
    }
    entries.erase(entries.begin() + index);
    control.tags.erase(control.tags.begin() + index);
    // Deleting the selected entry leaves nothing selected; deleting one above it only shifts the
    // index, so with 4 selected, deleting 1 gives 3 and reports no selection change.
    if (control.selection == index) {
        control.selection = -1;
        Notify(id, Change::Selection);
    } else if (control.selection > index) {
        --control.selection;
    }
    Notify(id, Change::Entries);
}

void DialogModel::ResetContent(int id) {
    ReplaceEntries(id, {});
}

void DialogModel::ReplaceEntries(int id, std::vector<std::string> entries,
                                 std::vector<std::uint8_t> tags) {
    Control& control = At(id);
    // Tags that do not match the entries in number are all replaced by 0, which is also how
    // callers without tags are served.
    if (tags.size() != entries.size()) {
        tags.assign(entries.size(), 0);
    }
    control.entries = std::move(entries);
    control.tags = std::move(tags);
    if (control.selection != -1) {
        control.selection = -1;
        Notify(id, Change::Selection);
    }
    Notify(id, Change::Entries);
}

int DialogModel::CurSel(int id) const {
    return At(id).selection;
}

// An index out of range clears the selection. Observers are told, but no event is raised.
void DialogModel::SetCurSel(int id, int index) {
    Control& control = At(id);
    if (index < 0 || index >= static_cast<int>(control.entries.size())) {
        index = -1;
    }
    if (control.selection != index) {
        control.selection = index;
        Notify(id, Change::Selection);
    }
}

void DialogModel::AddDriveEntries(int id, const std::vector<std::string>& volumes,
                                  std::uint8_t tag) {
    for (const std::string& volume : volumes) {
        // Volume "C" becomes "[-C-]".
        AddSorted(id, "[-" + volume + "-]", tag);
    }
}

// Leaves the position alone; SetProgressPos clamps to the bounds in force when it is called, so
// set the range first.
void DialogModel::SetProgressRange(int id, int lower, int upper) {
    Control& control = At(id);
    control.progressLower = lower;
    control.progressUpper = upper;
    Notify(id, Change::Progress);
}

void DialogModel::SetProgressPos(int id, int pos) {
    Control& control = At(id);
    pos = Clamp(pos, control.progressLower, control.progressUpper);
    if (control.progressPos != pos) {
        control.progressPos = pos;
        Notify(id, Change::Progress);
    }
}

int DialogModel::ProgressLower(int id) const {
    return At(id).progressLower;
}
int DialogModel::ProgressUpper(int id) const {
    return At(id).progressUpper;
}
int DialogModel::ProgressPos(int id) const {
    return At(id).progressPos;
}

void DialogModel::SetUpDownRange(int id, int lower, int upper) {
    Control& control = At(id);
    control.upDownLower = lower;
    control.upDownUpper = upper;
    // The position is pulled into the new range, but the buddy's text is not rewritten here.
    control.upDownPos = Clamp(control.upDownPos, lower, upper);
    Notify(id, Change::UpDown);
}

void DialogModel::SetUpDownPos(int id, int pos) {
    Control& control = At(id);
    control.upDownPos = Clamp(pos, control.upDownLower, control.upDownUpper);
    Notify(id, Change::UpDown);
    // Written after the position is stored, so a TextChanged handler of the buddy already reads
    // the new position.
    if (control.buddy != -1 && (control.row->styles & kSetBuddyInt) != 0) {
        SetText(control.buddy, std::to_string(control.upDownPos));
    }
}

// Steps from the number the user typed in the buddy rather than the stored position: with 5
// stored, "12" typed and a range of 0 to 100, a delta of 1 gives 13. Text that is no usable number
// falls back to the stored position.
void DialogModel::UpDownStep(int id, int delta) {
    Control& control = At(id);
    if (!control.enabled) {
        return;
    }
    int current = control.upDownPos;
    if (control.buddy != -1) {
        const std::string& buddyText = At(control.buddy).text;
        // Nine digits fit a 32-bit int, while ten could make std::stoi throw.
        if (!buddyText.empty() && buddyText.size() <= 9 && IsDigits(buddyText)) {
            current = std::stoi(buddyText);
        }
    }
    SetUpDownPos(id, current + delta);
}

int DialogModel::UpDownPos(int id) const {
    return At(id).upDownPos;
}
int DialogModel::UpDownLower(int id) const {
    return At(id).upDownLower;
}
int DialogModel::UpDownUpper(int id) const {
    return At(id).upDownUpper;
}
int DialogModel::BuddyOf(int id) const {
    return At(id).buddy;
}

}  // namespace morvane
