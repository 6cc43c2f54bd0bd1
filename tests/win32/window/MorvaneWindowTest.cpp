// morvane.exe end to end on a display: the real program started from a copy in a
// temporary folder, driven from outside by the messages a keyboard and a mouse would
// send, and read back through its windows and the files on disk.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MakerInfo.h"
#include "ResourceIds.h"
#include "TempDir.h"
#include "WideApi.h"

namespace morvane::test {
namespace {

using namespace res;
using win32::Narrow;
using win32::Wide;

constexpr DWORD kPatienceMs = 20000;
constexpr DWORD kPollMs = 20;

// Polls until holds() is true or the patience runs out; true when it held.
bool WaitFor(const std::function<bool()>& holds) {
    const ULONGLONG until = GetTickCount64() + kPatienceMs;
    while (!holds()) {
        if (GetTickCount64() > until) {
            return false;
        }
        Sleep(kPollMs);
    }
    return true;
}

// Asked of the window itself: GetWindowText does not ask another process's edits.
std::string WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1,
                      L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return Narrow(text);
}

std::string ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return Narrow(name);
}

std::vector<std::string> ListEntries(HWND list) {
    std::vector<std::string> entries;
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring entry(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1,
                           L'\0');
        entry.resize(static_cast<std::size_t>(
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry.data()))));
        entries.push_back(Narrow(entry));
    }
    return entries;
}

// The program's visible window of the given class and caption, or nullptr.
struct Search {
    DWORD process;
    std::string className;
    std::wstring caption;
    HWND found;
};

