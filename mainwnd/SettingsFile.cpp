// The settings file: the folder to open at the next start, remembered while 1049 is
// checked. It lies beside the program, or in the user's configuration folder where the
// program's folder is not writable (an installed copy); its whole content is the folder
// path as bytes, with no line end. The exit procedure writes or deletes it and may keep
// the window open.
#include <string_view>

#include "mainwnd/CRenameDlg.h"
#include "platform/UserConfigFolder.h"
#include "res/ResourceIds.h"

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

// A line end left by a hand edit is not part of the folder.
void RemoveLineEnd(std::string& line) {
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
    }
}

}  // namespace

void CRenameDlg::SettingsPath() {
    const std::string programFolder(FolderOf(m_fs.ProgramFilePath()));
    if (!programFolder.empty() && m_fs.Access(programFolder, AccessMode::ReadWrite)) {
        m_szPath = JoinPath(programFolder, kSettingsName);
        return;
    }
    // Without a folder to put it in there is no settings file: nothing lands in the
    // working folder by accident.
    const std::string userFolder = UserConfigFolder();
    const std::string& folder = userFolder.empty() ? programFolder : userFolder;
    m_szPath = folder.empty() ? std::string() : JoinPath(folder, kSettingsName);
}

void CRenameDlg::ReadSettings() {
    SettingsPath();
    if (!m_fs.Access(m_szPath, AccessMode::Exists)) {
        Model().SetCheck(kRememberFolder, 0);
        return;
    }
    Model().SetCheck(kRememberFolder, 1);

    // Enough for the longest folder the field holds, a CR LF, and one byte more to tell
    // a longer line: a folder cut short could name another folder.
    const std::size_t folderLimit = Model().Limit(kFolderEdit);
    std::string line;
    switch (m_fs.ReadFirstLine(m_szPath, folderLimit + 3, line)) {
        case ReadLineResult::Ok:
            break;
        case ReadLineResult::OpenFailed:
            WindowSystem().MessageBox(kOpenErrorCaption, kCannotOpen, BoxKind::Warning);
            return;
        case ReadLineResult::ReadFailed:
            WindowSystem().MessageBox(kOpenErrorCaption, kCannotRead, BoxKind::Warning);
            return;
    }
    RemoveLineEnd(line);
    if (line.size() > folderLimit) {
        WindowSystem().MessageBox(kOpenErrorCaption, kCannotRead, BoxKind::Warning);
        return;
    }
    m_szPath = std::move(line);
    // The folder field's change event lists the folder.
    Model().SetText(kFolderEdit, m_szPath);
}

// The exit procedure (Esc, the close box): every failure keeps the window open, so the
// user can uncheck 1049 and leave.
void CRenameDlg::OnCancel() {
    SettingsPath();
    const bool close = Model().Check(kRememberFolder) == 1 ? WriteSettings() : DeleteSettings();
    if (close) {
        EndDialog(kIdCancel);
    }
}

// Every question is asked before the file is touched, so that a No keeps the folder
// saved last time; the file is then written whole or not at all.
bool CRenameDlg::WriteSettings() {
    IWindowSystem& ws = WindowSystem();
    if (Model().TextLength(kFolderEdit) == 0) {
        ws.MessageBox(kNewFileCaption, kEmptyFolder, BoxKind::Information);
        return false;
    }
    if (!m_fs.Access(m_szPath, AccessMode::Exists) &&
        ws.MessageBox(kCreateCaption, kCreateQuestion, BoxKind::Question) != BoxAnswer::Yes) {
        ws.MessageBox(kNewFileCaption, kUncheckToLeave, BoxKind::Information);
        return false;
    }
    const std::string folder = Model().Text(kFolderEdit);
    if (!m_fs.Access(folder, AccessMode::Exists) &&
        ws.MessageBox(kBadFolderCaption, kBadFolderQuestion, BoxKind::Question) != BoxAnswer::Yes) {
        ws.MessageBox(kNewFileCaption, kUncheckToLeave, BoxKind::Information);
        return false;
    }
    // The user's configuration folder may not exist yet.
    const std::string settingsFolder(FolderOf(m_szPath));
    if (!m_fs.Access(settingsFolder, AccessMode::Exists) && !MakeFolders(settingsFolder)) {
        ws.MessageBox(kWriteErrorCaption, kCannotCreate, BoxKind::Warning);
        return false;
    }
    switch (m_fs.WriteFileWhole(m_szPath, folder)) {
        case WriteFileResult::Ok:
            return true;
        case WriteFileResult::CreateFailed:
            ws.MessageBox(kWriteErrorCaption, kCannotCreate, BoxKind::Warning);
            return false;
        case WriteFileResult::WriteFailed:
            ws.MessageBox(kWriteErrorCaption, kCannotWrite, BoxKind::Warning);
            return false;
    }
    return false;
}

bool CRenameDlg::DeleteSettings() {
    if (!m_fs.Access(m_szPath, AccessMode::Exists)) {
        return true;
    }
    if (std::optional<std::string> reason = m_fs.DeleteFile(m_szPath)) {
        WindowSystem().MessageBox(text::kCaption, *reason, BoxKind::Warning);
        return false;
    }
    return true;
}

}  // namespace morvane
