// Navigation: moving through volumes and folders in the list, and picking a file, whose
// folder and extension then fill the fields so that the list shows the file and its kin.
// Picking never renames anything.
#include <algorithm>
#include <string_view>

#include "CRenameDlg.h"
#include "CodePageLength.h"
#include "ResourceIds.h"

namespace morvane {

using namespace res;

namespace {

constexpr const char* kBrowseTitle = "変更元のフォルダの指定";
constexpr const char* kAllFilesName = "すべてのファイル(*.*)";
constexpr const char* kAllFilesMask = "*.*";

// The list's own keys do what a double-click does, and leave Enter to the start command.
constexpr ShortcutKey kListKeys[] = {
    {kOpenEntryCommand, "Ctrl+Enter"},
    {kOpenEntryCommand, "Alt+Down"},
    {kBackCommand, "Backspace"},
    {kBackCommand, "Alt+Up"},
};

// The extension field keeps at most five (counted as the legacy code page counts):
// typing a sixth clears it.
constexpr std::size_t kLongestExtension = 5;

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

// The full path of a file or folder: the folder that holds it goes into the folder field
// and its extension into the extension field.
void CRenameDlg::AdoptPath(const std::string& fullPath) {
    // 1. The entry's name. A path that cannot be found is taken by its last component
    //    all the same: cutting it shorter could name another, existing folder.
    const PathRules& paths = m_fs.Paths();
    const std::string path = paths.StripTrailingSeparators(fullPath);
    const std::string name(paths.NameOf(path));

    // 2. The extension: the bytes after the name's last dot. Only the name is searched,
    //    so a dot in a folder of the path never makes an extension that holds a '/'.
    const std::size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);

    // 3. A folder has no extension (nor has a path whose attributes cannot be read). An
    //    extension longer than the field keeps is not taken either: cut, it would list
    //    other files and hide this one, so the whole folder is listed instead.
    const bool isFolder = !IsKnownFile(m_fs, path) && name != text::kNeverFolder;
    if (isFolder || CodePageLength(extension) > kLongestExtension) {
        extension.clear();
    }

