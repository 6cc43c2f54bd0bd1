#include "Win32HelpViewer.h"

#include <algorithm>

namespace morvane {

using win32::Wide;

namespace {

constexpr const wchar_t* kWindowClass = L"MorvaneHelpViewer";
// Not the numbers of the standard commands (IDOK 1, IDCANCEL 2, ... IDCONTINUE 11), which
// the dialog keys send: a control's notifications would be taken for Enter or Esc.
constexpr int kContentsId = 101;
constexpr int kTextId = 102;
constexpr int kLinksLabelId = 103;
constexpr int kLinksId = 104;
constexpr int kProgramIcon = 128;
constexpr LPARAM kHeading = -1;  // item data of a contents entry that opens no topic

constexpr const char* kCaption = "ヘルプ";
constexpr const char* kLinksLabel = "関連項目:";
constexpr const char* kCannotReadBefore = "ヘルプファイル[";
constexpr const char* kCannotReadAfter =
    "]が読めません。\n\n※Morvane.exeと同じフォルダにコピーしてください";
constexpr const char* kNotHelpAfter =
    "]はMorvaneのヘルプファイルではありません。\n\n※Morvaneに付属のヘルプファイルを"
    "Morvane.exeと同じフォルダにコピーしてください";
constexpr const char* kNoWindow = "ヘルプのウィンドウを作成できません。";

// Deeper levels of the contents stop indenting here, so a name always stays in view.
constexpr int kDeepestIndent = 8;
constexpr const char* kIndent = "　";

// Lengths at 96 dots per inch.
constexpr int kWidth = 720;
constexpr int kHeight = 520;
constexpr int kMargin = 4;
constexpr int kContentsWidth = 160;  // the least; it takes three tenths of a wider window
constexpr int kLabelHeight = 20;
constexpr int kLinksHeight = 96;

// A length at 96 dots per inch in the screen's pixels.
int Scaled(int length) {
    // Measured on the first call and kept for the life of the process, so all lengths share one
    // scale.
    static const int dpi = [] {
        const HDC screen = GetDC(nullptr);
        const int dotsPerInch = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
        if (screen != nullptr) {
            ReleaseDC(nullptr, screen);
        }
        // Without a usable resolution, 96 makes Scaled return its argument unchanged.
        return dotsPerInch > 0 ? dotsPerInch : 96;
    }();
    // MulDiv rounds to the nearest pixel: at 120 dots per inch 720 becomes 900 and 4 becomes 5.
    return MulDiv(length, dpi, 96);
}

// The edit control breaks lines at CR LF only.
std::wstring EditText(std::string_view text) {
    std::string withCrLf;
    // Leaves room for one line break in 16 bytes; text with more breaks merely grows the string
    // again.
    withCrLf.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // Turns "a\nb" into "a\r\nb". Going byte by byte splits no character, since in UTF-8 the
        // LF byte is never part of a longer one.
        if (c == '\n') {
            withCrLf += '\r';
        }
        withCrLf += c;
    }
    return Wide(withCrLf);
}

HWND MakeChild(HWND parent, const wchar_t* kind, DWORD style, int id, HFONT font,
               DWORD exStyle = WS_EX_CLIENTEDGE, const wchar_t* text = L"") {
    HWND child = CreateWindowExW(exStyle, kind, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                 parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
    if (child != nullptr && font != nullptr) {
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return child;
}

// The program's icon at a system size; the window class's default without one.
HICON ProgramIcon(int metric) {
    const int size = GetSystemMetrics(metric);
    // LR_SHARED leaves the icon to the system, so nobody here destroys it.
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIcon),
                                         IMAGE_ICON, size, size, LR_SHARED));
}

// The font the system uses for message boxes, in the user's size.
HFONT MessageFont() {
    NONCLIENTMETRICSW metrics{};
    // The system checks this size and refuses the call when it is not set.
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        return nullptr;
    }
    // The caller owns the font and must delete it; null makes the controls keep their default
    // font.
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

