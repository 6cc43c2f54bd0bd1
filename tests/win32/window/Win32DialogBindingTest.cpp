// The Win32 binding in the test's own process, on the program's resource templates: what
// cannot be sent from another process (a drop handle, keys with modifiers held) is made
// here and posted to the window as the system would.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "CRenameDlg.h"
#include "ResourceIds.h"
#include "TempDir.h"
#include "TestSystem.h"
#include "WideApi.h"
#include "Win32DialogBinding.h"
#include "Win32FileSystem.h"
#include "Win32WindowSystem.h"

#include <commctrl.h>
#include <dlgs.h>
#include <shlobj.h>

namespace morvane::test {
namespace {

using namespace res;
using win32::Wide;

constexpr UINT kStepMs = 10;

// A drop of paths as the shell hands it over: a DROPFILES block and the wide paths.
HDROP MakeDrop(const std::vector<std::string>& paths) {
    std::wstring list;
    for (const std::string& path : paths) {
        list += Wide(path);
        list += L'\0';
    }
    list += L'\0';
    const std::size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::copy(list.begin(), list.end(),
              reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(drop) + sizeof(DROPFILES)));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

std::string ControlText(HWND window, int id) {
    wchar_t text[1024] = {};
    GetDlgItemTextW(window, id, text, 1024);
    return win32::Narrow(text);
}

// Steps run one after the other on a timer of the window's thread, so each runs inside
// whatever loop is running then (the dialog's own, or a message box's) once the messages
// posted before it have been handled. Windows still open a while after the last step
// are given up: every loop of the thread is ended, and the test fails.
class Steps {
  public:
    void Add(std::function<void()> step) {
        m_steps.push_back([step = std::move(step)] {
            step();
            return true;
        });
    }
    // A step run at each tick until it says it is done: one that waits for a window,
    // which its loop shows only once it has nothing else to do.
    void AddUntil(std::function<bool()> step) { m_steps.push_back(std::move(step)); }
    void Start() {
        s_self = this;
        m_timer = SetTimer(nullptr, 0, kStepMs, Next);
    }
    ~Steps() {
        KillTimer(nullptr, m_timer);
        s_self = nullptr;
        MSG quit;
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

  private:
    static void CALLBACK Next(HWND, UINT, UINT_PTR, DWORD) {
        Steps* self = s_self;
        if (self == nullptr) {
            return;
        }
        if (self->m_next < self->m_steps.size()) {
            // The step may open a loop of its own, in which the next steps run.
            const std::size_t step = self->m_next++;
            if (!self->m_steps[step]()) {
                self->m_next = step;  // again at the next tick
                ++self->m_idleTicks;
            }
        } else if (++self->m_idleTicks == kGiveUpTicks) {
            ADD_FAILURE() << "the windows stayed open after the last step";
            PostQuitMessage(1);
        }
    }
    static constexpr int kGiveUpTicks = 1000;
    static inline Steps* s_self = nullptr;
    std::vector<std::function<bool()>> m_steps;
    std::size_t m_next = 0;
    int m_idleTicks = 0;
    UINT_PTR m_timer = 0;
};

// The thread's visible top-level window with the caption, or nullptr.
HWND ThreadWindow(const std::string& caption) {
    std::pair<std::wstring, HWND> search{Wide(caption), nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<std::pair<std::wstring, HWND>*>(data);
            wchar_t text[256] = {};
            GetWindowTextW(window, text, 256);
            if (IsWindowVisible(window) && s.first == text) {
                s.second = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.second;
}

// The thread's visible message box (the window with the box's text control), or nullptr.
HWND ThreadMessageBox() {
    HWND box = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
            if (GetDlgItem(window, 0xFFFF) != nullptr && IsWindowVisible(window)) {
                *reinterpret_cast<HWND*>(found) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&box));
    return box;
}

// Holds or lets go the modifier keys as the thread's keyboard state sees them.
void HoldKeys(std::initializer_list<int> keys, bool down) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    for (const int key : keys) {
        state[key] = down ? 0x80 : 0;
    }
    SetKeyboardState(state);
}

class Win32DialogBindingTest : public ::testing::Test {
  protected:
    Win32DialogBindingTest() { m_system.programPath = m_program / "Morvane.exe"; }

