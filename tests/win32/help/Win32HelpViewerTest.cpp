// The help viewer's window on Windows: its contents, the topic's text and its links,
// read through the controls and driven by the messages a user's keys and clicks send.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ResultParts.h"
#include "TempDir.h"
#include "Win32FileSystem.h"
#include "Win32HelpViewer.h"

namespace morvane::test {
namespace {

using win32::Narrow;
using Names = std::vector<std::string>;
using Warning = std::pair<std::string, std::string>;

constexpr const char* kHelp =
    "writer's note\n"
    "#topic 1 はじめに\n"
    "最初のトピック。[[3|三番目へ]]\n"
    "二行目 [[2]] と [[3]]\n"
    "#topic 2 連番名変換\n"
    "連番の説明\n"
    "#topic 3 設定ファイル\n"
    "Morvane.ini の説明 [[1]]\n";

constexpr const char* kContents =
    ":Base MORVANE.HLP\n"
    ":Title Morvane ヘルプ\n"
    "1 はじめに\n"
    "2 使い方=1\n"
    "1 機能\n"
    "2 連番名変換=2\n"
    "2 設定ファイル=3\n";

std::string WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return Narrow(text);
}

Names Entries(HWND list) {
    Names entries;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        const auto at = static_cast<WPARAM>(index);
        std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, at, 0)) + 1,
                          L'\0');
        text.resize(static_cast<std::size_t>(
            SendMessageW(list, LB_GETTEXT, at, reinterpret_cast<LPARAM>(text.data()))));
        entries.push_back(Narrow(text));
    }
    return entries;
}

int Selected(HWND list) {
    return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
}