// Replaces the whole list, with drawing off so that it does not flicker. The list boxes here are
// unsorted, so entries keep the order given, which FollowLink relies on to match an index to its
// target.
void SetListEntries(HWND list, const std::vector<std::pair<std::string, LPARAM>>& entries) {
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const auto& [text, data] : entries) {
        const std::wstring wide = Wide(text);
        const LRESULT index =
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        // A negative index is the list box's error answer; there is then no item to attach data
        // to.
        if (index >= 0) {
            SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), data);
        }
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    // Turning drawing on again repaints nothing by itself.
    InvalidateRect(list, nullptr, TRUE);
}

}  // namespace

Win32HelpViewer::Win32HelpViewer(IFileSystem& fileSystem, HelpWarning warn)
    : m_fs(fileSystem), m_warn(std::move(warn)) {}

Win32HelpViewer::~Win32HelpViewer() {
    if (m_window != nullptr) {
        // Destroying the window still sends it messages; with the pointer cleared they go to
        // DefWindowProcW, not to an object being destroyed.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
    // Deleted after the window, because the controls use the font until they are gone.
    if (m_font != nullptr) {
        DeleteObject(m_font);
    }
}

bool Win32HelpViewer::Show(const std::string& helpFile, int context) {
    const std::string name(m_fs.Paths().NameOf(helpFile));
    HelpBookOrFault loaded = LoadHelpBook(m_fs, helpFile);
    if (const HelpFault* fault = std::get_if<HelpFault>(&loaded)) {
        switch (*fault) {
            case HelpFault::CannotRead:
                m_warn(kCaption, kCannotReadBefore + name + kCannotReadAfter);
                break;
            case HelpFault::NotHelp:
                m_warn(kCaption, kCannotReadBefore + name + kNotHelpAfter);
                break;
        }
        return false;
    }
    // Only the first successful call makes the window; later calls reuse it, even after the user
    // has closed it.
    if (m_window == nullptr && !MakeWindow()) {
        m_warn(kCaption, kNoWindow);
        return false;
    }
    HelpBook& book = std::get<HelpBook>(loaded);
    // The topics are moved out of the book; its contents are a separate member and stay usable for
    // the next line.
    m_topics = std::move(book.topics);
    FillContents(book.contents);
    // An unknown topic falls back to the first one, which requires a loaded book to hold at least
    // one topic.
    if (!ShowTopic(context)) {
        ShowTopic(m_topics.front().context);
    }
    // SW_SHOW would leave a minimized window minimized, so that case is restored instead.
    ShowWindow(m_window, IsIconic(m_window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(m_window);
    return true;
}

bool Win32HelpViewer::MakeWindow() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (!GetClassInfoExW(instance, kWindowClass, &windowClass)) {
        windowClass.lpfnWndProc = WindowProcedure;
        windowClass.hInstance = instance;
        windowClass.hIcon = ProgramIcon(SM_CXICON);
        windowClass.hIconSm = ProgramIcon(SM_CXSMICON);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kWindowClass;
        if (RegisterClassExW(&windowClass) == 0) {
            return false;
        }
    }
    // No owner: a modal dialog of the program disables its owner, never this window. It
    // holds controls, so the window system gives it the dialog keys (Tab, Enter, Esc).
    m_window =
        CreateWindowExW(WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, kWindowClass, Wide(kCaption).c_str(),
                        WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, Scaled(kWidth),
                        Scaled(kHeight), nullptr, nullptr, instance, this);
    if (m_window == nullptr) {
        return false;
    }
    SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ProgramIcon(SM_CXICON)));
    SendMessageW(m_window, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(ProgramIcon(SM_CXSMICON)));
    m_font = MessageFont();
    m_contents =
        MakeChild(m_window, L"LISTBOX", WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                  kContentsId, m_font);
    m_text = MakeChild(m_window, L"EDIT",
                       WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                       kTextId, m_font);
    m_linksLabel =
        MakeChild(m_window, L"STATIC", 0, kLinksLabelId, m_font, 0, Wide(kLinksLabel).c_str());
    m_links = MakeChild(
        m_window, L"LISTBOX",
        WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT,
        kLinksId, m_font);
    if (m_contents == nullptr || m_text == nullptr || m_links == nullptr) {
        DestroyWindow(m_window);
        m_window = m_contents = m_text = m_linksLabel = m_links = nullptr;
        return false;
    }
    Arrange();
    return true;
}

