#include "Win32DialogBinding.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "Win32CommandInput.h"
#include "Win32Commands.h"
#include "Win32ControlMirror.h"

namespace morvane {

using namespace win32;

namespace {

// Numbers from WM_APP up are left to the program, so these cannot be mistaken for a system or
// control message.
constexpr UINT kSyncMessage = WM_APP + 1;
constexpr UINT kShownMessage = WM_APP + 2;
constexpr int kProgramIcon = 128;

bool IsButton(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton ||
           kind == ControlKind::AutoRadio || kind == ControlKind::AutoCheckBox;
}

}  // namespace

Win32DialogBinding::Win32DialogBinding(Dialog& dialog) : ModelMirror(dialog, Win32CommandInput()) {
    const auto controls = m_model.Template().controls;
    m_rows.reserve(controls.size());
    for (const ControlTemplate& control : controls) {
        // Rows stand in template order, and each keeps a pointer to its template entry, so the
        // template's controls must outlive the binding.
        m_rows.push_back(Row{&control});
    }
}

Win32DialogBinding::~Win32DialogBinding() {
    // Run stops the mirroring too; this call also covers a binding that is destroyed without
    // having been run.
    StopMirroring();
}

bool Win32DialogBinding::Run(HWND owner) {
    // Blocks until EndWindow ends the dialog, running its own message loop meanwhile. The binding
    // travels as the parameter of WM_INITDIALOG.
    const INT_PTR result =
        DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_model.Template().id), owner,
                        DialogProc, reinterpret_cast<LPARAM>(this));
    // Comes before the window is forgotten: ScheduleSync posts to m_window, and with a null handle
    // PostMessageW would post to the thread and still report success.
    StopMirroring();
    m_window = nullptr;
    // DialogBoxParamW returns -1 when the window could not be made, so an end code of -1 would
    // read as that failure.
    return result != -1;
}

HWND Win32DialogBinding::ControlWindow(int id) const {
    const std::size_t row = RowOfId(id);
    return row == kNoRow ? nullptr : m_rows[row].window;
}

INT_PTR CALLBACK Win32DialogBinding::DialogProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Stored before OnInitDialog runs, because filling and sizing the controls already sends
        // messages that must find the binding.
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        reinterpret_cast<Win32DialogBinding*>(lParam)->OnInitDialog(window);
        return FALSE;  // the focus is set
    }
    auto* binding = reinterpret_cast<Win32DialogBinding*>(GetWindowLongPtrW(window, DWLP_USER));
    // Some messages arrive before WM_INITDIALOG, when no pointer is stored yet; they go to the
    // dialog manager.
    return binding == nullptr ? FALSE : binding->Handle(message, wParam, lParam);
}

INT_PTR Win32DialogBinding::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<const NMHDR*>(lParam), lParam);
        case WM_DROPFILES:
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            return TRUE;
        case WM_CLOSE:
            OnClose();
            return TRUE;
        case WM_HELP:
            Forward([&] { m_dialog.PressHelp(); });
            return TRUE;
        case WM_TIMER:
            ElapseTimer(static_cast<int>(wParam));
            return TRUE;
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) {
                OnSize();
            }
            return FALSE;
        case WM_GETMINMAXINFO:
            if (Resizable() && m_leastWindow.cx > 0) {
                auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
                limits->ptMinTrackSize = {m_leastWindow.cx, m_leastWindow.cy};
                return TRUE;
            }
            return FALSE;
        case WM_CONTEXTMENU: {
            const int command =
                ChooseFromContextMenu(m_dialog, m_window, reinterpret_cast<HWND>(wParam), lParam);
            if (command != 0) {
                RunCommand(command);
            }
            return TRUE;
        }
        case kSyncMessage:
            SyncNow();
            return TRUE;
        case kShownMessage:
            OnShown();
            return TRUE;
        default:
            return FALSE;
    }
}