HWND FindWindowOf(DWORD process, const std::string& className, const std::string& caption) {
    Search search{process, className, Wide(caption), nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s.process && IsWindowVisible(window) && ClassOf(window) == s.className &&
                Wide(WindowText(window)) == s.caption) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindDialog(DWORD process, const std::string& caption) {
    return FindWindowOf(process, "#32770", caption);
}

// The captions of the program's visible windows, for a failure's message.
std::string OpenWindows(DWORD process) {
    std::pair<DWORD, std::string> search{process, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<std::pair<DWORD, std::string>*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s.first && IsWindowVisible(window)) {
                s.second += " [" + WindowText(window) + "]";
                HWND text = GetDlgItem(window, 0xFFFF);
                if (text != nullptr) {
                    s.second += " " + WindowText(text);
                }
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.second;
}

HWND FocusOf(DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

class MorvaneWindowTest : public ::testing::Test {
  protected:
    // Starts a copy of the program in a folder of its own, with one argument when given.
    void Start(const std::string& argument = {}) {
        const std::wstring built = BuiltFile(L"Morvane.exe");
        m_program = m_programFolder / "Morvane.exe";
        ASSERT_TRUE(CopyFileW(built.c_str(), Wide(m_program).c_str(), TRUE));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring commandLine = L"\"" + Wide(m_program) + L"\"";
        if (!argument.empty()) {
            commandLine += L" \"" + Wide(argument) + L"\"";
        }
        ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   Wide(m_programFolder.Path()).c_str(), &startup, &m_process));
        ASSERT_TRUE(WaitFor([&] {
            m_main = FindDialog(m_process.dwProcessId, "Morvane");
            return m_main != nullptr && Control(kCandidateList) != nullptr;
        })) << "the main window did not show";
    }

    // A file the build put beside this test, such as the program or its help.
    static std::wstring BuiltFile(const std::wstring& name) {
        std::wstring self(MAX_PATH, L'\0');
        self.resize(GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
        return self.substr(0, self.find_last_of(L'\\') + 1) + name;
    }

    void TearDown() override {
        if (m_process.hProcess == nullptr) {
            return;
        }
        // Esc runs the exit procedure; with the folder not remembered it just closes.
        if (m_main != nullptr) {
            PressKey(Control(kFolderEdit), VK_ESCAPE);
        }
        const bool ended = WaitForSingleObject(m_process.hProcess, kPatienceMs) == WAIT_OBJECT_0;
        if (!ended) {
            ADD_FAILURE() << "still open:" << OpenWindows(m_process.dwProcessId);
            TerminateProcess(m_process.hProcess, 1);
            WaitForSingleObject(m_process.hProcess, kPatienceMs);
        }
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
        EXPECT_TRUE(ended) << "Esc did not close the program";
    }

    HWND Control(int id) const { return GetDlgItem(m_main, id); }
    std::string Text(int id) const { return WindowText(Control(id)); }

    // Each character as the keyboard delivers it to the edit.
    void Type(int id, const std::string& text) {
        for (const wchar_t c : Wide(text)) {
            SendMessageW(Control(id), WM_CHAR, c, 1);
        }
    }

    // A click that may open a modal window, so it is posted rather than sent.
    static void Press(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }
    // A key pressed while control has the focus: posted, so it passes the dialog
    // manager's loop as the keyboard's keys do.
    static void PressKey(HWND control, WPARAM key) {
        PostMessageW(control, WM_KEYDOWN, key, 1);
        PostMessageW(control, WM_KEYUP, key, 0xC0000001);
    }

    // The candidate list shows entries, once what is pending has been shown.
    bool Lists(const std::vector<std::string>& entries) {
        const bool shown = WaitFor([&] { return ListEntries(Control(kCandidateList)) == entries; });
        EXPECT_TRUE(shown) << "the list holds " << ListEntries(Control(kCandidateList)).size()
                           << " entries";
        return shown;
    }

    void TypeRun(const std::string& extension, const std::string& newName) {
        Type(kFolderEdit, m_work.Path());
        Type(kExtensionEdit, extension);
        Type(kNewNameEdit, newName);
    }

    // Answers the completion box after checking its text; false when none came.
    bool AnswerCompletion(const std::string& expected) {
        HWND done = WaitForDialog("変換終了");
        if (done == nullptr) {
            return false;
        }
        EXPECT_EQ(WindowText(GetDlgItem(done, 0xFFFF)), expected);
        // What the run has set shows while the box waits.
        EXPECT_EQ(Text(kStatusLine), "ファイル名変更終了");
        PressKey(GetDlgItem(done, IDOK), VK_RETURN);
        // The run unlocks the window after the box; what it does then shows once its
        // command is over, and keys sent before would be dropped as made during it.
        return WaitUntilGone(done) &&
               WaitFor([&] { return IsWindowEnabled(Control(kStartButton)) != FALSE; });
    }

    HWND WaitForDialog(const std::string& caption) {
        HWND found = nullptr;
        WaitFor([&] { return (found = FindDialog(m_process.dwProcessId, caption)) != nullptr; });
        return found;
    }

    static bool WaitUntilGone(HWND window) {
        return WaitFor([&] { return !IsWindow(window) || !IsWindowVisible(window); });
    }

    TempDir m_programFolder;
    TempDir m_work;
    std::string m_program;
    PROCESS_INFORMATION m_process{};
    HWND m_main = nullptr;
};

TEST_F(MorvaneWindowTest, OpensOnTheMainTemplateWithTheDriveList) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const struct {
        int id;
        const char* className;
    } kControls[] = {
        {kFolderEdit, "Edit"},
        {kBrowseButton, "Button"},
        {kCandidateList, "ListBox"},
        {kExtensionEdit, "Edit"},
        {kNewNameEdit, "Edit"},
        {kStartNumberEdit, "Edit"},
        {kDigitsEdit, "Edit"},
        {kNewExtensionEdit, "Edit"},
        {kStartButton, "Button"},
        {kProgress, "msctls_progress32"},
        {kStatusLine, "Static"},
        {kSerialMode, "Button"},
        {kExtensionMode, "Button"},
        {kUpperMode, "Button"},
        {kLowerMode, "Button"},
        {kPropertiesButton, "Button"},
        {kDrivesButton, "Button"},
        {kRefreshButton, "Button"},
        {kDigitsUpDown, "msctls_updown32"},
        {kVersionButton, "Button"},
        {kHelpButton, "Button"},
        {kRememberFolder, "Button"},
        {kCountLabel, "Static"},
        {kCountCaption, "Static"},
    };
    for (const auto& control : kControls) {
        ASSERT_NE(Control(control.id), nullptr) << control.id;
        EXPECT_STREQ(ClassOf(Control(control.id)).c_str(), control.className) << control.id;
    }
    EXPECT_EQ(Text(kStartButton), "名前変更開始");
    EXPECT_EQ(Text(kStatusLine), "各項目をすべて設定してください");
    EXPECT_EQ(Text(kDigitsEdit), "1");
    EXPECT_EQ(Text(kStartNumberEdit), "0");
    EXPECT_EQ(Text(kCountLabel), "0 個");
    EXPECT_EQ(SendMessageW(Control(kSerialMode), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(Control(kUpperMode), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_FALSE(IsWindowEnabled(Control(kNewExtensionEdit)));
    EXPECT_TRUE(IsWindowEnabled(Control(kNewNameEdit)));
    const std::vector<std::string> drives = ListEntries(Control(kCandidateList));
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front(), "C ドライブ");
}

TEST_F(MorvaneWindowTest, TabGoesThroughTheTemplateOrderAndTheRadioGroupOnce) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const int kTabOrder[] = {
        kBrowseButton, kNewNameEdit,   kExtensionEdit, kDigitsEdit,     kStartNumberEdit,
        kSerialMode,   kStartButton,   kRefreshButton, kCandidateList,  kPropertiesButton,
        kDrivesButton, kVersionButton, kHelpButton,    kRememberFolder, kFolderEdit,
    };
    ASSERT_TRUE(WaitFor([&] { return FocusOf(m_process.dwThreadId) == Control(kFolderEdit); }))
        << "the folder field has no focus at the start";
    for (const int id : kTabOrder) {
        PressKey(FocusOf(m_process.dwThreadId), VK_TAB);
        EXPECT_TRUE(WaitFor([&] { return FocusOf(m_process.dwThreadId) == Control(id); }))
            << "Tab did not reach " << id << "; the focus is on "
            << GetDlgCtrlID(FocusOf(m_process.dwThreadId));
    }
}

TEST_F(MorvaneWindowTest, ModesTheUpDownAndTheExtensionFieldShowWhatTheModelMakes) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // The window shows a mode's controls together once the click has been handled.
    const auto shows = [&](bool serial) {
        return (IsWindowEnabled(Control(kNewNameEdit)) != FALSE) == serial &&
               (IsWindowEnabled(Control(kNewExtensionEdit)) != FALSE) == !serial &&
               SendMessageW(Control(kSerialMode), BM_GETCHECK, 0, 0) ==
                   (serial ? BST_CHECKED : BST_UNCHECKED) &&
               SendMessageW(Control(kExtensionMode), BM_GETCHECK, 0, 0) ==
                   (serial ? BST_UNCHECKED : BST_CHECKED);
    };
    Press(Control(kExtensionMode));
    EXPECT_TRUE(WaitFor([&] { return shows(false); }));
    Press(Control(kSerialMode));
    EXPECT_TRUE(WaitFor([&] { return shows(true); }));

    // The arrow keys in the digits field step its number, never beyond 1 to 5.
    PressKey(Control(kDigitsEdit), VK_UP);
    EXPECT_TRUE(WaitFor([&] { return Text(kDigitsEdit) == "2"; })) << Text(kDigitsEdit);
    for (int i = 0; i < 6; ++i) {
        PressKey(Control(kDigitsEdit), VK_UP);
    }
    EXPECT_TRUE(WaitFor([&] { return Text(kDigitsEdit) == "5"; })) << Text(kDigitsEdit);
    PressKey(Control(kDigitsEdit), VK_DOWN);
    EXPECT_TRUE(WaitFor([&] { return Text(kDigitsEdit) == "4"; })) << Text(kDigitsEdit);

    // A sixth letter clears the extension field while the key is handled.
    Type(kExtensionEdit, "abcde");
    EXPECT_EQ(Text(kExtensionEdit), "abcde");
    Type(kExtensionEdit, "f");
    EXPECT_EQ(Text(kExtensionEdit), "");
}

TEST_F(MorvaneWindowTest, TypedFolderAndExtensionAreRenamedByTheStartButton) {
    m_work.MakeFile("b.txt", "bb");
    m_work.MakeFile("a.txt", "a");
    m_work.MakeFile("c.log");
    ASSERT_NO_FATAL_FAILURE(Start());
    TypeRun("txt", "new");
    ASSERT_EQ(Text(kFolderEdit), m_work.Path());
    EXPECT_EQ(ListEntries(Control(kCandidateList)), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(Text(kCountCaption), "ﾌｧｲﾙ数");
    EXPECT_EQ(Text(kCountLabel), "2 個");

    Press(Control(kStartButton));
    ASSERT_TRUE(AnswerCompletion("2個のファイル名変更が終了しました"));
    EXPECT_EQ(m_work.Names(), (std::vector<std::string>{"c.log", "new0.txt", "new1.txt"}));
    EXPECT_EQ(m_work.Read("new0.txt"), "a");
    EXPECT_EQ(m_work.Read("new1.txt"), "bb");
    EXPECT_TRUE(Lists({"new0.txt", "new1.txt"}));
}

TEST_F(MorvaneWindowTest, EnterInAnEditStartsTheRunAndTheWindowStays) {
    m_work.MakeFile("x.dat");
    ASSERT_NO_FATAL_FAILURE(Start());
    TypeRun("dat", "y");
    // The start-number field is a multi-line edit, which the dialog manager leaves keys to.
    for (const int edit : {kExtensionEdit, kStartNumberEdit}) {
        SCOPED_TRACE(edit);
        PressKey(Control(edit), VK_RETURN);
        ASSERT_TRUE(AnswerCompletion("1個のファイル名変更が終了しました"));
        EXPECT_EQ(m_work.Names(), (std::vector<std::string>{"y0.dat"}));
        EXPECT_TRUE(IsWindowVisible(m_main));
        EXPECT_TRUE(Lists({"y0.dat"}));
        EXPECT_EQ(Text(kStartNumberEdit), "0");
    }
}

TEST_F(MorvaneWindowTest, AFileOnTheCommandLineOpensItsFolderWithItsExtension) {
    m_work.MakeFile("report.doc");
    m_work.MakeFile("other.txt");
    ASSERT_NO_FATAL_FAILURE(Start(m_work / "report.doc"));
    // Taken once the window shows, in a command of its own.
    EXPECT_TRUE(WaitFor([&] {
        return Text(kExtensionEdit) == "doc" && Text(kFolderEdit) == m_work.Path();
    })) << Text(kFolderEdit)
        << " " << Text(kExtensionEdit);
    EXPECT_TRUE(Lists({"report.doc"}));
}

TEST_F(MorvaneWindowTest, AFolderOnTheCommandLineOpensThatFolder) {
    m_work.MakeFile("photos/a.jpg");
    m_work.MakeFile("other.txt");
    ASSERT_NO_FATAL_FAILURE(Start(m_work / "photos"));
    EXPECT_TRUE(WaitFor([&] { return Text(kFolderEdit) == m_work / "photos"; }))
        << Text(kFolderEdit);
    EXPECT_EQ(Text(kExtensionEdit), "");
    EXPECT_TRUE(Lists({"< ← 戻る >", "a.jpg"}));
}

TEST_F(MorvaneWindowTest, PropertiesAndVersionDialogsOpenAndClose) {
    m_work.MakeFile("a.txt", std::string(1500, 'x'));
    ASSERT_NO_FATAL_FAILURE(Start());
    Type(kFolderEdit, m_work.Path());
    Type(kExtensionEdit, "txt");
    // The list takes the first entry as the Home key would select it.
    SendMessageW(Control(kCandidateList), WM_KEYDOWN, VK_HOME, 0);
    ASSERT_EQ(SendMessageW(Control(kCandidateList), LB_GETCURSEL, 0, 0), 0);

    Press(Control(kPropertiesButton));
    HWND properties = WaitForDialog("ファイルのプロパティ");
    ASSERT_NE(properties, nullptr) << "the properties dialog did not open";
    EXPECT_EQ(WindowText(GetDlgItem(properties, kPropLocation)), m_work / "a.txt");
    EXPECT_EQ(WindowText(GetDlgItem(properties, kPropSize)), "2 KB （1500 バイト）");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(properties, kPropSystem)));
    EXPECT_FALSE(IsWindowEnabled(m_main)) << "the properties dialog is not modal";
    PressKey(GetDlgItem(properties, kPropReadOnly), VK_ESCAPE);
    ASSERT_TRUE(WaitUntilGone(properties));

    Press(Control(kVersionButton));
    HWND version = WaitForDialog("バージョン情報");
    ASSERT_NE(version, nullptr) << "the version dialog did not open";
    EXPECT_EQ(WindowText(GetDlgItem(version, kVersionWebAddress)), kMakerWebAddress);
    EXPECT_EQ(WindowText(GetDlgItem(version, kVersionMailAddress)), kMakerMailAddress);
    Press(GetDlgItem(version, IDOK));
    ASSERT_TRUE(WaitUntilGone(version));
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(m_main) != FALSE; }));
}