LRESULT CALLBACK Win32HelpViewer::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
    // The viewer passed to CreateWindowExW arrives here. The handle is stored at once, because
    // OnMessage uses m_window before CreateWindowExW has returned it.
    if (message == WM_NCCREATE) {
        auto* viewer =
            static_cast<Win32HelpViewer*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        viewer->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(viewer));
    }
    // Null for messages that come before WM_NCCREATE or after the destructor has cleared it.
    auto* viewer = reinterpret_cast<Win32HelpViewer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return viewer != nullptr ? viewer->OnMessage(message, wParam, lParam)
                             : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Win32HelpViewer::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            Arrange();
            return 0;
        case WM_COMMAND:
            // The low word is the control's id and the high word its notification. A single
            // selection is enough in the contents, whereas a link needs a double-click or Enter.
            if (LOWORD(wParam) == kContentsId && HIWORD(wParam) == LBN_SELCHANGE) {
                OnContentsChoice();
            } else if (LOWORD(wParam) == kLinksId && HIWORD(wParam) == LBN_DBLCLK) {
                FollowLink();
            } else if (LOWORD(wParam) == IDOK && lParam == 0 && GetFocus() == m_links) {
                // Limited to the links list, since in the contents selecting an entry has already
                // opened it.
                FollowLink();  // Enter, as the dialog keys give it
            } else if (LOWORD(wParam) == IDCANCEL && lParam == 0) {
                ShowWindow(m_window, SW_HIDE);  // Esc closes, as the close box does
            }
            return 0;
        case WM_VKEYTOITEM:
            // Enter that reaches the list box itself, instead of being turned into IDOK on the
            // way.
            if (reinterpret_cast<HWND>(lParam) == m_links && LOWORD(wParam) == VK_RETURN) {
                FollowLink();
                return -2;  // handled: the list box does nothing more with the key
            }
            // Lets the list box treat the key as usual, so the arrow keys still move the
            // selection.
            return -1;
        case WM_CLOSE:
            // Closing hides the window; the next help command shows it again.
            ShowWindow(m_window, SW_HIDE);
            return 0;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