void Win32DialogBinding::OnInitDialog(HWND window) {
    m_window = window;
    // The dialog manager makes the controls in template order.
    HWND child = GetWindow(window, GW_CHILD);
    for (Row& row : m_rows) {
        // Template rows and child windows are walked together. A child with the row's number is
        // taken; otherwise the row is looked up by number, except for -1, which several controls
        // may share. A row left without a window does not use up the child: if the child at hand
        // is 20 and the row is -1, the row gets none and 20 is tried on the next row.
        row.window = child != nullptr && GetDlgCtrlID(child) == row.control->id ? child
                     : row.control->id == -1                                    ? nullptr
                                             : GetDlgItem(window, row.control->id);
        child = row.window == nullptr ? child : GetWindow(row.window, GW_HWNDNEXT);
        if (row.control->kind == ControlKind::Static && row.window != nullptr) {
            // Done before RecordTemplateLayout, so that the grown width becomes the base for later
            // resizing.
            GrowToText(row.window);
        }
        if (row.control->kind == ControlKind::ListBox && (row.control->styles & kReport) != 0 &&
            row.window != nullptr) {
            SetUpReport(row.window, row.control->caption);
        }
        const std::string_view tip = m_dialog.ToolTip(row.control->id);
        if (!tip.empty() && row.window != nullptr) {
            // Kept in a member because AddToolTip needs the text to live as long as the window.
            m_toolTips.push_back(Wide(tip));
            AddToolTip(window, row.window, m_toolTips.back());
        }
    }
    SetWindowIcon();
    RecordTemplateLayout();
    // The controls first show the whole model, then mirroring starts, so that changes made by
    // Initialize are followed like later ones.
    ApplyAll();
    StartMirroring();
    Forward([&] { m_dialog.Initialize(); });
    // The first tab stop has the focus when the window opens.
    SetFocus(GetNextDlgTabItem(window, nullptr, FALSE));
    // Posted rather than called, so OnShown runs from the message loop after this initialization
    // has returned.
    PostMessageW(window, kShownMessage, 0, 0);
}

bool Win32DialogBinding::Resizable() const {
    return (m_model.Template().styles & kResizable) != 0;
}

// The dialog manager has placed the controls for the template's size; a resizable window
// moves them from there as its size changes.
void Win32DialogBinding::RecordTemplateLayout() {
    RECT client{};
    GetClientRect(m_window, &client);
    m_templateClient = {client.right, client.bottom};
    RECT window{};
    GetWindowRect(m_window, &window);
    m_leastWindow = {window.right - window.left, window.bottom - window.top};
    for (Row& row : m_rows) {
        if (row.window != nullptr) {
            GetWindowRect(row.window, &row.base);
            // SetWindowPos places a child in its parent's client coordinates, so the bases are
            // stored in those and not in screen coordinates.
            MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&row.base), 2);
        }
    }
    // Must follow the measuring: a size set earlier would be recorded as the template's, and every
    // later offset would be wrong.
    if (Resizable()) {
        ShowModelSize();
    }
}

