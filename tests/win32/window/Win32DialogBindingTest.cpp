// The Win32 binding in the test's own process, on the program's resource templates: what
// cannot be sent from another process (a drop handle, keys with modifiers held) is made
// here and posted to the window as the system would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "mainwnd/CRenameDlg.h"
#include "platform/win32/WideApi.h"
#include "platform/win32/Win32DialogBinding.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32WindowSystem.h"
#include "res/ResourceIds.h"

#include <dlgs.h>
#include <shlobj.h>

namespace morvane::test {
namespace {

using namespace res;
using win32::Wide;

constexpr UINT kStepMs = 10;

// The program's folder is a temporary one, so no settings file of another run is read.
class ProgramInFolder : public Win32FileSystem {
  public:
    std::string programPath;
    std::string ProgramFilePath() override { return programPath; }
};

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
    void Add(std::function<void()> step) { m_steps.push_back(std::move(step)); }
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
            self->m_steps[self->m_next++]();
        } else if (++self->m_idleTicks == kGiveUpTicks) {
            ADD_FAILURE() << "the windows stayed open after the last step";
            PostQuitMessage(1);
        }
    }
    static constexpr int kGiveUpTicks = 1000;
    static inline Steps* s_self = nullptr;
    std::vector<std::function<void()>> m_steps;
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

class Win32DialogBindingTest : public ::testing::Test {
  protected:
    Win32DialogBindingTest() { m_fs.programPath = m_program / "Morvane.exe"; }

    HWND Main() const { return m_ws.ActiveBinding()->Window(); }

    // Runs the main window until the steps have closed it.
    void Run() {
        m_ws.WhenShown(m_dialog, [this] { m_steps.Start(); });
        m_ws.RunModal(m_dialog);
    }

    TempDir m_work;
    TempDir m_program;
    ProgramInFolder m_fs;
    Win32WindowSystem m_ws;
    CRenameDlg m_dialog{m_ws, m_fs};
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
        if (top.size() == 3 && top[2].submenu != nullptr) {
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
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].text, "変更後の名前の確認");
    EXPECT_EQ(top[2].text, "並べ順");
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

}  // namespace
}  // namespace morvane::test