    // 4. The folder that holds it: "/" for an entry of the root, never an empty field,
    //    which would show the drives.
    ShowFolder(std::string(paths.FolderOf(path)), std::move(extension));
}

// Puts folder and extension into their fields and lists the folder. A field that changes
// lists the folder through its change event; only when neither changes is it listed here,
// so that one step reads the folder once.
void CRenameDlg::ShowFolder(std::string folder, std::string extension) {
    if (!RefreshFields()) {
        return;
    }
    const bool changed = m_strFolder != folder || m_strExtension != extension;
    m_strFolder = std::move(folder);
    m_strExtension = std::move(extension);
    PushFields();
    if (!changed) {
        BuildSearchPattern();
        ListFolder();
    }
}

// What an entry opens is decided by its kind, never by its text: a file may be named
// like a folder's mark or the back entry.
void CRenameDlg::OnOpenEntry() {
    const int index = Model().CurSel(kCandidateList);
    if (index < 0) {
        return;
    }
    const std::string entry = Model().EntryText(kCandidateList, index);
    if (!RefreshFields()) {
        return;
    }
    const std::string folder = m_strFolder;
    PushFields();

    switch (KindOfEntry(index)) {
        case EntryKind::Drive:
            // "<volume> ドライブ" opens the volume.
            if (EndsWith(entry, text::kDriveSuffix)) {
                const std::string volume =
                    entry.substr(0, entry.size() - std::string_view(text::kDriveSuffix).size());
                ShowFolder(m_fs.Paths().DriveRoot(volume), m_strExtension);
            }
            return;
        case EntryKind::Folder: {
            // The sub-folder opens with the extension filter kept.
            const std::size_t markLength = std::string_view(text::kFolderMark).size() + 1;
            std::string subFolder =
                m_fs.Paths().Join(folder, entry.substr(std::min(markLength, entry.size())));
            // A path the folder field cannot hold is refused, never cut.
            if (CodePageLength(subFolder) > Model().Limit(kFolderEdit)) {
                return;
            }
            ShowFolder(std::move(subFolder), m_strExtension);
            return;
        }
        case EntryKind::Back:
            // The current folder is adopted as though it were a file: the field becomes
            // its parent, and the filter is emptied since a folder has no extension.
            AdoptPath(ListedFolder(folder));
            return;
        case EntryKind::File:
            // The folder stays and the extension field takes the file's.
            AdoptPath(m_fs.Paths().Join(folder, entry));
            return;
    }
}

// The folder the list shows, spelt plainly for the back entry. The typed spelling is kept
// where it names that folder ("a/./b/" is "a/b"), so a link the user came through stays in
// the path; where a ".." after a link leads elsewhere than its spelling says, the path the
// system holds for the listed folder is taken instead.
std::string CRenameDlg::ListedFolder(const std::string& typed) {
    const std::string plain = m_fs.Paths().NormalizeFolder(typed);
    const Result<std::unique_ptr<IFolder>> listed = m_fs.OpenFolder(typed);
    const Result<std::unique_ptr<IFolder>> plainListed = m_fs.OpenFolder(plain);
    const std::optional<FileIdentity> identity =
        listed ? IfKnown((*listed)->Identity()) : std::nullopt;
    const std::optional<FileIdentity> plainIdentity =
        plainListed ? IfKnown((*plainListed)->Identity()) : std::nullopt;
    if (!identity || (plainIdentity && SameFile(*plainIdentity, *identity))) {
        return plain;
    }
    // The system may no longer tell where the folder is: the plain spelling stays.
    return (*listed)->HeldPath().ValueOr(plain);
}

std::span<const ShortcutKey> CRenameDlg::ControlKeys(int id) const {
    return id == kCandidateList ? std::span<const ShortcutKey>(kListKeys)
                                : std::span<const ShortcutKey>();
}

// The selected entry opens as a double-click on it opens it.
void CRenameDlg::OnOpenSelectedEntry() {
    const int selection = Model().CurSel(kCandidateList);
    if (selection >= 0) {
        Model().DoubleClickEntry(kCandidateList, selection);
    }
}

// The back entry opens, where the list has one; a drive's root and the drive list have
// none, and the key then does nothing.
void CRenameDlg::OnGoBack() {
    for (int index = 0; index < Model().Count(kCandidateList); ++index) {
        if (KindOfEntry(index) == EntryKind::Back) {
            Model().DoubleClickEntry(kCandidateList, index);
            return;
        }
        if (KindOfEntry(index) != EntryKind::Folder) {
            return;  // it stands above the files, with the folders
        }
    }
}

// Only the folder that holds the path goes into the field, so a path longer than the
// field is adopted when that folder fits, as a double-click on the same file is. A
// folder that does not fit is refused whole, since a cut one may name another folder.
bool CRenameDlg::FolderFitsField(const std::string& path) const {
    const PathRules& paths = m_fs.Paths();
    return !path.empty() && CodePageLength(paths.FolderOf(paths.StripTrailingSeparators(path))) <=
                                Model().Limit(kFolderEdit);
}

// A folder given on the command line is the folder the user means, not an item to drop:
// it opens itself, unfiltered. A path the field cannot hold is refused whole, as a drop is.
void CRenameDlg::OpenStartPath(const std::string& path) {
    if (!IsOpen() || path.empty() || !m_fs.CanAccess(path, AccessMode::Exists)) {
        return;
    }
    const std::string stripped = m_fs.Paths().StripTrailingSeparators(path);
    if (IsKnownFile(m_fs, stripped)) {
        if (FolderFitsField(path)) {
            AdoptPath(path);
        }
        return;
    }
    const std::string folder = m_fs.Paths().NormalizeFolder(stripped);
    if (CodePageLength(folder) <= Model().Limit(kFolderEdit)) {
        ShowFolder(folder, "");
    }
}

// The first dropped item only.
void CRenameDlg::OnDropFiles() {
    const std::vector<std::string>& dropped = DroppedFiles();
    if (dropped.empty() || !FolderFitsField(dropped.front())) {
        return;
    }
    AdoptPath(dropped.front());
}

void CRenameDlg::OnBrowse() {
    FileOpenRequest request{kBrowseTitle, kAllFilesName, kAllFilesMask, {}};
    const std::string folder = Model().Text(kFolderEdit);
    if (!folder.empty() && m_fs.CanAccess(folder, AccessMode::Exists)) {
        request.startFolder = folder;
    }
    std::optional<std::string> chosen = WindowSystem().OpenFileDialog(request);
    if (!chosen || !FolderFitsField(*chosen)) {
        return;
    }
    AdoptPath(*chosen);
}

void CRenameDlg::OnRefreshList() {
    if (Model().TextLength(kFolderEdit) == 0) {
        return;
    }
    Model().SetProgressPos(kProgress, 0);
    Model().ResetContent(kCandidateList);
    BuildSearchPattern();
    ListFolder();
}

// Emptying the folder field shows the drives through its change event; a field that is
// empty already raises no event, so the drives are listed here.
void CRenameDlg::OnShowDrives() {
    if (Model().TextLength(kFolderEdit) != 0) {
        Model().SetText(kFolderEdit, "");
    } else {
        OnFolderFieldChanged();
    }
}

}  // namespace morvane