void Win32DialogBinding::ResizeToUnits(DialogUnitsSize units) {
    RECT wanted{0, 0, units.w, units.h};
    MapDialogRect(m_window, &wanted);
    // Widens the client rectangle to the window's, so left and top can become negative. A client
    // of 300 by 200 with edges of 8 and a top of 31 runs from (-8, -31) to (308, 208), giving a
    // window of 316 by 239.
    AdjustWindowRectEx(&wanted, static_cast<DWORD>(GetWindowLongPtrW(m_window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(m_window, GWL_EXSTYLE)));
    SetWindowPos(m_window, nullptr, 0, 0, wanted.right - wanted.left, wanted.bottom - wanted.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The client size in dialog units, rounded down, so that the window never grows by a
// round trip.
DialogUnitsSize Win32DialogBinding::ClientUnits() const {
    // Four horizontal and eight vertical dialog units make one base unit of the dialog's font, so
    // this yields the pixels for each.
    RECT base{0, 0, 4, 8};
    MapDialogRect(m_window, &base);
    RECT client{};
    GetClientRect(m_window, &client);
    const auto fit = [](LONG pixels, LONG unitPixels, int perUnit) {
        // With 6 pixels to 4 units, 100 pixels give 66 units, and those map back to 99 pixels, not
        // to 101. The lower limit of 1 keeps the division from failing on a zero base.
        int units = static_cast<int>(pixels * perUnit / std::max<LONG>(unitPixels, 1));
        while (units > 0 && MulDiv(units, unitPixels, perUnit) > pixels) {
            --units;
        }
        return units;
    };
    return {fit(client.right, base.right, 4), fit(client.bottom, base.bottom, 8)};
}

// Controls follow the window's right and bottom edges as their styles say; the user's
// size is the model's, kept for the next time.
void Win32DialogBinding::OnSize() {
    if (!Resizable() || m_templateClient.cx == 0) {
        return;
    }
    RECT client{};
    GetClientRect(m_window, &client);
    const LONG dx = client.right - m_templateClient.cx;
    const LONG dy = client.bottom - m_templateClient.cy;
    for (const Row& row : m_rows) {
        if (row.window == nullptr ||
            !HasStyle(*row.control, kStretchRight | kStretchDown | kMoveRight | kMoveDown)) {
            continue;
        }
        const EdgeShift shift = FollowWindowEdges(*row.control, dx, dy);
        const RECT place{row.base.left + shift.left, row.base.top + shift.top,
                         row.base.right + shift.right, row.base.bottom + shift.bottom};
        SetWindowPos(row.window, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(row.window, nullptr, TRUE);
    }
    UserResized(ClientUnits());
}

void Win32DialogBinding::SetWindowIcon() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const auto& [which, metric] :
         {std::pair{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}}) {
        const int size = GetSystemMetrics(metric);
        // Shared icons belong to the system, so none is destroyed here.
        HANDLE icon =
            LoadImageW(instance, MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON, size, size, LR_SHARED);
        SendMessageW(m_window, WM_SETICON, static_cast<WPARAM>(which),
                     reinterpret_cast<LPARAM>(icon));
    }
}

void Win32DialogBinding::EndWindow(int endCode) {
    // EndDialog only marks the dialog as finished; the window goes once the current message has
    // been handled. The code becomes the result of DialogBoxParamW in Run.
    EndDialog(m_window, endCode);
}

bool Win32DialogBinding::TakeKey(const MSG& message) {
    // Messages without a window, and those of another top-level window such as a box open over
    // this one, are not this dialog's keys.
    if (message.hwnd == nullptr || GetAncestor(message.hwnd, GA_ROOT) != m_window) {
        return false;
    }
    // The dialog's keys for the focused control and its window's keys, before the
    // control's own and before the dialog manager's Enter.
    const std::string keys = KeysOfMessage(message);
    // Only direct children count as the focused control; a window nested deeper gives 0.
    const int keyFocus = GetParent(message.hwnd) == m_window ? GetDlgCtrlID(message.hwnd) : 0;
    // The dialog is asked first and 0 means no command, so an unclaimed key is left to the
    // control.
    if (!keys.empty() && m_dialog.KeyCommand(keyFocus, keys) != 0) {
        Forward([&] { m_dialog.PressKeys(keyFocus, keys); });
        return true;
    }
    // Every field holds one line: Enter in one is the dialog's Enter, as in the others.
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
        GetParent(message.hwnd) == m_window &&
        (GetWindowLongPtrW(message.hwnd, GWL_STYLE) & ES_MULTILINE) != 0 &&
        m_model.Has(GetDlgCtrlID(message.hwnd)) &&
        m_model.KindOf(GetDlgCtrlID(message.hwnd)) == ControlKind::Edit) {
        const int focus = GetDlgCtrlID(message.hwnd);
        Forward([&] { m_dialog.PressEnter(focus); });
        return true;
    }
    return false;
}

void Win32DialogBinding::OnCommand(int id, int code) {
    // Setting an edit's text from the model raises EN_CHANGE just as typing does; without this
    // check the program's own writes would be taken for input.
    if (Syncing()) {
        return;
    }
    // A static does not count as known, so one numbered IDOK or IDCANCEL does not take Enter or
    // Esc from the dialog.
    const bool known = m_model.Has(id) && m_model.KindOf(id) != ControlKind::Static;
    // The dialog manager's Enter and Esc when no control has their numbers.
    if (!known && id == IDOK) {
        const int focus = GetDlgCtrlID(GetFocus());
        Forward([&] { m_dialog.PressEnter(focus); });
        return;
    }
    if (!known && id == IDCANCEL) {
        Forward([&] { m_dialog.PressEscape(); });
        return;
    }
    if (!known) {
        return;
    }
    const ControlKind kind = m_model.KindOf(id);
    if (IsButton(kind) && code == BN_CLICKED) {
        Forward([&] { m_dialog.ClickButton(id); });
        ShowModelChecks();
    } else if (kind == ControlKind::Edit && code == EN_CHANGE) {
        OnTyped(id);
    } else if (kind == ControlKind::ListBox && code == LBN_SELCHANGE) {
        OnListSelection(id);
    } else if (kind == ControlKind::ListBox && code == LBN_DBLCLK) {
        OnListDoubleClick(id);
    }
}

bool Win32DialogBinding::OnNotify(const NMHDR& header, LPARAM lParam) {
    const int id = static_cast<int>(header.idFrom);
    // Notifications from windows outside the model are left alone.
    if (!m_model.Has(id)) {
        return false;
    }
    if (header.code == UDN_DELTAPOS) {
        // The model takes the step and writes the buddy; the control itself moves nothing.
        const int delta = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta;
        // Only the direction counts: a faster step of -5 still moves the model by -1.
        Forward([&] { m_model.UpDownStep(id, delta > 0 ? 1 : -1); });
        // A dialog procedure hands back a notification's result through DWLP_MSGRESULT; TRUE here
        // keeps the control from moving by itself.
        SetWindowLongPtrW(m_window, DWLP_MSGRESULT, TRUE);
        return true;
    }
    if (header.code == LVN_GETDISPINFOW) {
        FillReportCell(*reinterpret_cast<NMLVDISPINFOW*>(lParam), m_model.Entries(id));
        return true;
    }
    return false;
}

void Win32DialogBinding::OnTyped(int id) {
    HWND edit = ControlWindow(id);
    const std::string typed = ControlText(edit);
    // An edit that already agrees with the model has nothing to report.
    if (typed == m_model.Text(id)) {
        return;
    }
    Forward([&] { m_dialog.TypeText(id, typed); });
    // A refused edit leaves the model as it was; the control shows the model again.
    const SyncScope sync(*this);
    // Under the scope the resulting EN_CHANGE is ignored. When the model took the text unchanged,
    // ShowText finds it equal and leaves the caret alone.
    ShowText(edit, ControlKind::Edit, m_model.Text(id));
}

// An automatic button checks itself (and unchecks its group) before the click reaches
// the model; a click the model did not take must not stay on screen.
void Win32DialogBinding::ShowModelChecks() {
    const SyncScope sync(*this);
    for (const Row& row : m_rows) {
        const ControlKind kind = row.control->kind;
        if ((kind == ControlKind::AutoRadio || kind == ControlKind::AutoCheckBox) &&
            row.window != nullptr) {
            ShowCheck(row.window, m_model.Check(row.control->id));
        }
    }
}

void Win32DialogBinding::OnListSelection(int id) {
    const int index = static_cast<int>(SendMessageW(ControlWindow(id), LB_GETCURSEL, 0, 0));
    if (index != m_model.CurSel(id)) {
        m_model.SetCurSel(id, index);
    }
}

void Win32DialogBinding::OnListDoubleClick(int id) {
    const int index = static_cast<int>(SendMessageW(ControlWindow(id), LB_GETCURSEL, 0, 0));
    // LB_GETCURSEL gives -1 when nothing is selected, so such a double click opens no entry.
    if (index >= 0) {
        Forward([&] { m_dialog.DoubleClickEntry(id, index); });
    }
}

void Win32DialogBinding::OnDropFiles(HDROP drop) {
    std::vector<std::string> paths;
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Without a buffer the call returns the length less the terminator, hence the added one.
        // The second call returns what it copied, and the resize drops the terminator again.
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        paths.push_back(Narrow(path));
    }
    // Frees the drop's memory, so it has to follow the last query; the paths are copies by now.
    DragFinish(drop);
    if (!paths.empty()) {
        Forward([&] { m_dialog.DropFiles(std::move(paths)); });
    }
}

