// The file properties dialog: shows one file's location, size, times and attributes
// and lets the user switch its read-only, archive and hidden attributes.
//
// The caller sets m_szFilePath to the file's full path, then runs the dialog. "閉じる"
// and Enter apply the changed attributes after a question and close; Esc and the close
// box close with no change. Each attribute that cannot be changed is reported on its
// own; the others are still changed.
#pragma once

#include <array>
#include <string>

#include "Dialog.h"
#include "FileSystem.h"

namespace morvane {

class CFilePropertyDlg : public Dialog {
  public:
    CFilePropertyDlg(IWindowSystem& windowSystem, IFileSystem& fileSystem);

    std::string m_szFilePath;  // full path of the file shown

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    // The dialog has no events of its own: the boxes only hold the user's choice.
    bool RouteEvent(Event, int) override { return false; }

  private:
    void ShowSize();
    void ShowAttributes();
    void ShowTimes();
    void ChangeAttribute(std::size_t index);

    IFileSystem& m_fs;
    // Read-only, archive and hidden, '1' or '0': as read when the dialog opened, and as
    // the boxes show when the user confirms.
    std::array<char, 3> m_cOldAttr{'0', '0', '0'};
    std::array<char, 3> m_cNewAttr{'0', '0', '0'};
};

namespace text {
inline constexpr const char* kPropertiesCaption = "ファイルのプロパティ";
inline constexpr const char* kNoFileSelected =
    "「変換候補のファイル」リストから、\nプロパティを表示するファイルを選択してください";
inline constexpr const char* kFileNotAccessible =
    "選択されたファイルにアクセスできません\n（フォルダかドライブを選択していませんか？）";
}  // namespace text

// The size as the dialog shows it: whole kilobytes plus one, and the bytes.
std::string FormatFileSize(std::int64_t bytes);
// A local time as the dialog shows it.
std::string FormatFileTime(const BrokenDownTime& time);

}  // namespace morvane