TEST_F(MorvaneWindowTest, HelpOpensBesideTheMainWindowWhichStaysUsable) {
    // The help lies beside the program, as the package has it.
    for (const wchar_t* name : {L"MORVANE.HLP", L"Morvane.cnt"}) {
        ASSERT_TRUE(
            CopyFileW(BuiltFile(name).c_str(), Wide(m_programFolder / Narrow(name)).c_str(), TRUE));
    }
    m_work.MakeFile("a.txt");
    ASSERT_NO_FATAL_FAILURE(Start());

    Press(Control(kHelpButton));
    HWND help = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        return (help = FindWindowOf(m_process.dwProcessId, "MorvaneHelpViewer",
                                    "Morvane ヘルプ")) != nullptr;
    })) << "the help did not open:"
        << OpenWindows(m_process.dwProcessId);
    EXPECT_EQ(GetWindow(help, GW_OWNER), nullptr) << "the help is owned by the main window";

    // The main window goes on taking input while the help is open.
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(m_main) != FALSE; }));
    Type(kFolderEdit, m_work.Path());
    Type(kExtensionEdit, "txt");
    EXPECT_TRUE(Lists({"a.txt"}));
    EXPECT_TRUE(IsWindowVisible(help));

    // Clicking into each part, and the keyboard alone: Tab goes contents, text, links;
    // Enter follows the chosen link; Esc closes the help. The help stays open until Esc,
    // and the main dialog's loop is the one running meanwhile.
    HWND contents = FindWindowExW(help, nullptr, L"ListBox", nullptr);
    HWND text = FindWindowExW(help, nullptr, L"Edit", nullptr);
    HWND links = FindWindowExW(help, contents, L"ListBox", nullptr);
    ASSERT_TRUE(contents != nullptr && text != nullptr && links != nullptr);
    const DWORD thread = m_process.dwThreadId;
    for (HWND part : {text, links, contents}) {
        PostMessageW(part, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        PostMessageW(part, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        EXPECT_TRUE(WaitFor([&] { return FocusOf(thread) == part; }));
        EXPECT_TRUE(IsWindowVisible(help)) << "a click hid the help";
    }
    SendMessageW(links, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);  // the click chose a link
    ASSERT_TRUE(WaitFor([&] { return FocusOf(thread) == contents; }));
    PressKey(contents, VK_TAB);
    EXPECT_TRUE(WaitFor([&] { return FocusOf(thread) == text; })) << "Tab stayed in the contents";
    EXPECT_TRUE(IsWindowVisible(help)) << "Tab into the text hid the help";
    PressKey(text, VK_TAB);
    ASSERT_TRUE(WaitFor([&] { return FocusOf(thread) == links; })) << "Tab stayed in the text";
    EXPECT_TRUE(IsWindowVisible(help)) << "Tab into the links hid the help";
    const std::string topicBefore = WindowText(text);
    PressKey(links, VK_DOWN);
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(links, LB_GETCURSEL, 0, 0) == 0; }));
    PressKey(links, VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return WindowText(text) != topicBefore; }))
        << "Enter did not follow the link";
    PressKey(FocusOf(thread), VK_ESCAPE);
    EXPECT_TRUE(WaitUntilGone(help)) << "Esc did not close the help";
    EXPECT_TRUE(IsWindow(m_main));
}

}  // namespace
}  // namespace morvane::test
