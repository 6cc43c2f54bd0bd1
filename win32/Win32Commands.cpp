/*
 * Shows a control's context menu, names pressed keys as shortcuts are written, and attaches tool
 * tips. For a menu, the dialog supplies the entries for the control's id, they become a system
 * menu, and the chosen command goes back to the caller, which has to carry it out. Key messages
 * take a separate path: the key's name and the modifier states are joined by WriteKeys into one
 * string. Nothing is kept here between calls.
 */
#include "Win32Commands.h"

#include <commctrl.h>

namespace morvane::win32 {
namespace {

constexpr int kToolTipWidth = 400;

// The high bit means the key is down. GetKeyState follows the messages this thread has taken from
// its queue, so the answer fits the key message being handled even if the key has been released
// since.
bool Down(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

std::string KeyName(WPARAM key) {
    switch (key) {
        case VK_RETURN:
            return "Enter";
        case VK_BACK:
            return "Backspace";
        case VK_UP:
            return "Up";
        case VK_DOWN:
            return "Down";
        case VK_LEFT:
            return "Left";
        case VK_RIGHT:
            return "Right";
        default:
            break;
    }
    // Letter and digit keys have their ASCII codes as virtual key codes, so the code is the name.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        return std::string(1, static_cast<char>(key));
    }
    if (key >= VK_F1 && key <= VK_F12) {
        // The function keys are numbered in a row: VK_F5 is VK_F1 + 4, which gives F5.
        return "F" + std::to_string(key - VK_F1 + 1);
    }
    return {};
}

// From the keyboard the menu opens at the selected entry, or at the control's corner.
POINT KeyboardMenuPoint(HWND control) {
    RECT area{};
    GetClientRect(control, &area);
    POINT point{area.right / 4, area.bottom / 4};
    // A list box without a selection answers LB_ERR, which is negative, and the point stays a
    // quarter of the way into the control.
    const LRESULT selected = SendMessageW(control, LB_GETCURSEL, 0, 0);
    RECT row{};
    if (selected >= 0 && SendMessageW(control, LB_GETITEMRECT, static_cast<WPARAM>(selected),
                                      reinterpret_cast<LPARAM>(&row)) != LB_ERR) {
        point = {(row.left + row.right) / 2, (row.top + row.bottom) / 2};
    }
    // The point so far is relative to the control, but TrackPopupMenu takes screen coordinates.
    ClientToScreen(control, &point);
    return point;
}

// A popup menu of the entries, submenus included (destroying it destroys them). Radio and
// check entries carry the system's own marks, which screen readers read from the menu.
HMENU BuildMenu(const Dialog& dialog, const std::vector<MenuEntry>& entries) {
    HMENU menu = CreatePopupMenu();
    for (const MenuEntry& entry : entries) {
        const UINT enabled = entry.enabled ? MF_ENABLED : MF_GRAYED;
        std::string text = entry.text;
        switch (entry.kind) {
            case MenuEntry::Kind::Separator:
                AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
                continue;
            case MenuEntry::Kind::Submenu:
                AppendMenuW(menu, MF_POPUP | enabled,
                            reinterpret_cast<UINT_PTR>(BuildMenu(dialog, entry.entries)),
                            Wide(text).c_str());
                continue;
            case MenuEntry::Kind::Command:
            case MenuEntry::Kind::Radio:
            case MenuEntry::Kind::Check:
                break;
        }
        const std::string_view keys = dialog.KeysOfCommand(entry.command);
        // Windows sets what follows a tab in a menu text in a column of its own, where shortcuts
        // are expected.
        if (!keys.empty()) {
            text.append("\t").append(keys);
        }
        // The menu item structure takes a pointer to writable text, so this string has to live
        // until the item is inserted.
        std::wstring wide = Wide(text);
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
        item.fType = MFT_STRING | (entry.kind == MenuEntry::Kind::Radio ? MFT_RADIOCHECK : 0u);
        // A plain command never gets a mark, even when its entry says checked.
        item.fState = (entry.enabled ? MFS_ENABLED : MFS_GRAYED) |
                      (entry.checked && entry.kind != MenuEntry::Kind::Command ? MFS_CHECKED : 0u);
        item.wID = static_cast<UINT>(entry.command);
        item.dwTypeData = wide.data();
        // Inserting by position at the current count puts the item at the end, so the menu keeps
        // the order of the entries.
        InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &item);
    }
    return menu;
}

}  // namespace

int ChooseFromContextMenu(Dialog& dialog, HWND owner, HWND control, LPARAM where) {
    const int id = GetDlgCtrlID(control);
    if (!dialog.HasContextMenu(id)) {
        return 0;
    }
    HMENU menu = BuildMenu(dialog, dialog.ContextMenu(id));
    // The halves are signed: on a monitor left of or above the main one, 0xFFF6 must read as -10,
    // not 65526.
    POINT point{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
    if (where == -1) {
        point = KeyboardMenuPoint(control);
    }
    // TPM_RETURNCMD makes the call wait and return the chosen id instead of sending WM_COMMAND, so
    // the menu can be destroyed right after. Closing it without a choice gives 0, so no command
    // may have the id 0.
    const int chosen = GetMenuItemCount(menu) > 0
                           ? static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                             point.x, point.y, 0, owner, nullptr))
                           : 0;
    DestroyMenu(menu);
    return chosen;
}

std::string KeysOfMessage(const MSG& message) {
    // Keys pressed with Alt arrive as WM_SYSKEYDOWN; without it Alt+Down would go unnoticed.
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) {
        return {};
    }
    return WriteKeys(Down(VK_CONTROL), Down(VK_SHIFT), Down(VK_MENU), KeyName(message.wParam));
}

void AddToolTip(HWND dialog, HWND control, const std::wstring& text) {
    // The tip is owned by the dialog, so Windows destroys it along with the dialog and no handle
    // needs keeping.
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (tip == nullptr) {
        return;
    }
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // The tool is the control's window itself, and the tip subclasses it to see the mouse, so the
    // message loop need not relay anything.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<LPWSTR>(text.c_str());
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // A width lets the tip break its lines where the text does.
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, kToolTipWidth);
}

}  // namespace morvane::win32