void PressKey(HWND control, WPARAM key) {
    SendMessageW(control, WM_KEYDOWN, key, 1);
    SendMessageW(control, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

LPARAM EntryPoint(HWND list, int index) {
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return MAKELPARAM(item.left + 2, item.top + 2);
}

void ClickEntry(HWND list, int index) {
    const LPARAM at = EntryPoint(list, index);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
}

void DoubleClickEntry(HWND list, int index) {
    ClickEntry(list, index);
    const LPARAM at = EntryPoint(list, index);
    SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
}

class Win32HelpViewerTest : public ::testing::Test {
  protected:
    std::unique_ptr<Win32HelpViewer> NewViewer() {
        return std::make_unique<Win32HelpViewer>(
            m_fs, [this](const std::string& caption, const std::string& text) {
                m_warnings.emplace_back(caption, text);
            });
    }

    TempDir m_dir;
    Win32FileSystem m_fs;
    std::vector<Warning> m_warnings;
    std::unique_ptr<Win32HelpViewer> m_viewer = NewViewer();
};

TEST_F(Win32HelpViewerTest, OpensAtTheTopicWithTheContentsBesideIt) {
    const std::string help = m_dir.MakeFile("MORVANE.HLP", kHelp);
    m_dir.MakeFile("Morvane.cnt", kContents);
    ASSERT_TRUE(m_viewer->Show(help, 3));
    const HWND window = m_viewer->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    // A window of its own: no owner whose modal dialog could disable it.
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
    EXPECT_EQ(GetAncestor(window, GA_ROOT), window);
    EXPECT_EQ(WindowText(window), "Morvane ヘルプ");
    // The program's icon, not the system's default.
    for (const auto& [which, metric] :
         {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
        const int size = GetSystemMetrics(metric);
        const HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128), IMAGE_ICON,
                                       size, size, LR_SHARED);
        ASSERT_NE(icon, nullptr) << "the test has the program's resources";
        EXPECT_EQ(reinterpret_cast<HANDLE>(SendMessageW(window, WM_GETICON, which, 0)), icon);
    }

    EXPECT_EQ(Entries(m_viewer->Contents()),
              (Names{"はじめに", "　使い方", "機能", "　連番名変換", "　設定ファイル"}));
    EXPECT_EQ(Selected(m_viewer->Contents()), 4);
    EXPECT_EQ(m_viewer->CurrentTopic(), 3);
    EXPECT_EQ(WindowText(m_viewer->TopicText()), "設定ファイル\r\n\r\nMorvane.ini の説明 はじめに");
    EXPECT_EQ(Entries(m_viewer->Links()), Names{"はじめに"});
    EXPECT_TRUE(m_warnings.empty());
}

TEST_F(Win32HelpViewerTest, MovesByTheContentsAndByTheLinks) {
    const std::string help = m_dir.MakeFile("MORVANE.HLP", kHelp);
    m_dir.MakeFile("Morvane.cnt", kContents);
    ASSERT_TRUE(m_viewer->Show(help, 1));
    EXPECT_EQ(WindowText(m_viewer->TopicText()),
              "はじめに\r\n\r\n最初のトピック。三番目へ\r\n二行目 連番名変換 と 設定ファイル");
    // A topic linked twice is listed once, under its first link's words.
    EXPECT_EQ(Entries(m_viewer->Links()), (Names{"三番目へ", "連番名変換"}));

    // Down from "使い方" reaches the heading "機能", which opens nothing, then a topic.
    const HWND contents = m_viewer->Contents();
    PressKey(contents, VK_DOWN);
    EXPECT_EQ(Selected(contents), 2);
    EXPECT_EQ(m_viewer->CurrentTopic(), 1);
    PressKey(contents, VK_DOWN);
    EXPECT_EQ(m_viewer->CurrentTopic(), 2);
    EXPECT_EQ(WindowText(m_viewer->TopicText()), "連番名変換\r\n\r\n連番の説明");
    EXPECT_EQ(Entries(m_viewer->Links()), Names{});

    // A link: chosen and Enter, or a double-click.
    ClickEntry(contents, 1);
    ASSERT_EQ(m_viewer->CurrentTopic(), 1);
    ClickEntry(m_viewer->Links(), 1);
    EXPECT_EQ(m_viewer->CurrentTopic(), 1) << "choosing a link does not follow it yet";
    PressKey(m_viewer->Links(), VK_RETURN);
    EXPECT_EQ(m_viewer->CurrentTopic(), 2);
    EXPECT_EQ(Selected(contents), 3);
    ClickEntry(contents, 4);
    ASSERT_EQ(m_viewer->CurrentTopic(), 3);
    DoubleClickEntry(m_viewer->Links(), 0);
    EXPECT_EQ(m_viewer->CurrentTopic(), 1);
    EXPECT_EQ(Selected(contents), 1);
}

// Every part of the window takes clicks and the focus and the window stays: no child has
// the number of a standard command (IDOK 1, IDCANCEL 2, ...), which its notifications
// would then be taken for, Esc's IDCANCEL hiding the window.
TEST_F(Win32HelpViewerTest, ClickingOrFocusingEveryPartKeepsItOpen) {
    const std::string help = m_dir.MakeFile("MORVANE.HLP", kHelp);
    m_dir.MakeFile("Morvane.cnt", kContents);
    ASSERT_TRUE(m_viewer->Show(help, 1));
    const HWND window = m_viewer->Window();
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        EXPECT_FALSE(id >= IDOK && id <= IDCONTINUE) << "a child numbered " << id;
    }
    struct Part {
        const char* name;
        HWND control;
    };
    const Part parts[] = {
        {"contents", m_viewer->Contents()},
        {"text", m_viewer->TopicText()},
        {"links", m_viewer->Links()},
    };
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        SetFocus(part.control);  // as Tab gives it
        EXPECT_EQ(GetFocus(), part.control);
        EXPECT_TRUE(IsWindowVisible(window));
        SetFocus(nullptr);
        SendMessageW(part.control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        SendMessageW(part.control, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        EXPECT_TRUE(IsWindowVisible(window));
    }
    // A contents entry clicked shows its topic in the window that stays.
    ClickEntry(m_viewer->Contents(), 4);
    EXPECT_EQ(m_viewer->CurrentTopic(), 3);
    EXPECT_TRUE(IsWindowVisible(window));
}

// The program's main window is a modal dialog: a help window opened from it is enabled,
// and the dialog's own message loop carries the user's keys to it.
TEST_F(Win32HelpViewerTest, StaysUsableBesideAModalDialog) {
    struct Run {
        Win32HelpViewer* viewer;
        std::string help;
        bool enabled = false;
        int topicAfterKey = 0;
    };
    constexpr UINT kOpenHelp = WM_APP;
    constexpr UINT kLookAndClose = WM_APP + 1;
    const DLGPROC procedure = [](HWND dialog, UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
        auto* run = reinterpret_cast<Run*>(GetWindowLongPtrW(dialog, DWLP_USER));
        switch (message) {
            case WM_INITDIALOG:
                SetWindowLongPtrW(dialog, DWLP_USER, lParam);
                PostMessageW(dialog, kOpenHelp, 0, 0);
                return TRUE;
            case kOpenHelp:
                run->viewer->Show(run->help, 1);
                run->enabled = IsWindowEnabled(run->viewer->Window()) != FALSE;
                // Queued as a key press is, behind the dialog's own messages.
                PostMessageW(run->viewer->Contents(), WM_KEYDOWN, VK_END, 1);
                PostMessageW(dialog, kLookAndClose, 0, 0);
                return TRUE;
            case kLookAndClose:
                run->topicAfterKey = run->viewer->CurrentTopic();
                EndDialog(dialog, IDOK);
                return TRUE;
        }
        return FALSE;
    };
    // A dialog template with no controls: style, extended style, no items, position,
    // size, then no menu, the default class and an empty caption.
    alignas(DWORD) WORD layout[32] = {};
    auto* header = reinterpret_cast<DLGTEMPLATE*>(layout);
    header->style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    header->cx = 100;
    header->cy = 50;

    m_dir.MakeFile("Morvane.cnt", kContents);
    Run run{m_viewer.get(), m_dir.MakeFile("MORVANE.HLP", kHelp)};
    ASSERT_EQ(DialogBoxIndirectParamW(GetModuleHandleW(nullptr), header, nullptr, procedure,
                                      reinterpret_cast<LPARAM>(&run)),
              IDOK);
    EXPECT_TRUE(run.enabled);
    EXPECT_EQ(run.topicAfterKey, 3) << "End in the contents chooses its last entry";
}

// Without contents it can use, the topics are listed in file order; a topic the file
// does not hold opens the first.
TEST_F(Win32HelpViewerTest, WithoutUsableContentsTheTopicsAreListedInFileOrder) {
    struct Row {
        const char* what;
        std::optional<std::string> contents;
    };
    const Row rows[] = {
        {"no contents file", std::nullopt},
        {"a contents file in another character set", "1 \x82\xCD\x82\xB6\x82\xDF\x82\xC9=2\n"},
        {"a contents file without entries", ":Base MORVANE.HLP\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir folder;
        const std::string help = folder.MakeFile("MORVANE.HLP", kHelp);
        if (row.contents) {
            folder.MakeFile("Morvane.cnt", *row.contents);
        }
        ASSERT_TRUE(m_viewer->Show(help, 99));
        EXPECT_EQ(m_viewer->CurrentTopic(), 1);
        EXPECT_EQ(WindowText(m_viewer->Window()), "ヘルプ");
        EXPECT_EQ(Entries(m_viewer->Contents()), (Names{"はじめに", "連番名変換", "設定ファイル"}));
        EXPECT_EQ(Selected(m_viewer->Contents()), 0);
    }
    EXPECT_TRUE(m_warnings.empty());
}

TEST_F(Win32HelpViewerTest, IsMadeOnceThenShownAndMovedOnEachCall) {
    const std::string help = m_dir.MakeFile("MORVANE.HLP", kHelp);
    ASSERT_TRUE(m_viewer->Show(help, 1));
    const HWND window = m_viewer->Window();
    // The close box hides the window; it stays for the next call.
    SendMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));

    ASSERT_TRUE(m_viewer->Show(help, 2));
    EXPECT_EQ(m_viewer->Window(), window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(m_viewer->CurrentTopic(), 2);
    EXPECT_EQ(Selected(m_viewer->Contents()), 1);
}

// A file the viewer cannot show is never shown as garbage: a warning names it, and no
// window is made; a window already open keeps its topic.
TEST_F(Win32HelpViewerTest, AFileThatCannotBeShownIsWarnedAboutAndOpensNoWindow) {
    const std::string cannotRead =
        "ヘルプファイル[MORVANE.HLP]が読めません。\n\n※Morvane."
        "exeと同じフォルダにコピーしてください";
    const std::string notHelp =
        "ヘルプファイル[MORVANE.HLP]はMorvaneのヘルプファイルではありません。\n\n※Morvaneに付属のヘ"
        "ルプファイルをMorvane.exeと同じフォルダにコピーしてください";
    struct Row {
        const char* what;
        std::optional<std::string> content;  // nothing: no file
        std::string warning;
    };
    const Row rows[] = {
        {"no file", std::nullopt, cannotRead},
        {"an empty file", "", notHelp},
        {"a Windows help file of another program",
         std::string("?_\x03\0\x10\0\0\0\xFF\xFF\xFF\xFF", 12) + "#topic 1 x\n", notHelp},
        {"the help in another character set", "#topic 1 \x82\xCD\x82\xB6\x82\xDF\x82\xC9\n",
         notHelp},
        {"text with a NUL byte", std::string("#topic 1 x\n\0y\n", 14), notHelp},
        {"text without topics", "これはヘルプではありません\n", notHelp},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir folder;
        folder.MakeFile("Morvane.cnt", kContents);
        if (row.content) {
            folder.MakeFile("MORVANE.HLP", *row.content);
        }
        m_warnings.clear();
        std::unique_ptr<Win32HelpViewer> viewer = NewViewer();
        EXPECT_FALSE(viewer->Show(folder / "MORVANE.HLP", 1));
        EXPECT_EQ(m_warnings, (std::vector<Warning>{{"ヘルプ", row.warning}}));
        EXPECT_EQ(viewer->Window(), nullptr);
        EXPECT_EQ(FindWindowW(L"MorvaneHelpViewer", nullptr), nullptr);
    }

    const std::string help = m_dir.MakeFile("MORVANE.HLP", kHelp);
    ASSERT_TRUE(m_viewer->Show(help, 2));
    m_warnings.clear();
    TempDir other;
    EXPECT_FALSE(m_viewer->Show(other.MakeFile("MORVANE.HLP", ""), 1));
    EXPECT_EQ(m_warnings, (std::vector<Warning>{{"ヘルプ", notHelp}}));
    EXPECT_EQ(m_viewer->CurrentTopic(), 2);
    EXPECT_EQ(WindowText(m_viewer->TopicText()), "連番名変換\r\n\r\n連番の説明");
}

// The help the program ships, as the help command opens it.
TEST_F(Win32HelpViewerTest, TheShippedHelpOpensAtItsFirstTopic) {
    for (const char* name : {"MORVANE.HLP", "Morvane.cnt"}) {
        std::string content;
        ASSERT_FALSE(
            ReadInto(m_fs.ReadFile(std::string(MORVANE_HELP_SOURCE) + "\\" + name), content));
        m_dir.MakeFile(name, content);
    }
    ASSERT_TRUE(m_viewer->Show(m_dir / "MORVANE.HLP", 1));
    EXPECT_EQ(WindowText(m_viewer->Window()), "Morvane ヘルプ");
    const Names contents = Entries(m_viewer->Contents());
    ASSERT_EQ(contents.size(), 16u);
    EXPECT_EQ(contents[0], "はじめに");
    EXPECT_EQ(contents[Selected(m_viewer->Contents())], "　Morvane の使い方");
    EXPECT_TRUE(WindowText(m_viewer->TopicText())
                    .starts_with("Morvane の使い方\r\n\r\nMorvane は、ひとつのフォルダにある"));
    const Names links = Entries(m_viewer->Links());
    ASSERT_FALSE(links.empty());
    EXPECT_EQ(links[0], "連番名変換");
    EXPECT_TRUE(m_warnings.empty());
}

}  // namespace
}  // namespace morvane::test
