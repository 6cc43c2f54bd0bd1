// The help viewer on Windows: a top-level window of its own, owned by no other window,
// so a modal dialog of the program leaves it usable. The help's contents are on the
// left, the topic's text on the right, and below the text the topics it links to.
// Choosing an entry of the contents, or a link by double-click or Enter, moves to that
// topic.
//
// The contents come from the contents file beside the help file (same name, ".cnt");
// without one that can be read, the topics are listed in file order. A help file that
// cannot be read or holds no help of this program is never shown: the user is warned.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "HelpBook.h"
#include "WideApi.h"

namespace morvane {

// Tells the user why the help cannot be shown (caption and text, UTF-8).
using HelpWarning = std::function<void(const std::string& caption, const std::string& text)>;

class Win32HelpViewer {
  public:
    Win32HelpViewer(IFileSystem& fileSystem, HelpWarning warn);
    ~Win32HelpViewer();
    Win32HelpViewer(const Win32HelpViewer&) = delete;
    Win32HelpViewer& operator=(const Win32HelpViewer&) = delete;

    // Reads the help file (a path in UTF-8) and shows the topic, or the file's first topic
    // when it has no such topic; the window is made on the first call that can show
    // something, and then shown and raised. A file that cannot be shown is warned about
    // and leaves the window as it was: false.
    bool Show(const std::string& helpFile, int context);
    // Moves to a topic of the open help; false when it has no such topic.
    bool ShowTopic(int context);
    int CurrentTopic() const { return m_current; }

    // The window and its controls; null before the window is made.
    HWND Window() const { return m_window; }
    HWND Contents() const { return m_contents; }
    HWND TopicText() const { return m_text; }
    HWND Links() const { return m_links; }

  private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool MakeWindow();
    void Arrange();
    void FillContents(const HelpContents& contents);
    void FillLinks(std::vector<HelpSpan> spans);
    void OnContentsChoice();
    void FollowLink();

    IFileSystem& m_fs;
    HelpWarning m_warn;
    HWND m_window = nullptr;
    HWND m_contents = nullptr;
    HWND m_text = nullptr;
    HWND m_linksLabel = nullptr;
    HWND m_links = nullptr;
    HFONT m_font = nullptr;
    std::vector<HelpTopic> m_topics;
    std::vector<int> m_linkTargets;  // the links list's topics, in its order
    int m_current = 0;
};

// The program's help viewer: made on first use, then shown, raised and moved to the
// topic on each call. Problems with the file are shown in a warning box.
void ShowHelp(IFileSystem& fileSystem, const std::string& helpFile, int context);

}  // namespace morvane