    HWND Main() const { return m_ws.ActiveBinding()->Window(); }

    // Runs the main window until the steps have closed it.
    void Run() {
        m_ws.WhenShown(m_dialog, [this] { m_steps.Start(); });
        m_ws.RunModal(m_dialog);
    }

    TempDir m_work;
    TempDir m_program;
    // The program's folder is a temporary one, so no settings file of another run is read.
    Win32FileSystem m_fs;
    ProgramInFolder m_system;
    Win32WindowSystem m_ws;
    CRenameDlg m_dialog{m_ws, m_fs, m_system};
    Steps m_steps;
};

TEST_F(Win32DialogBindingTest, AFileDroppedOnTheWindowOpensItsFolderWithItsExtension) {
    m_work.MakeFile("photo.jpg");
    m_work.MakeFile("other.txt");
    std::string folder;
    std::string extension;
    int count = -1;
    m_steps.Add([&] {
        PostMessageW(Main(), WM_DROPFILES,
                     reinterpret_cast<WPARAM>(MakeDrop({m_work / "photo.jpg", m_work / "x"})), 0);
    });
    m_steps.Add([&] {
        folder = ControlText(Main(), kFolderEdit);
        extension = ControlText(Main(), kExtensionEdit);
        count = static_cast<int>(SendDlgItemMessageW(Main(), kCandidateList, LB_GETCOUNT, 0, 0));
        PostMessageW(Main(), WM_CLOSE, 0, 0);
    });
    Run();
    EXPECT_FALSE(m_dialog.IsOpen()) << "the close box did not close the window";
    EXPECT_EQ(folder, m_work.Path());
    EXPECT_EQ(extension, "jpg");
    EXPECT_EQ(count, 1);
}

TEST_F(Win32DialogBindingTest, CtrlShiftPRunsThePreviewCommandFromTheList) {
    std::string caption;
    std::string text;
    m_steps.Add([&] {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
        PostMessageW(GetDlgItem(Main(), kCandidateList), WM_KEYDOWN, 'P', 1);
    });
    // The preview's checks find no folder and say so in a box, which runs the next step.
    m_steps.Add([&] {
        HWND box = nullptr;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM found) -> BOOL {
                if (GetDlgItem(window, 0xFFFF) != nullptr && IsWindowVisible(window)) {
                    *reinterpret_cast<HWND*>(found) = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&box));
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
        if (box == nullptr) {
            return;
        }
        wchar_t buffer[512] = {};
        GetWindowTextW(box, buffer, 512);
        caption = win32::Narrow(buffer);
        text = ControlText(box, 0xFFFF);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    m_steps.Add([&] { PostMessageW(Main(), WM_CLOSE, 0, 0); });
    Run();
    EXPECT_EQ(caption, "入力情報エラー");
    EXPECT_EQ(text, "「変更先のフォルダ」を入力してください");
}

// The thread's open popup menu window, or nullptr.
HWND OpenMenuWindow() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (IsWindowVisible(window) && std::wstring(name) == L"#32768") {
                *reinterpret_cast<HWND*>(data) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

struct MenuItem {
    std::string text;
    bool radio = false;
    bool checked = false;
    HMENU submenu = nullptr;
};

std::vector<MenuItem> ItemsOf(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = 128;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        if ((info.fType & MFT_SEPARATOR) != 0) {
            continue;
        }
        std::string shown = win32::Narrow(text);
        shown = shown.substr(0, shown.find('\t'));
        items.push_back({shown, (info.fType & MFT_RADIOCHECK) != 0,
                         (info.fState & MFS_CHECKED) != 0, info.hSubMenu});
    }
    return items;
}

std::vector<std::string> ListEntries(HWND list) {
    std::vector<std::string> entries;
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.push_back(win32::Narrow(text));
    }
    return entries;
}

// The Menu key (a context menu message without a point) opens the list's menu; the arrow
// keys open "並べ順" and Enter takes "自然順", which the list then shows. The choices
// carry the system's radio marks and the reverse item a check mark.
TEST_F(Win32DialogBindingTest, TheListsMenuOpensTheOrderSubmenuFromTheKeyboard) {
    for (const char* name : {"a10.txt", "a9.txt", "a1.txt"}) {
        m_work.MakeFile(name);
    }
    std::vector<MenuItem> top;
    std::vector<MenuItem> orders;
    std::vector<std::string> listed;
    HWND menuWindow = nullptr;
    m_steps.Add([&] {
        SetDlgItemTextW(Main(), kFolderEdit, Wide(m_work.Path()).c_str());
        SetDlgItemTextW(Main(), kExtensionEdit, L"txt");
        HWND list = GetDlgItem(Main(), kCandidateList);
        SetFocus(list);
        PostMessageW(Main(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), -1);
    });
    // The next steps run in the menu's own loop.
    m_steps.Add([&] {
        menuWindow = OpenMenuWindow();
        if (menuWindow == nullptr) {
            return;
        }
        top = ItemsOf(reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0)));
        if (top.size() > 2 && top[2].submenu != nullptr) {
            orders = ItemsOf(top[2].submenu);
        }
        for (const WPARAM key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN}) {
            PostMessageW(menuWindow, WM_KEYDOWN, key, 0);
            PostMessageW(menuWindow, WM_KEYUP, key, 0xC0000001);
        }
        // Enter, as the keyboard's key becomes once translated.
        PostMessageW(menuWindow, WM_CHAR, L'\r', 0);
    });
    m_steps.Add([&] {
        listed = ListEntries(GetDlgItem(Main(), kCandidateList));
        PostMessageW(Main(), WM_CLOSE, 0, 0);
    });
    Run();
    ASSERT_NE(menuWindow, nullptr) << "no menu opened";
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top[0].text, "変更後の名前の確認");
    EXPECT_EQ(top[2].text, "並べ順");
    EXPECT_EQ(top[3].text, "名前の置換");
    ASSERT_EQ(orders.size(), 6u);
    const char* kOrders[] = {"名前順", "自然順", "更新日時順", "撮影日時順", "サイズ順"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(orders[i].text, kOrders[i]);
        EXPECT_TRUE(orders[i].radio) << kOrders[i];
        EXPECT_EQ(orders[i].checked, i == 0) << kOrders[i];
    }
    EXPECT_EQ(orders[5].text, "逆順");
    EXPECT_FALSE(orders[5].radio);
    EXPECT_FALSE(orders[5].checked);
    EXPECT_EQ(listed, (std::vector<std::string>{"a1.txt", "a9.txt", "a10.txt"}));
    EXPECT_EQ(m_program.Read("MorvaneOrder.ini"), "[List]\nOrder=Natural\nReversed=0\n");
}