// The contents take the left part; the text the rest, with the links below it.
void Win32HelpViewer::Arrange() {
    // A size message can come before MakeWindow has made the controls; it calls Arrange itself
    // once they exist.
    if (m_contents == nullptr || m_text == nullptr || m_links == nullptr) {
        return;
    }
    RECT client{};
    GetClientRect(m_window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int margin = Scaled(kMargin);
    const int labelHeight = Scaled(kLabelHeight);
    // At 96 dots per inch a client width of 700 gives 210, so the text starts at 218 and is 478
    // wide. Below 534 the least width of 160 applies.
    const int contentsWidth = std::max(Scaled(kContentsWidth), width * 3 / 10);
    const int textLeft = margin + contentsWidth + margin;
    const int textWidth = std::max(0, width - textLeft - margin);
    // Worked out from the bottom up: at 96 dots per inch a height of 480 puts the links at 380 and
    // the label at 360, leaving 352 for the text. In a very low window the tops stop at the margin
    // and the heights at 0, so no control gets a negative size.
    const int linksTop = std::max(margin, height - margin - Scaled(kLinksHeight));
    const int labelTop = std::max(margin, linksTop - labelHeight);
    const int textHeight = std::max(0, labelTop - margin - margin);
    MoveWindow(m_contents, margin, margin, contentsWidth, std::max(0, height - 2 * margin), TRUE);
    MoveWindow(m_text, textLeft, margin, textWidth, textHeight, TRUE);
    MoveWindow(m_linksLabel, textLeft, labelTop, textWidth, labelHeight, TRUE);
    MoveWindow(m_links, textLeft, linksTop, textWidth, std::max(0, height - margin - linksTop),
               TRUE);
}

void Win32HelpViewer::FillContents(const HelpContents& contents) {
    SetWindowTextW(m_window, Wide(contents.title.empty() ? kCaption : contents.title).c_str());
    std::vector<std::pair<std::string, LPARAM>> entries;
    entries.reserve(contents.entries.size());
    for (const HelpContentsEntry& entry : contents.entries) {
        std::string text;
        // Level 1 is not indented, level 3 gets two indents, and level 8 and deeper get seven.
        for (int level = 1; level < std::min(entry.level, kDeepestIndent); ++level) {
            text += kIndent;
        }
        text += entry.name;
        entries.emplace_back(std::move(text), entry.context ? *entry.context : kHeading);
    }
    SetListEntries(m_contents, entries);
}

// An unknown topic changes nothing on screen and leaves m_current as it was.
bool Win32HelpViewer::ShowTopic(int context) {
    const HelpTopic* topic = FindHelpTopic(m_topics, context);
    if (topic == nullptr || m_window == nullptr) {
        return false;
    }
    m_current = context;
    std::vector<HelpSpan> spans = SplitHelpLinks(topic->text, m_topics);
    std::string text = topic->title + "\n\n";
    // The text of links is joined in as well, so the topic reads without gaps.
    for (const HelpSpan& span : spans) {
        text += span.text;
    }
    SetWindowTextW(m_text, EditText(text).c_str());
    // Comes after the text is built, because FillLinks moves the link texts out of the spans.
    FillLinks(std::move(spans));
    // The entry of the topic is selected; a topic the contents do not list selects none.
    const LRESULT count = SendMessageW(m_contents, LB_GETCOUNT, 0, 0);
    LRESULT match = -1;
    // Stops at the first match, so a topic listed twice selects its earlier entry.
    for (LRESULT index = 0; index < count && match < 0; ++index) {
        if (SendMessageW(m_contents, LB_GETITEMDATA, static_cast<WPARAM>(index), 0) == context) {
            match = index;
        }
    }
    // An index of -1 clears the selection. Selecting from code sends no LBN_SELCHANGE, so this
    // does not lead back into OnContentsChoice.
    SendMessageW(m_contents, LB_SETCURSEL, static_cast<WPARAM>(match), 0);
    return true;
}

// Each topic linked to once, in the order of its first link.
void Win32HelpViewer::FillLinks(std::vector<HelpSpan> spans) {
    m_linkTargets.clear();
    std::vector<std::pair<std::string, LPARAM>> entries;
    for (HelpSpan& span : spans) {
        // Links to topics 5, 7 and 5 again give two entries, 5 and 7, with 5 under the text of its
        // first link.
        if (span.link && std::find(m_linkTargets.begin(), m_linkTargets.end(), *span.link) ==
                             m_linkTargets.end()) {
            // Target and entry are added together, so both lists share the same indexes.
            m_linkTargets.push_back(*span.link);
            entries.emplace_back(std::move(span.text), *span.link);
        }
    }
    SetListEntries(m_links, entries);
}

void Win32HelpViewer::OnContentsChoice() {
    const LRESULT index = SendMessageW(m_contents, LB_GETCURSEL, 0, 0);
    if (index < 0) {
        return;
    }
    const LRESULT context = SendMessageW(m_contents, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    // Headings carry -1, so choosing one leaves the current topic showing.
    if (context > 0) {
        ShowTopic(static_cast<int>(context));
    }
}

void Win32HelpViewer::FollowLink() {
    const LRESULT index = SendMessageW(m_links, LB_GETCURSEL, 0, 0);
    // A negative index means no link is selected, as after each refill of the list.
    if (index >= 0 && static_cast<std::size_t>(index) < m_linkTargets.size()) {
        // The number is passed by value, so it survives ShowTopic clearing m_linkTargets on the
        // way.
        ShowTopic(m_linkTargets[static_cast<std::size_t>(index)]);
    }
}

void ShowHelp(IFileSystem& fileSystem, const std::string& helpFile, int context) {
    // Built on the first call, whose file system it keeps by reference; that object must therefore
    // outlive every later call.
    static Win32HelpViewer viewer(fileSystem,
                                  [](const std::string& caption, const std::string& text) {
                                      // Owned by the thread's active window, which stays disabled
                                      // until the box is answered.
                                      MessageBoxW(GetActiveWindow(), Wide(text).c_str(),
                                                  Wide(caption).c_str(), MB_OK | MB_ICONWARNING);
                                  });
    // The result can be dropped because Show has already warned the user of a failure.
    viewer.Show(helpFile, context);
}

}  // namespace morvane
