// The candidate list: a folder's entries that match the extension field, sub-folders
// first and marked, or the drives when the folder field is empty.
#include <utility>

#include "CRenameDlg.h"
#include "CodePageLength.h"
#include "NameOrder.h"
#include "ResourceIds.h"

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
    std::unique_ptr<IFolder> folder = m_fs.OpenFolder(m_szPath);
    ArrangeList(folder->Enumerate(m_szMask), *folder);
}

bool CRenameDlg::IsFolderEntry(const FoundEntry& entry, IFolder& folder) {
    // Its attributes may not be readable, and an unreadable entry reads as a folder.
    if (entry.name == text::kNeverFolder) {
        return false;
    }
    switch (entry.type) {
        case FoundEntry::Type::Directory:
            return true;
        case FoundEntry::Type::Other:
            return false;
        case FoundEntry::Type::Unknown:
            return (folder.GetAttributes(entry.name) & kAttrDirectory) != 0;
    }
    return true;
}

EntryKind CRenameDlg::KindOfEntry(int index) const {
    return static_cast<EntryKind>(Model().EntryTag(kCandidateList, index));
}

// Sorts once, drops ".", moves the folders to the top in their sorted order, marks them,
// and shows the count: the result of sorted insertion followed by the passes over the
// list, in linear time after the sort.
void CRenameDlg::ArrangeList(std::vector<FoundEntry> entries, IFolder& folder) {
    // Folders are few: they are gathered first, the files then move in after them, each
    // in the order chosen.
    std::vector<FoundEntry*> folders;
    std::vector<FoundEntry*> files;
    files.reserve(entries.size());
    const auto place = [&](FoundEntry* entry) {
        (IsFolderEntry(*entry, folder) ? folders : files).push_back(entry);
    };
    if (m_listOrder.kind == OrderKind::Natural) {
        // The natural order is total and made below: name order first would be lost work.
        for (FoundEntry& entry : entries) {
            if (entry.name != ".") {
                place(&entry);
            }
        }
    } else {
        for (const NameSortItem& item : InNameOrder(entries)) {
            place(item.entry);
        }
    }
    OrderFolders(m_listOrder, folders);
    std::vector<OrderKey> fileKeys;
    OrderFiles(m_listOrder, files, folder, fileKeys);

    std::vector<std::string> texts;
    std::vector<std::uint8_t> kinds;
    texts.reserve(folders.size() + files.size());
    kinds.reserve(folders.size() + files.size());
    bool back = false;
    for (const FoundEntry* entry : folders) {
        if (entry->name == "..") {
            texts.emplace_back(text::kBackEntry);
            kinds.push_back(static_cast<std::uint8_t>(EntryKind::Back));
            back = true;
        } else {
            texts.push_back(std::string(text::kFolderMark) + " " + entry->name);
            kinds.push_back(static_cast<std::uint8_t>(EntryKind::Folder));
        }
    }
    for (FoundEntry* entry : files) {
        texts.push_back(std::move(entry->name));
        kinds.push_back(static_cast<std::uint8_t>(EntryKind::File));
    }
    // The name orders have no keys to show, and a large folder is spared a list of none.
    m_orderKeys.clear();
    if (!fileKeys.empty()) {
        m_orderKeys.assign(folders.size(), OrderKey{});
        m_orderKeys.insert(m_orderKeys.end(), fileKeys.begin(), fileKeys.end());
    }
    const int count = static_cast<int>(texts.size());
    Model().ReplaceEntries(kCandidateList, std::move(texts), std::move(kinds));
    ShowCount(count, back);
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
    model.AddDriveEntries(kCandidateList, m_fs.DriveList(), kDrive);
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