TEST_F(Win32DialogBindingTest, TheBrowseDialogHasItsTitleAndFilterAndItsChoiceIsAdopted) {
    m_work.MakeFile("report.doc");
    m_work.MakeFile("other.txt");
    std::string filter;
    int count = -1;
    m_steps.Add([&] {
        SetDlgItemTextW(Main(), kFolderEdit, Wide(m_work.Path()).c_str());
        PostMessageW(GetDlgItem(Main(), kBrowseButton), BM_CLICK, 0, 0);
    });
    // Runs in the file dialog's own loop.
    m_steps.Add([&] {
        HWND browse = ThreadWindow("変更元のフォルダの指定");
        if (browse == nullptr) {
            return;
        }
        wchar_t text[256] = {};
        SendDlgItemMessageW(browse, cmb1, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
        filter = win32::Narrow(text);
        SetDlgItemTextW(browse, cmb13, Wide(m_work / "report.doc").c_str());
        PostMessageW(browse, WM_COMMAND, IDOK, 0);
    });
    m_steps.Add([&] {
        count = static_cast<int>(SendDlgItemMessageW(Main(), kCandidateList, LB_GETCOUNT, 0, 0));
        PostMessageW(Main(), WM_CLOSE, 0, 0);
    });
    Run();
    EXPECT_EQ(filter, "すべてのファイル(*.*)");
    EXPECT_EQ(m_dialog.Model().Text(kFolderEdit), m_work.Path());
    EXPECT_EQ(m_dialog.Model().Text(kExtensionEdit), "doc");
    EXPECT_EQ(count, 1);
}

// After a box the focus is back on the control that had it: the field Enter was pressed
// in, or the start button when the run was started by a click. The run disables the
// window's controls while its box is open.
TEST_F(Win32DialogBindingTest, TheFocusComesBackAfterABox) {
    struct Row {
        const char* how;
        int focus;
        bool click;
        int expected;
    };
    const Row rows[] = {
        {"Enter in the folder field", kFolderEdit, false, kFolderEdit},
        {"Enter in the start number", kStartNumberEdit, false, kStartNumberEdit},
        {"a click on the start button", kFolderEdit, true, kStartButton},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        Win32FileSystem fileSystem;
        ProgramInFolder system;
        system.programPath = m_program / "Morvane.exe";
        Win32WindowSystem windowSystem;
        CRenameDlg dialog(windowSystem, fileSystem, system);
        Steps steps;
        bool lockedWhileOpen = false;
        int focusAfter = 0;
        const auto main = [&] { return windowSystem.ActiveBinding()->Window(); };
        steps.Add([&] {
            HWND control = GetDlgItem(main(), row.focus);
            SendMessageW(main(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
            if (row.click) {
                PostMessageW(GetDlgItem(main(), kStartButton), BM_CLICK, 0, 0);
            } else {
                PostMessageW(control, WM_KEYDOWN, VK_RETURN, 1);
            }
        });
        // In the box's loop: the folder is empty, which the first check says.
        steps.AddUntil([&] {
            HWND box = ThreadMessageBox();
            if (box == nullptr) {
                return false;
            }
            lockedWhileOpen = !IsWindowEnabled(GetDlgItem(main(), row.expected));
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return true;
        });
        steps.Add([&] {});
        steps.Add([&] {
            focusAfter = GetDlgCtrlID(GetFocus());
            PostMessageW(main(), WM_CLOSE, 0, 0);
        });
        windowSystem.WhenShown(dialog, [&] { steps.Start(); });
        windowSystem.RunModal(dialog);
        EXPECT_TRUE(lockedWhileOpen);
        EXPECT_EQ(focusAfter, row.expected);
        EXPECT_EQ(dialog.Model().Focus(), row.expected);
    }
}

// The list's keys open its entries as a double-click does, and the window's shortcuts
// run from an edit as from the list: Ctrl+Shift+P opens the preview's checks, whose
// first finds no folder.
TEST_F(Win32DialogBindingTest, TheListsKeysAndTheShortcutsFromTheEdits) {
    m_work.MakeFile("sub/a.txt");
    m_work.MakeFile("b.txt");
    std::string opened, back;
    std::vector<std::string> boxes;
    m_steps.Add([&] { SetDlgItemTextW(Main(), kFolderEdit, Wide(m_work.Path()).c_str()); });
    // The list: Home selects the back entry, Down the folder sub; Ctrl+Enter opens it.
    m_steps.Add([&] {
        HWND list = GetDlgItem(Main(), kCandidateList);
        SendMessageW(Main(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list), TRUE);
        PostMessageW(list, WM_KEYDOWN, VK_HOME, 1);
        PostMessageW(list, WM_KEYDOWN, VK_DOWN, 1);
    });
    m_steps.Add([&] {
        HoldKeys({VK_CONTROL}, true);
        PostMessageW(GetDlgItem(Main(), kCandidateList), WM_KEYDOWN, VK_RETURN, 1);
    });
    m_steps.Add([&] {
        HoldKeys({VK_CONTROL}, false);
        opened = ControlText(Main(), kFolderEdit);
        PostMessageW(GetDlgItem(Main(), kCandidateList), WM_KEYDOWN, VK_BACK, 1);
    });
    m_steps.Add([&] { back = ControlText(Main(), kFolderEdit); });
    for (const int edit : {kFolderEdit, kNewNameEdit, kStartNumberEdit}) {
        m_steps.Add([&, edit] {
            SetDlgItemTextW(Main(), kFolderEdit, L"");
            HWND control = GetDlgItem(Main(), edit);
            SendMessageW(Main(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
            HoldKeys({VK_CONTROL, VK_SHIFT}, true);
            PostMessageW(control, WM_KEYDOWN, 'P', 1);
        });
        m_steps.AddUntil([&] {
            HoldKeys({VK_CONTROL, VK_SHIFT}, false);
            HWND box = ThreadMessageBox();
            if (box == nullptr) {
                return false;
            }
            boxes.push_back(ControlText(box, 0xFFFF));
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return true;
        });
    }
    m_steps.Add([&] { PostMessageW(Main(), WM_CLOSE, 0, 0); });
    Run();
    EXPECT_EQ(opened, m_work / "sub");
    EXPECT_EQ(back, m_work.Path());
    EXPECT_EQ(boxes, std::vector<std::string>(3, "「変更先のフォルダ」を入力してください"));
}

// Typed into the new-name field one character at a time, kana stop at twelve: the field
// counts as the legacy code page does, and the edit shows what the model kept.
TEST_F(Win32DialogBindingTest, TheNewNameFieldHoldsTwelveKana) {
    std::string shown;
    m_steps.Add([&] {
        HWND edit = GetDlgItem(Main(), kNewNameEdit);
        for (int i = 0; i < 13; ++i) {
            SendMessageW(edit, WM_CHAR, 0x304B, 1);  // か
        }
        shown = ControlText(Main(), kNewNameEdit);
        PostMessageW(Main(), WM_CLOSE, 0, 0);
    });
    Run();
    std::string twelve;
    for (int i = 0; i < 12; ++i) {
        twelve += "か";
    }
    EXPECT_EQ(m_dialog.Model().Text(kNewNameEdit), twelve);
    EXPECT_EQ(shown, twelve);
}

// The preview can be enlarged: its table grows with it, its button keeps to the corner,
// it cannot be made smaller than its template, and it opens again at the size left.
TEST_F(Win32DialogBindingTest, ThePreviewGrowsWithItsWindowAndKeepsItsSize) {
    m_work.MakeFile("a.txt");
    SIZE opened{}, least{}, reopened{};
    RECT tableBefore{}, tableAfter{}, buttonBefore{}, buttonAfter{};
    const auto sizeOf = [](HWND window) {
        RECT rect{};
        GetWindowRect(window, &rect);
        return SIZE{rect.right - rect.left, rect.bottom - rect.top};
    };
    const auto place = [](HWND control) {
        RECT rect{};
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    const auto openPreview = [&] {
        m_steps.Add([&] {
            SetDlgItemTextW(Main(), kFolderEdit, Wide(m_work.Path()).c_str());
            SetDlgItemTextW(Main(), kExtensionEdit, L"txt");
            SetDlgItemTextW(Main(), kNewNameEdit, L"n");
            HoldKeys({VK_CONTROL, VK_SHIFT}, true);
            PostMessageW(GetDlgItem(Main(), kCandidateList), WM_KEYDOWN, 'P', 1);
        });
    };
    openPreview();
    m_steps.AddUntil([&] {
        HoldKeys({VK_CONTROL, VK_SHIFT}, false);
        HWND preview = ThreadWindow("変更後の名前の確認");
        if (preview == nullptr) {
            return false;
        }
        opened = sizeOf(preview);
        tableBefore = place(GetDlgItem(preview, kPreviewList));
        buttonBefore = place(GetDlgItem(preview, IDOK));
        SetWindowPos(preview, nullptr, 0, 0, opened.cx + 200, opened.cy + 100,
                     SWP_NOMOVE | SWP_NOZORDER);
        tableAfter = place(GetDlgItem(preview, kPreviewList));
        buttonAfter = place(GetDlgItem(preview, IDOK));
        MINMAXINFO limits{};
        SendMessageW(preview, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        least = SIZE{limits.ptMinTrackSize.x, limits.ptMinTrackSize.y};
        PostMessageW(preview, WM_COMMAND, IDOK, 0);
        return true;
    });
    openPreview();
    m_steps.AddUntil([&] {
        HoldKeys({VK_CONTROL, VK_SHIFT}, false);
        HWND preview = ThreadWindow("変更後の名前の確認");
        if (preview == nullptr) {
            return false;
        }
        reopened = sizeOf(preview);
        PostMessageW(preview, WM_COMMAND, IDOK, 0);
        return true;
    });
    m_steps.Add([&] { PostMessageW(Main(), WM_CLOSE, 0, 0); });
    Run();
    EXPECT_EQ(least.cx, opened.cx);
    EXPECT_EQ(least.cy, opened.cy);
    EXPECT_EQ(tableAfter.right - tableAfter.left, tableBefore.right - tableBefore.left + 200);
    EXPECT_EQ(tableAfter.bottom - tableAfter.top, tableBefore.bottom - tableBefore.top + 100);
    EXPECT_EQ(buttonAfter.left, buttonBefore.left + 200);
    EXPECT_EQ(buttonAfter.top, buttonBefore.top + 100);
    EXPECT_TRUE(m_program.Exists("MorvanePreview.txt"));
    // Kept in dialog units: back within the rounding of one unit.
    EXPECT_NEAR(reopened.cx, opened.cx + 200, 3);
    EXPECT_NEAR(reopened.cy, opened.cy + 100, 3);
    EXPECT_EQ(m_work.Names(), std::vector<std::string>{"a.txt"});
}

// The button of the run through temporary names is reached with the Tab key from the
// preview's table and pressed with the space bar: the preview closes, the files are
// shifted, and the completion box follows.
TEST_F(Win32DialogBindingTest, TheRunThroughTemporaryNamesIsOneKeyAway) {
    m_work.MakeFile("n1.txt", "a");
    m_work.MakeFile("n2.txt", "b");
    std::string caption;
    std::string summary;
    bool enabled = false;
    int focused = 0;
    std::string done;
    m_steps.Add([&] {
        SetDlgItemTextW(Main(), kFolderEdit, Wide(m_work.Path()).c_str());
        SetDlgItemTextW(Main(), kExtensionEdit, L"txt");
    });
    // The rename fields take input once the folder lists files.
    m_steps.Add([&] {
        SetDlgItemTextW(Main(), kNewNameEdit, L"n");
        SetDlgItemTextW(Main(), kDigitsEdit, L"1");
        // The start number is a multi-line edit, which tells of no text set from outside:
        // it is typed.
        HWND start = GetDlgItem(Main(), kStartNumberEdit);
        SendMessageW(start, EM_SETSEL, 0, -1);
        SendMessageW(start, WM_CHAR, L'2', 1);
        HoldKeys({VK_CONTROL, VK_SHIFT}, true);
        PostMessageW(GetDlgItem(Main(), kCandidateList), WM_KEYDOWN, 'P', 1);
    });
    // In the preview's loop: the focus goes to the table, then Tab moves it on.
    m_steps.AddUntil([&] {
        HoldKeys({VK_CONTROL, VK_SHIFT}, false);
        HWND preview = ThreadWindow("変更後の名前の確認");
        if (preview == nullptr) {
            return false;
        }
        HWND through = GetDlgItem(preview, kPreviewThroughTemporaryNames);
        caption = ControlText(preview, kPreviewThroughTemporaryNames);
        enabled = IsWindowEnabled(through) != FALSE;
        summary = ControlText(preview, kPreviewSummary);
        HWND table = GetDlgItem(preview, kPreviewList);
        SendMessageW(preview, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(table), TRUE);
        PostMessageW(table, WM_KEYDOWN, VK_TAB, 1);
        return true;
    });
    m_steps.AddUntil([&] {
        HWND preview = ThreadWindow("変更後の名前の確認");
        if (preview == nullptr) {
            return false;
        }
        focused = GetDlgCtrlID(GetFocus());
        HWND button = GetFocus();
        PostMessageW(button, WM_KEYDOWN, VK_SPACE, 1);
        PostMessageW(button, WM_KEYUP, VK_SPACE, 1);
        return true;
    });
    // The run ends with its completion box; a preview still open after a while is closed,
    // and the test fails below.
    int waited = 0;
    m_steps.AddUntil([&] {
        HWND box = ThreadMessageBox();
        if (box == nullptr) {
            if (++waited < 500) {
                return false;
            }
            if (HWND preview = ThreadWindow("変更後の名前の確認")) {
                PostMessageW(preview, WM_COMMAND, IDCANCEL, 0);
            }
            return true;
        }
        done = ControlText(box, 0xFFFF);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return true;
    });
    m_steps.Add([&] { PostMessageW(Main(), WM_CLOSE, 0, 0); });
    Run();
    EXPECT_EQ(caption, "一時的な名前を経由して実行");
    EXPECT_TRUE(enabled) << summary;
    EXPECT_EQ(focused, kPreviewThroughTemporaryNames);
    EXPECT_EQ(done, "2個のファイル名変更が終了しました");
    EXPECT_EQ(m_work.Names(), (std::vector<std::string>{"n2.txt", "n3.txt"}));
    EXPECT_EQ(m_work.Read("n2.txt"), "a");
    EXPECT_EQ(m_work.Read("n3.txt"), "b");
}

// A cell of a report table, as the table asks its window for it.
std::string ReportCell(HWND table, int row, int column) {
    wchar_t text[512] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 512;
    SendMessageW(table, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
    return win32::Narrow(text);
}

// Each character as the keyboard delivers it to the focused edit: posted, so it passes
// the dialog manager's loop.
void TypeInto(HWND edit, const std::string& text) {
    SetFocus(edit);
    for (const wchar_t c : Wide(text)) {
        PostMessageW(edit, WM_CHAR, c, 1);
    }
}

// A button pressed with the space bar, as the keyboard presses it.
void PressWithSpace(HWND button) {
    SetFocus(button);
    PostMessageW(button, WM_KEYDOWN, VK_SPACE, 0x00390001);
    PostMessageW(button, WM_KEYUP, VK_SPACE, 0xC0390001);
}

class ReplaceDialogOnWindowsTest : public Win32DialogBindingTest {
  protected:
    static constexpr int kPatienceTicks = 1000;

    // The folder and the extension on the main window, then Ctrl+H on its list.
    void OpenReplace() {
        m_steps.Add([&] {
            SetDlgItemTextW(Main(), kFolderEdit, Wide(m_work.Path()).c_str());
            SetDlgItemTextW(Main(), kExtensionEdit, L"txt");
        });
        m_steps.Add([&] {
            HWND list = GetDlgItem(Main(), kCandidateList);
            SendMessageW(Main(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list), TRUE);
            HoldKeys({VK_CONTROL}, true);
            PostMessageW(list, WM_KEYDOWN, 'H', 1);
        });
        m_steps.AddUntil([&] {
            HoldKeys({VK_CONTROL}, false);
            m_replace = ThreadWindow("名前の置換");
            return m_replace != nullptr;
        });
    }
    // Waits in the dialog's loop until shown() holds (the plan is made on the dialog's
    // timer between the user's keys); then, or once the patience is out, calls then().
    void WaitInDialog(std::function<bool()> shown, std::function<void(bool)> then) {
        m_steps.AddUntil([this, shown, then, waited = 0]() mutable {
            const bool holds = shown();
            if (!holds && ++waited < kPatienceTicks) {
                return false;
            }
            then(holds);
            return true;
        });
    }
    HWND Item(int id) const { return GetDlgItem(m_replace, id); }

    HWND m_replace = nullptr;
};

// Ctrl+H opens the dialog; typed search and replacement plan the table on the dialog's
// timer, "実行" is enabled once the plan goes through, and pressing it from the keyboard
// renames through the main window's run, which reports in its completion box.
TEST_F(ReplaceDialogOnWindowsTest, CtrlHOpensItTypingPlansAndRunRenames) {
    m_work.MakeFile("IMG_1.txt", "1");
    m_work.MakeFile("IMG_2.txt", "2");
    m_work.MakeFile("memo.txt", "m");
    int rows = 0;
    std::vector<std::string> firstRow, lastRow;
    bool planned = false;
    std::string summary;
    std::string done;
    OpenReplace();
    m_steps.Add([&] {
        TypeInto(Item(kReplaceFindEdit), "IMG_");
        TypeInto(Item(kReplaceWithEdit), "写真");
    });
    WaitInDialog(
        [&] {
            return IsWindowEnabled(Item(kReplaceRun)) != FALSE &&
                   ReportCell(Item(kReplaceList), 0, 1) == "写真1.txt";
        },
        [&](bool holds) {
            planned = holds;
            HWND table = Item(kReplaceList);
            rows = static_cast<int>(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0));
            for (int column = 0; column < 3; ++column) {
                firstRow.push_back(ReportCell(table, 0, column));
                lastRow.push_back(ReportCell(table, 2, column));
            }
            summary = ControlText(m_replace, kReplaceSummary);
            if (holds) {
                PressWithSpace(Item(kReplaceRun));
            } else {
                PostMessageW(m_replace, WM_COMMAND, IDCANCEL, 0);
            }
        });
    m_steps.AddUntil([&, waited = 0]() mutable {
        HWND box = ThreadMessageBox();
        if (box == nullptr) {
            return ++waited == kPatienceTicks;
        }
        done = ControlText(box, 0xFFFF);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return true;
    });
    m_steps.Add([&] { PostMessageW(Main(), WM_CLOSE, 0, 0); });
    Run();
    ASSERT_NE(m_replace, nullptr) << "Ctrl+H opened no dialog";
    EXPECT_TRUE(planned) << summary;
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(firstRow, (std::vector<std::string>{"IMG_1.txt", "写真1.txt", "変更"}));
    EXPECT_EQ(lastRow, (std::vector<std::string>{"memo.txt", "memo.txt", "変更なし"}));
    EXPECT_EQ(summary, "2 個のファイル名を変更します");
    EXPECT_EQ(done, "2個のファイル名変更が終了しました");
    EXPECT_EQ(m_work.Names(), (std::vector<std::string>{"memo.txt", "写真1.txt", "写真2.txt"}));
    EXPECT_EQ(m_work.Read("写真1.txt"), "1");
    EXPECT_EQ(m_work.Read("写真2.txt"), "2");
}

// A regular expression that does not compile disables "実行" and shows PCRE2's message
// with the character it stands at, counted in characters, not bytes.
TEST_F(ReplaceDialogOnWindowsTest, ABadRegularExpressionDisablesRunAndShowsWhy) {
    m_work.MakeFile("写真1.txt", "1");
    std::string error;
    bool runEnabled = true;
    bool regexChecked = false;
    OpenReplace();
    m_steps.Add([&] { PressWithSpace(Item(kReplaceRegex)); });
    m_steps.Add([&] {
        regexChecked = SendMessageW(Item(kReplaceRegex), BM_GETCHECK, 0, 0) == BST_CHECKED;
        TypeInto(Item(kReplaceFindEdit), "写真(");
        TypeInto(Item(kReplaceWithEdit), "x");
    });
    WaitInDialog([&] { return !ControlText(m_replace, kReplacePatternError).empty(); },
                 [&](bool) {
                     error = ControlText(m_replace, kReplacePatternError);
                     runEnabled = IsWindowEnabled(Item(kReplaceRun)) != FALSE;
                     PostMessageW(m_replace, WM_COMMAND, IDCANCEL, 0);
                 });
    m_steps.Add([&] { PostMessageW(Main(), WM_CLOSE, 0, 0); });
    Run();
    ASSERT_NE(m_replace, nullptr) << "Ctrl+H opened no dialog";
    EXPECT_TRUE(regexChecked);
    EXPECT_EQ(error, "「検索する文字列」の 4 文字目: missing closing parenthesis");
    EXPECT_FALSE(runEnabled);
    EXPECT_EQ(m_work.Names(), (std::vector<std::string>{"写真1.txt"}));
}

// What a screen reader learns on Windows from the controls themselves (Wine's oleacc has
// no objects of its own for them, so the controls are read here): the digits field's
// up-down is a spin button from 1 to 5, and the progress bar follows the status line,
// after which the system names it, not the group box around both.
TEST_F(Win32DialogBindingTest, TheControlsSayWhatAScreenReaderReadsFromThem) {
    int lowest = 0, highest = 0;
    HWND beforeProgress = nullptr, statusLine = nullptr;
    m_steps.Add([&] {
        HWND upDown = GetDlgItem(Main(), kDigitsUpDown);
        SendMessageW(upDown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lowest),
                     reinterpret_cast<LPARAM>(&highest));
        beforeProgress = GetWindow(GetDlgItem(Main(), kProgress), GW_HWNDPREV);
        statusLine = GetDlgItem(Main(), kStatusLine);
        PostMessageW(Main(), WM_CLOSE, 0, 0);
    });
    Run();
    EXPECT_EQ(lowest, 1);
    EXPECT_EQ(highest, 5);
    EXPECT_EQ(beforeProgress, statusLine);
}

}  // namespace
}  // namespace morvane::test
