// The settings file: the folder to open at the next start, remembered while 1049 is
// checked. A copy run from its build or unpacked folder keeps it beside the program (or,
// where no file can be made in that folder, in the user's own settings folder if that
// one can take it); an installed copy always keeps it in the user's own folder. Its whole
// content is the folder path as bytes, with no line end. The exit procedure writes or
// deletes it; it may keep the window open, but never for good.
#include <algorithm>
#include <string_view>

#include "CRenameDlg.h"
#include "CodePageLength.h"
#include "ResourceIds.h"

namespace morvane {

using namespace res;

namespace {

constexpr const char* kSettingsName = "Morvane.ini";

constexpr const char* kOpenErrorCaption = "ファイルオープンエラー";
constexpr const char* kCannotOpen = "設定ファイルが開けません";
constexpr const char* kCannotRead = "設定ファイルが読めません";

constexpr const char* kNewFileCaption = "設定ファイルファイル新規作成";
constexpr const char* kEmptyFolder =
    "フォルダのパスが空ですよ！\nチェックボックスを「OFF」にしてから終了してください。";
constexpr const char* kUncheckToLeave = "チェックボックスを「OFF」にしてから終了してください。";
constexpr const char* kCreateCaption = "設定ファイル新規作成";
constexpr const char* kCreateQuestion =
    "設定ファイルをルートディレクトリに新規作成します。\nよろしいですか？";
constexpr const char* kBadFolderCaption = "ファイルのフォルダの不正";
constexpr const char* kBadFolderQuestion =
    "現在入力されている「ファイルのフォルダ」には\nアクセスできませんが、設定ファイルに保存しますか"
    "？";
constexpr const char* kWriteErrorCaption = "ファイル作成エラー";
constexpr const char* kCannotCreate =
    "設定ファイルが作成できません。\nチェックボックスを「OFF」にしてから終了してください。";
constexpr const char* kCannotWrite =
    "設定ファイルに書き込みできません。\nチェックボックスを「OFF」にしてから終了してください。";
constexpr const char* kCannotDelete = " を削除できません: ";

// A line end left by a hand edit is not part of the folder.
void RemoveLineEnd(std::string& line) {
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
    }
}

// An installed copy runs from a "bin" folder with "../share/morvane" beside it.
bool IsInstalledCopy(IFileSystem& fs, const std::string& programFolder) {
    const std::string prefix(fs.Paths().FolderOf(programFolder));
    return fs.Paths().NameOf(programFolder) == "bin" && prefix != programFolder &&
           fs.CanAccess(fs.Paths().Join(prefix, "share/morvane"), AccessMode::Exists);
}

// A folder the user can write, or could make: its nearest existing folder is writable.
bool CanWriteFolder(IFileSystem& fs, std::string folder) {
    while (!fs.CanAccess(folder, AccessMode::Exists)) {
        const std::string parent(fs.Paths().FolderOf(folder));
        if (parent.empty() || parent == folder) {
            return false;
        }
        folder = parent;
    }
    return !IsKnownFile(fs, folder) && fs.CanCreateFileIn(folder);
}

}  // namespace

std::string CRenameDlg::SettingsFilePath() {
    const std::string folder = SettingsFolder();
    return folder.empty() ? std::string() : m_fs.Paths().Join(folder, kSettingsName);
}

std::string CRenameDlg::SettingsFolder() {
    const std::string programFolder(m_fs.Paths().FolderOf(m_system.ProgramFilePath().ValueOr({})));
    // Without a folder to put it in there is no settings file: nothing lands in the
    // working folder by accident.
    if (programFolder.empty()) {
        return {};
    }
    std::string folder = programFolder;
    if (IsInstalledCopy(m_fs, programFolder)) {
        folder = m_system.UserSettingsFolder();
    } else if (!m_fs.CanCreateFileIn(programFolder)) {
        // The user's folder stands in only where it can take the file (its settings file
        // is writable, or the folder is); otherwise the program's folder stays, and
        // writing there fails with its warning.
        const std::string userFolder = m_system.UserSettingsFolder();
        if (!userFolder.empty() &&
            (m_fs.CanAccess(m_fs.Paths().Join(userFolder, kSettingsName), AccessMode::ReadWrite) ||
             CanWriteFolder(m_fs, userFolder))) {
            folder = userFolder;
        }
    }
    return folder;
}

