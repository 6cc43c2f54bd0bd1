// The candidate list: a folder's entries that match the extension field, sub-folders
// first and marked, or the drives when the folder field is empty.
#include <utility>

#include "CRenameDlg.h"
#include "CandidateEntries.h"
#include "CodePageLength.h"
#include "ResourceIds.h"
#include "UnopenedFolder.h"

namespace morvane {

using namespace res;

namespace {

constexpr std::size_t kLongestTypedExtension = 5;

}  // namespace

void CRenameDlg::BuildSearchPattern() {
    m_szPath.clear();
    if (!RefreshFields()) {
        return;
    }
    m_szPath = m_strFolder;
    PushFields();
    if (Model().TextLength(kExtensionEdit) != 0) {
        RefreshFields();
        m_szMask = "*." + m_strExtension;
        PushFields();
    } else {
        m_szMask = "*.*";
    }
}

void CRenameDlg::ListFolder() {
    Model().ResetContent(kCandidateList);
    m_orderKeys.clear();
    if (m_szPath.empty()) {
        ShowCount(0, false);
        return;
    }
    // One open folder for the listing and the type of every entry in it, opened as the
    // run and the preview open it: by the system, as typed, so that "chosen/lnk/.." is
    // the folder above where the link leads. The root tells itself ("/tmp/.." has no back
    // entry).
    // A folder that cannot be opened or read lists nothing.
    std::unique_ptr<IFolder> folder = FolderOrUnopened(m_fs.OpenFolder(m_szPath));
    ArrangeList(folder->Enumerate(m_szMask).ValueOr({}), *folder);
}

EntryKind CRenameDlg::KindOfEntry(int index) const {
    return static_cast<EntryKind>(Model().EntryTag(kCandidateList, index));
}

void CRenameDlg::ArrangeList(std::vector<FoundEntry> entries, IFolder& folder) {
    CandidateEntries listed = ArrangeCandidates(std::move(entries), folder, m_listOrder);
    m_orderKeys = std::move(listed.keys);
    const int count = static_cast<int>(listed.texts.size());
    Model().ReplaceEntries(kCandidateList, std::move(listed.texts), std::move(listed.kinds));
    ShowCount(count, listed.back);
}

void CRenameDlg::ShowCount(int entryCount, bool back) {
    if (Model().TextLength(kExtensionEdit) == 0) {
        Model().SetText(kCountLabel, std::to_string(entryCount - (back ? 1 : 0)) + " 個");
        Model().SetText(kCountCaption, text::kObjectCount);
    } else {
        Model().SetText(kCountLabel, std::to_string(entryCount) + " 個");
        Model().SetText(kCountCaption, text::kFileCount);
    }
}

// The drive listing gives "[-volume-]" entries; each becomes "volume ドライブ".
void CRenameDlg::ListDrives() {
    DialogModel& model = Model();
    constexpr auto kDrive = static_cast<std::uint8_t>(EntryKind::Drive);
    model.AddDriveEntries(kCandidateList, m_system.DriveList().ValueOr({}), kDrive);
    for (int index = 0; index < model.Count(kCandidateList); ++index) {
        const std::string listed = model.EntryText(kCandidateList, index);
        std::string entry = listed.substr(2, listed.size() - 4) + text::kDriveSuffix;
        if (entry[0] >= 'a' && entry[0] <= 'z') {
            entry[0] = static_cast<char>(entry[0] - 'a' + 'A');
        }
        model.Delete(kCandidateList, index);
        model.InsertAt(kCandidateList, index, entry, kDrive);
    }
}

void CRenameDlg::OnFolderFieldChanged() {
    if (Model().TextLength(kFolderEdit) != 0) {
        BuildSearchPattern();
        ListFolder();
    } else {
        Model().ResetContent(kCandidateList);
        m_orderKeys.clear();
        Model().SetText(kCountLabel, "0 個");
        Model().SetText(kCountCaption, text::kObjectCount);
        ListDrives();
    }
}

// Typing past five clears the whole field: the extension never stays longer than five
// when typed, counted as the legacy code page counts (two full-width letters are four),
// also when one wide character jumps from five to seven.
void CRenameDlg::OnExtensionFieldChanged() {
    if (CodePageLength(Model().Text(kExtensionEdit)) > kLongestTypedExtension) {
        RefreshFields();
        m_strExtension.clear();
        PushFields();
    }
    OnFolderFieldChanged();
}

}  // namespace morvane
