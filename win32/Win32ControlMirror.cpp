/*
 * Brings Windows controls into line with values handed in by the caller, and reads their text
 * back. Several functions first compare with what the control shows and leave it alone when
 * nothing changed, which spares the caret and needless repainting. The control is then the only
 * record of what is shown; no copy is kept here. A report view works the other way round: it is
 * told just its row count and has its cells filled when it asks for them.
 */
#include "Win32ControlMirror.h"

#include <algorithm>

namespace morvane::win32 {
namespace {

// The least width of a report column, in pixels.
constexpr int kReportMargin = 12;

std::wstring WindowText(HWND control) {
    // The extra unit is for the terminating null. The reported length may exceed the real one, so
    // the string is then cut to what was copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

void ShowEditText(HWND edit, const std::wstring& shown) {
    const std::wstring current = WindowText(edit);
    if (current == shown) {
        return;  // leaves the caret and the selection alone
    }
    DWORD caret = 0;
    // Only the end of the selection is asked for, and it serves as the caret position.
    SendMessageW(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    SetWindowTextW(edit, shown.c_str());
    if (GetFocus() == edit) {
        // The caret keeps its distance from the end of the text: after the second digit of 1234 it
        // has two units behind it, and in 1,234 it lands at 3. The clamp covers a new text shorter
        // than that distance.
        const auto fromEnd = static_cast<long long>(current.size()) - caret;
        const auto kept = std::clamp<long long>(static_cast<long long>(shown.size()) - fromEnd, 0,
                                                static_cast<long long>(shown.size()));
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(kept), static_cast<LPARAM>(kept));
    }
}

// The width of the widest entry, for the list's horizontal scroll bar.
int WidestEntry(HWND list, const std::vector<std::wstring>& entries) {
    HDC dc = GetDC(list);
    // A fresh device context holds the system font, so the control's own is selected for measuring
    // and the old one put back before release.
    const HGDIOBJ font =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const std::wstring& entry : entries) {
        SIZE size{};
        GetTextExtentPoint32W(dc, entry.c_str(), static_cast<int>(entry.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(dc, font);
    ReleaseDC(list, dc);
    return widest;
}

}  // namespace

void ShowText(HWND control, ControlKind kind, std::string_view text) {
    const std::wstring shown = Wide(text);
    switch (kind) {
        case ControlKind::Edit:
            ShowEditText(control, shown);
            return;
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
        case ControlKind::AutoRadio:
        case ControlKind::AutoCheckBox:
        case ControlKind::GroupBox:
        case ControlKind::Static:
            if (WindowText(control) != shown) {
                SetWindowTextW(control, shown.c_str());
                if (kind == ControlKind::Static) {
                    // Must follow the new text, because the label is measured by reading its text
                    // back from the window.
                    GrowToText(control);
                }
            }
            return;
        case ControlKind::StaticIcon:
        case ControlKind::ListBox:
        case ControlKind::ProgressBar:
        case ControlKind::UpDown:
            return;
    }
}

std::string ControlText(HWND control) {
    return Narrow(WindowText(control));
}

void GrowToText(HWND label) {
    // Only left-aligned labels grow: widening to the right would shift text that is centred or
    // right-aligned.
    if ((GetWindowLongPtrW(label, GWL_STYLE) & SS_TYPEMASK) != SS_LEFT) {
        return;
    }
    const std::wstring text = WindowText(label);
    HDC dc = GetDC(label);
    const HGDIOBJ font =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT needed{};
    // DT_CALCRECT only measures and draws nothing; with DT_NOPREFIX an ampersand counts as a
    // character.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, font);
    ReleaseDC(label, dc);
    HWND dialog = GetParent(label);
    RECT shown{};
    RECT inside{};
    RECT client{};
    GetWindowRect(label, &shown);
    GetClientRect(label, &inside);
    // Brings the label's screen rectangle into the dialog's client coordinates, in which the limit
    // below is taken.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&shown), 2);
    GetClientRect(dialog, &client);
    // A sunken static draws its text inside its edge.
    const LONG edges = (shown.right - shown.left) - inside.right;
    // The label stops at the dialog's right edge: with 182 wanted, a left side at 300 and a client
    // width of 400, it gets 100. It is never made narrower than it is.
    const LONG width = std::min(needed.right + edges, client.right - shown.left);
    if (width > shown.right - shown.left) {
        SetWindowPos(label, nullptr, 0, 0, width, shown.bottom - shown.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void ShowEntries(HWND list, const std::vector<std::string>& entries) {
    std::vector<std::wstring> shown;
    shown.reserve(entries.size());
    std::size_t characters = 0;
    for (const std::string& entry : entries) {
        shown.push_back(Wide(entry));
        characters += shown.back().size() + 1;
    }
    // Drawing is off while the list is refilled, so it does not flicker; it must be turned on
    // again below, or the list stays frozen.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    // This also drops the selection, so ShowSelection has to come after ShowEntries.
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // The storage is given in bytes, two per UTF-16 unit with the terminators counted: "ab" and
    // "c" take 5 units, or 10 bytes.
    SendMessageW(list, LB_INITSTORAGE, shown.size(), static_cast<LPARAM>(characters * 2));
    for (const std::wstring& entry : shown) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(WidestEntry(list, shown) + 4),
                 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void ShowSelection(HWND list, int index) {
    // With nothing selected the list answers -1, so an index of -1 matches then and otherwise
    // clears the selection.
    if (static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)) != index) {
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

void SetUpReport(HWND view, std::string_view columns) {
    SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    std::vector<std::wstring> names;
    for (;;) {
        const std::size_t tab = columns.find('\t');
        // Without a tab the rest is the last name. Even empty columns give one name, so the
        // division below never meets a zero.
        names.push_back(Wide(columns.substr(0, tab)));
        if (tab == std::string_view::npos) {
            break;
        }
        columns.remove_prefix(tab + 1);
    }
    RECT client{};
    GetClientRect(view, &client);
    // The columns share the width left beside a vertical scroll bar: 417 less 17 over four columns
    // is 100 each.
    const int width = std::max(static_cast<int>(client.right - GetSystemMetrics(SM_CXVSCROLL)) /
                                   static_cast<int>(names.size()),
                               kReportMargin);
    for (std::size_t column = 0; column < names.size(); ++column) {
        LVCOLUMNW entry{};
        entry.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        entry.pszText = names[column].data();
        entry.cx = width;
        entry.iSubItem = static_cast<int>(column);
        // Columns are added to those already there, so a view is set up once.
        SendMessageW(view, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&entry));
    }
}

void ShowReportRows(HWND view, std::size_t count) {
    SendMessageW(view, LVM_SETITEMCOUNT, count, 0);
    // The entries may have changed while their count stayed the same, so the view is always
    // redrawn.
    InvalidateRect(view, nullptr, TRUE);
}

void FillReportCell(NMLVDISPINFOW& request, const std::vector<std::string>& entries) {
    LVITEMW& item = request.item;
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) {
        return;
    }
    // Emptied first, so a request for a row past the end of the entries shows a blank cell.
    item.pszText[0] = L'\0';
    if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= entries.size()) {
        return;
    }
    const std::wstring cell =
        Wide(ReportCell(entries[static_cast<std::size_t>(item.iItem)], item.iSubItem));
    // One unit is kept for the terminating null: a buffer of 260 takes 259 units and longer cells
    // are cut.
    const std::size_t length = std::min(cell.size(), static_cast<std::size_t>(item.cchTextMax) - 1);
    std::copy_n(cell.begin(), length, item.pszText);
    item.pszText[length] = L'\0';
}

void ShowProgress(HWND bar, int lower, int upper, int pos) {
    // An empty range shows an empty bar.
    upper = std::max(upper, lower + 1);
    // The range goes first, as the bar holds its position within the range it has. For 0 to 0 the
    // range becomes 0 to 1, and a position of 0 leaves the bar empty.
    SendMessageW(bar, PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(std::clamp(pos, lower, upper)), 0);
}

void ShowUpDown(HWND upDown, int lower, int upper, int pos) {
    // Range before position here too: a position outside the old range would be pulled to its
    // nearest end.
    SendMessageW(upDown, UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
    SendMessageW(upDown, UDM_SETPOS32, 0, pos);
}

void ShowCheck(HWND button, int check) {
    // A radio button takes the group's tab stop when checked and gives it up when not,
    // also when its state stays as it was.
    const bool radio = (GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
    if (radio || static_cast<int>(SendMessageW(button, BM_GETCHECK, 0, 0)) != check) {
        SendMessageW(button, BM_SETCHECK, static_cast<WPARAM>(check), 0);
    }
}

// The limit binds what the user types or pastes, not text set by ShowText. To the edit control, 0
// means its largest size rather than no text at all.
void ShowLimit(HWND edit, std::size_t limit) {
    // The model counts as the legacy code page (two for a wide character) and refuses what
    // is longer; the edit stops at as many UTF-16 units, never fewer than the model's
    // count, so it never refuses what the model takes.
    SendMessageW(edit, EM_SETLIMITTEXT, limit, 0);
}

}  // namespace morvane::win32
