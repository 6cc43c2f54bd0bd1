#include "Win32WindowSystem.h"

#include <string_view>
#include <vector>

#include <commctrl.h>
#include <commdlg.h>

#include "Dialog.h"
#include "Win32CommandInput.h"
#include "Win32DialogBinding.h"
#include "Win32System.h"

namespace morvane {

using namespace win32;

namespace {

// Room for a long path the user picks; the model takes whatever fits.
constexpr std::size_t kChosenPathCharacters = 32768;

// The window system whose dialogs the thread's message filter looks at.
thread_local Win32WindowSystem* t_windowSystem = nullptr;

UINT StyleOf(BoxKind kind) {
    switch (kind) {
        case BoxKind::Information:
            return MB_OK;
        case BoxKind::Warning:
            return MB_ICONWARNING;
        case BoxKind::Question:
            return MB_ICONQUESTION | MB_YESNO;
    }
    return MB_OK;
}

// The program's own windows beside its modal dialog (the help) hold controls but run in
// the dialog's loop, which gives the dialog keys to the dialog alone. Such a window says
// so with WS_EX_CONTROLPARENT and gets Tab, Enter and Esc as a dialog would.
bool TakeModelessDialogKey(const MSG& message) {
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST || message.hwnd == nullptr) {
        return false;
    }
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    wchar_t className[8] = {};
    if (root == nullptr || (GetWindowLongPtrW(root, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) == 0 ||
        (GetClassNameW(root, className, 8) > 0 && std::wstring_view(className) == L"#32770")) {
        return false;  // a dialog of the dialog manager takes its keys in its own loop
    }
    // Tab is moved here alone: a multi-line edit given it would move the focus once more.
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB) {
        const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        HWND next = GetNextDlgTabItem(root, message.hwnd == root ? nullptr : message.hwnd, back);
        if (next != nullptr) {
            SetFocus(next);
        }
        return true;
    }
    // IsDialogMessageW asks the message filters first, this one among them.
    thread_local bool inside = false;
    if (inside) {
        return false;
    }
    inside = true;
    MSG copy = message;
    const bool taken = IsDialogMessageW(root, &copy) != FALSE;
    inside = false;
    return taken;
}

}  // namespace

Win32WindowSystem::Win32WindowSystem() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS |
                                                       ICC_UPDOWN_CLASS | ICC_LISTVIEW_CLASSES |
                                                       ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    t_windowSystem = this;
    // The dialog manager runs its own loop; the shortcut keys are seen on the way.
    m_filter = SetWindowsHookExW(WH_MSGFILTER, MessageFilter, nullptr, GetCurrentThreadId());
}

Win32WindowSystem::~Win32WindowSystem() {
    if (m_filter != nullptr) {
        UnhookWindowsHookEx(m_filter);
    }
    if (t_windowSystem == this) {
        t_windowSystem = nullptr;
    }
}

LRESULT CALLBACK Win32WindowSystem::MessageFilter(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    Win32DialogBinding* binding =
        t_windowSystem == nullptr ? nullptr : t_windowSystem->ActiveBinding();
    if (code == MSGF_DIALOGBOX && binding != nullptr && binding->TakeKey(*message)) {
        return 1;
    }
    if (code == MSGF_DIALOGBOX && TakeModelessDialogKey(*message)) {
        return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

HWND Win32WindowSystem::OwnerWindow() const {
    const Win32DialogBinding* owner = ActiveBinding();
    return owner == nullptr ? nullptr : owner->Window();
}

BoxAnswer Win32WindowSystem::MessageBox(const std::string& caption, const std::string& text,
                                        BoxKind kind) {
    // The status line a command has just set is shown while the box waits.
    SyncAll();
    Win32CommandInput().BeforeModalWindow();
    HWND owner = OwnerWindow();
    const int answer = MessageBoxW(owner != nullptr && IsWindowVisible(owner) ? owner : nullptr,
                                   Wide(text).c_str(), Wide(caption).c_str(), StyleOf(kind));
    if (kind != BoxKind::Question) {
        return BoxAnswer::Ok;
    }
    return answer == IDYES ? BoxAnswer::Yes : BoxAnswer::No;
}

std::optional<std::string> Win32WindowSystem::OpenFileDialog(const FileOpenRequest& request) {
    SyncAll();
    Win32CommandInput().BeforeModalWindow();
    std::wstring filter = Wide(request.filterName);
    filter += L'\0';
    filter += Wide(request.filterMask);
    filter += L'\0';
    const std::wstring title = Wide(request.title);
    const std::wstring startFolder =
        request.startFolder.empty() ? L"" : WidePath(request.startFolder);
    std::wstring chosen(kChosenPathCharacters, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = OwnerWindow();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = chosen.data();
    dialog.nMaxFile = static_cast<DWORD>(chosen.size());
    dialog.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_HIDEREADONLY | OFN_CREATEPROMPT | OFN_OVERWRITEPROMPT | OFN_EXPLORER;
    if (!GetOpenFileNameW(&dialog)) {
        return std::nullopt;
    }
    chosen.resize(chosen.find(L'\0'));
    return Narrow(chosen);
}

int Win32WindowSystem::RunModal(Dialog& dialog) {
    Win32DialogBinding binding(dialog);
    const bool ownWindow = (dialog.Model().Template().styles & kAppWindow) != 0;
    HWND owner = ownWindow ? nullptr : OwnerWindow();
    bool shown = false;
    std::error_code error;
    {
        const RunningDialogs::Running running(Dialogs(), binding);
        Win32CommandInput().BeforeModalWindow();
        shown = binding.Run(owner);
        error = LastError();
    }
    if (!shown) {
        MessageBoxW(owner, Wide(Win32System().ErrorText(error)).c_str(), L"Morvane",
                    MB_ICONWARNING);
    }
    // What the dialog changed in the windows behind it shows at once.
    SyncAll();
    return dialog.EndCode();
}

void Win32WindowSystem::RepaintNow() {
    if (!Dialogs().RepaintDue()) {
        return;
    }
    SyncAll();
    std::vector<HWND> windows;
    for (const ModelMirror* running : Dialogs().All()) {
        HWND window = static_cast<const Win32DialogBinding*>(running)->Window();
        if (window != nullptr) {
            windows.push_back(window);
        }
    }
    RepaintDroppingInput(windows);
}

Win32DialogBinding* Win32WindowSystem::ActiveBinding() const {
    return static_cast<Win32DialogBinding*>(Dialogs().Innermost());
}

}  // namespace morvane