void Win32DialogBinding::OnClose() {
    // A long command repaints without its loop; the close box waits until it is over.
    Forward([&] { m_dialog.CloseBox(); });
}

void Win32DialogBinding::StartTimer(int id, int milliseconds) {
    if (m_window != nullptr) {
        ::SetTimer(m_window, static_cast<UINT_PTR>(id), static_cast<UINT>(milliseconds), nullptr);
    }
}

void Win32DialogBinding::StopTimer(int id) {
    if (m_window != nullptr) {
        ::KillTimer(m_window, static_cast<UINT_PTR>(id));
    }
}

bool Win32DialogBinding::ScheduleSync() {
    // The writing waits until the message loop reaches the message. The result is false when it
    // could not be posted, so the caller knows that no sync will come from it.
    return PostMessageW(m_window, kSyncMessage, 0, 0) != FALSE;
}

void Win32DialogBinding::ApplyControl(std::size_t row, unsigned what) {
    Apply(m_rows[row], what);
}

void Win32DialogBinding::BeforeAct() {
    HWND focus = GetFocus();
    if (focus == nullptr || m_window == nullptr || GetParent(focus) != m_window) {
        return;
    }
    m_dialog.MoveFocus(GetDlgCtrlID(focus));
}

// A control the model gives the focus back to takes it once it can, while this window is
// the active one (never from a box that is open over it).
void Win32DialogBinding::ApplyFocus(const Row& row) {
    if (m_model.Focus() == row.control->id && IsWindowEnabled(row.window) &&
        GetActiveWindow() == m_window && GetFocus() != row.window) {
        // WM_NEXTDLGCTL, unlike a bare SetFocus, also moves the default button's border; TRUE says
        // that the first parameter is a window.
        SendMessageW(m_window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(row.window), TRUE);
    }
}

