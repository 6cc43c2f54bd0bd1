// The candidate list: a folder's entries that match the extension field, sub-folders
// first and marked, or the drives when the folder field is empty.
#include <algorithm>
#include <iterator>

#include "mainwnd/CRenameDlg.h"
#include "res/ResourceIds.h"

namespace morvane {

using namespace res;

namespace {

constexpr int kLongestTypedExtension = 5;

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
        m_szExt = m_strExtension;
        PushFields();
        m_szMask = "*." + m_szExt;
    } else {
        m_szMask = "*.*";
    }
}

void CRenameDlg::ListFolder() {
    Model().ResetContent(kCandidateList);
    std::vector<FoundEntry> entries;
    if (!m_szPath.empty()) {
        entries = m_fs.Enumerate(m_szPath, m_szMask);
    }
    ArrangeList(std::move(entries));
}

bool CRenameDlg::IsFolderEntry(const FoundEntry& entry, const std::string& folder) {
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
            return (m_fs.GetAttributes(JoinPath(folder, entry.name)) & kAttrDirectory) != 0;
    }
    return true;
}

// Sorts once, drops ".", moves the folders to the top in their sorted order, marks them,
// and shows the count: the result of sorted insertion followed by the passes over the
// list, in linear time after the sort.
void CRenameDlg::ArrangeList(std::vector<FoundEntry> entries) {
    std::sort(entries.begin(), entries.end(), [](const FoundEntry& a, const FoundEntry& b) {
        return ListOrderLess(a.name, b.name);
    });
    RefreshFields();
    const std::string folder = m_strFolder;
    PushFields();

    std::vector<std::string> folders;
    std::vector<std::string> others;
    bool back = false;
    for (FoundEntry& entry : entries) {
        if (entry.name == ".") {
            continue;
        }
        if (!IsFolderEntry(entry, folder)) {
            others.push_back(std::move(entry.name));
        } else if (entry.name == "..") {
            folders.emplace_back(text::kBackEntry);
            back = true;
        } else {
            folders.push_back(std::string(text::kFolderMark) + " " + entry.name);
        }
    }
    folders.reserve(folders.size() + others.size());
    std::move(others.begin(), others.end(), std::back_inserter(folders));
    const int count = static_cast<int>(folders.size());
    Model().ReplaceEntries(kCandidateList, std::move(folders));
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
    model.AddDriveEntries(kCandidateList, m_fs.DriveList());
    for (int index = 0; index < model.Count(kCandidateList); ++index) {
        m_szItem = model.EntryText(kCandidateList, index);
        std::string volume = m_szItem.substr(2, m_szItem.size() - 4);
        m_szItem = volume + text::kDriveSuffix;
        if (m_szItem[0] >= 'a' && m_szItem[0] <= 'z') {
            m_szItem[0] = static_cast<char>(m_szItem[0] - 'a' + 'A');
        }
        model.Delete(kCandidateList, index);
        model.InsertAt(kCandidateList, index, m_szItem);
    }
}

void CRenameDlg::OnFolderFieldChanged() {
    if (Model().TextLength(kFolderEdit) != 0) {
        BuildSearchPattern();
        ListFolder();
    } else {
        Model().ResetContent(kCandidateList);
        Model().SetText(kCountLabel, "0 個");
        Model().SetText(kCountCaption, text::kObjectCount);
        ListDrives();
    }
}

// Typing past five bytes clears the whole field: the extension never stays longer than
// five bytes when typed, also when one multibyte character jumps past six.
void CRenameDlg::OnExtensionFieldChanged() {
    if (Model().TextLength(kExtensionEdit) > kLongestTypedExtension) {
        RefreshFields();
        m_strExtension.clear();
        PushFields();
    }
    OnFolderFieldChanged();
}

}  // namespace morvane