void CRenameDlg::ReadSettings() {
    const std::string path = SettingsFilePath();
    if (path.empty() || !m_fs.CanAccess(path, AccessMode::Exists)) {
        Model().SetCheck(kRememberFolder, 0);
        return;
    }
    Model().SetCheck(kRememberFolder, 1);

    // Enough for the longest folder the field holds (a half-width kana counts one and
    // takes three bytes), a CR LF, and one byte more to tell a longer line: a folder cut
    // short could name another folder.
    const std::size_t folderLimit = Model().Limit(kFolderEdit);
    ReadLineResult read = m_fs.ReadFirstLine(path, 3 * folderLimit + 3);
    switch (read.status) {
        case ReadLineStatus::Ok:
            break;
        case ReadLineStatus::OpenFailed:
            WindowSystem().MessageBox(kOpenErrorCaption, kCannotOpen, BoxKind::Warning);
            return;
        case ReadLineStatus::ReadFailed:
            WindowSystem().MessageBox(kOpenErrorCaption, kCannotRead, BoxKind::Warning);
            return;
    }
    std::string& line = read.line;
    // The folder is a C string: it ends at the first NUL byte.
    line.resize(std::min(line.size(), line.find('\0')));
    RemoveLineEnd(line);
    line = m_system.TextFromStored(line);
    if (CodePageLength(line) > folderLimit) {
        WindowSystem().MessageBox(kOpenErrorCaption, kCannotRead, BoxKind::Warning);
        return;
    }
    // The folder field's change event lists the folder.
    Model().SetText(kFolderEdit, line);
}

// The exit procedure (Esc, the close box): every failure keeps the window open, so the
// user can uncheck 1049 and leave.
void CRenameDlg::OnCancel() {
    const std::string path = SettingsFilePath();
    const bool close =
        Model().Check(kRememberFolder) == 1 ? WriteSettings(path) : DeleteSettings(path);
    if (close) {
        EndDialog(kIdCancel);
    }
}

// Every question is asked before the file is touched, so that a No keeps the folder
// saved last time; the file is then written whole or not at all.
bool CRenameDlg::WriteSettings(const std::string& path) {
    IWindowSystem& ws = WindowSystem();
    if (Model().TextLength(kFolderEdit) == 0) {
        ws.MessageBox(kNewFileCaption, kEmptyFolder, BoxKind::Information);
        return false;
    }
    if (!m_fs.CanAccess(path, AccessMode::Exists) &&
        ws.MessageBox(kCreateCaption, kCreateQuestion, BoxKind::Question) != BoxAnswer::Yes) {
        ws.MessageBox(kNewFileCaption, kUncheckToLeave, BoxKind::Information);
        return false;
    }
    const std::string folder = Model().Text(kFolderEdit);
    if (!m_fs.CanAccess(folder, AccessMode::Exists) &&
        ws.MessageBox(kBadFolderCaption, kBadFolderQuestion, BoxKind::Question) != BoxAnswer::Yes) {
        ws.MessageBox(kNewFileCaption, kUncheckToLeave, BoxKind::Information);
        return false;
    }
    // A line end would be cut off at the next start, and another folder opened.
    if (folder.find_first_of("\r\n") != std::string::npos) {
        ws.MessageBox(kWriteErrorCaption, kCannotWrite, BoxKind::Warning);
        return false;
    }
    // The user's configuration folder may not exist yet.
    const std::string settingsFolder(m_fs.Paths().FolderOf(path));
    if (path.empty() ||
        (!m_fs.CanAccess(settingsFolder, AccessMode::Exists) && m_fs.MakeFolders(settingsFolder))) {
        ws.MessageBox(kWriteErrorCaption, kCannotCreate, BoxKind::Warning);
        return false;
    }
    switch (m_fs.WriteTextFile(path, m_system.StoredText(folder)).status) {
        case WriteFileStatus::Ok:
            return true;
        case WriteFileStatus::CreateFailed:
            ws.MessageBox(kWriteErrorCaption, kCannotCreate, BoxKind::Warning);
            return false;
        case WriteFileStatus::WriteFailed:
            ws.MessageBox(kWriteErrorCaption, kCannotWrite, BoxKind::Warning);
            return false;
    }
    return false;
}

// The user can always leave: a file that cannot be deleted stays as it is, and the
// reason is shown before the window closes.
bool CRenameDlg::DeleteSettings(const std::string& path) {
    if (path.empty() || !m_fs.CanAccess(path, AccessMode::Exists)) {
        return true;
    }
    if (std::error_code error = m_fs.DeleteFile(path)) {
        WindowSystem().MessageBox(text::kCaption, path + kCannotDelete + m_system.ErrorText(error),
                                  BoxKind::Warning);
    }
    return true;
}

}  // namespace morvane