// A control disabled while it has the focus would leave the keyboard with nowhere to go.
void Win32DialogBinding::AfterSync() {
    HWND focus = GetFocus();
    if (focus != nullptr && GetParent(focus) == m_window && !IsWindowEnabled(focus)) {
        // With FALSE and 0 the dialog manager picks the next control with a tab stop.
        SendMessageW(m_window, WM_NEXTDLGCTL, 0, FALSE);
    }
}

void Win32DialogBinding::Apply(Row& row, unsigned what) {
    const int id = row.control->id;
    if (id == -1 || row.window == nullptr) {
        return;  // nobody addresses it, so it never changes
    }
    const ControlKind kind = row.control->kind;
    const bool report = (row.control->styles & kReport) != 0;
    if (HasChange(what, Change::Text)) {
        ShowText(row.window, kind, m_model.Text(id));
    }
    // Enabling comes before the focus step at the end, which skips a disabled control.
    if (HasChange(what, Change::Enabled) &&
        (IsWindowEnabled(row.window) != 0) != m_model.IsEnabled(id)) {
        EnableWindow(row.window, m_model.IsEnabled(id));
    }
    if (HasChange(what, Change::Check) && IsButton(kind)) {
        ShowCheck(row.window, m_model.Check(id));
    }
    if (HasChange(what, Change::Limit) && kind == ControlKind::Edit) {
        ShowLimit(row.window, m_model.Limit(id));
    }
    if (kind == ControlKind::ListBox && report && HasChange(what, Change::Entries)) {
        // Only the count is passed on; the cells are fetched later through OnNotify.
        ShowReportRows(row.window, m_model.Entries(id).size());
    } else if (kind == ControlKind::ListBox && !report) {
        if (HasChange(what, Change::Entries)) {
            ShowEntries(row.window, m_model.Entries(id));
        }
        // A refill clears the list's selection, so it is set again even when the model's own
        // selection did not change.
        if (HasChange(what, Change::Entries) || HasChange(what, Change::Selection)) {
            ShowSelection(row.window, m_model.CurSel(id));
        }
    }
    if (HasChange(what, Change::Progress) && kind == ControlKind::ProgressBar) {
        ShowProgress(row.window, m_model.ProgressLower(id), m_model.ProgressUpper(id),
                     m_model.ProgressPos(id));
    }
    if (HasChange(what, Change::UpDown) && kind == ControlKind::UpDown) {
        ShowUpDown(row.window, m_model.UpDownLower(id), m_model.UpDownUpper(id),
                   m_model.UpDownPos(id));
    }
    if (HasChange(what, Change::Focus)) {
        ApplyFocus(row);
    }
}

}  // namespace morvane
