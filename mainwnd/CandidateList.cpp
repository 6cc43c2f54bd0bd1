// The candidate list: a folder's entries that match the extension field, sub-folders
// first and marked, or the drives when the folder field is empty.
#include <algorithm>
#include <iterator>

#include "mainwnd/CRenameDlg.h"
#include "platform/CodePageLength.h"
#include "res/ResourceIds.h"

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
        m_szExt = m_strExtension;
        PushFields();
        m_szMask = "*." + m_szExt;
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

namespace {

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Eight bytes of a name from a position on, ASCII letters folded, in one integer that
// orders as the bytes do; a name that ends early is padded with zeros, which no name
// holds, so it orders first as a shorter name does.
std::uint64_t NameChunk(std::string_view name, std::size_t from) {
    std::uint64_t key = 0;
    for (std::size_t i = from; i < from + 8; ++i) {
        const char c = i < name.size() ? FoldAscii(name[i]) : '\0';
        key = key << 8 | static_cast<unsigned char>(c);
    }
    return key;
}

struct SortItem {
    std::uint64_t key;
    FoundEntry* entry;
};

// The list order (ASCII letters folded, ties by the raw bytes) as a sort on integer keys
// eight bytes at a time: names sharing their first eight bytes are sorted again on the
// next eight, so long shared starts ("Photo_0000…") cost no byte-by-byte comparisons.
void SortInListOrder(std::vector<SortItem>::iterator begin, std::vector<SortItem>::iterator end,
                     std::size_t from) {
    for (auto item = begin; item != end; ++item) {
        item->key = NameChunk(item->entry->name, from);
    }
    std::sort(begin, end, [](const SortItem& a, const SortItem& b) { return a.key < b.key; });
    for (auto run = begin; run != end;) {
        auto runEnd = run + 1;
        while (runEnd != end && runEnd->key == run->key) {
            ++runEnd;
        }
        if (runEnd - run > 1) {
            if (run->entry->name.size() <= from + 8) {
                // Equal keys with the name ended: equal but for letter case.
                std::sort(run, runEnd, [](const SortItem& a, const SortItem& b) {
                    return a.entry->name < b.entry->name;
                });
            } else {
                SortInListOrder(run, runEnd, from + 8);
            }
        }
        run = runEnd;
    }
}

}  // namespace

// Sorts once, drops ".", moves the folders to the top in their sorted order, marks them,
// and shows the count: the result of sorted insertion followed by the passes over the
// list, in linear time after the sort.
void CRenameDlg::ArrangeList(std::vector<FoundEntry> entries, IFolder& folder) {
    // "." is dropped; ".." goes to its place in the order afterwards.
    std::vector<FoundEntry*> names;
    names.reserve(entries.size());
    FoundEntry* parent = nullptr;
    for (FoundEntry& entry : entries) {
        if (entry.name == "..") {
            parent = &entry;
        } else if (entry.name != ".") {
            names.push_back(&entry);
        }
    }
    std::vector<SortItem> items;
    items.reserve(entries.size());
    for (FoundEntry* entry : names) {
        items.push_back(SortItem{0, entry});
    }
    SortInListOrder(items.begin(), items.end(), 0);
    if (parent != nullptr) {
        const auto place = std::upper_bound(items.begin(), items.end(), parent->name,
                                            [](const std::string& name, const SortItem& item) {
                                                return ListOrderLess(name, item.entry->name);
                                            });
        items.insert(place, SortItem{0, parent});
    }

    // Folders are few: they are gathered first, the files then move in after them, each
    // in the order chosen.
    std::vector<FoundEntry*> folders;
    std::vector<FoundEntry*> files;
    files.reserve(items.size());
    for (const SortItem& item : items) {
        (IsFolderEntry(*item.entry, folder) ? folders : files).push_back(item.entry);
    }
    OrderFolders(m_listOrder, folders);
    std::vector<OrderKey> fileKeys;
    OrderFiles(m_listOrder, files, folder, fileKeys);

    std::vector<std::string> texts;
    std::vector<std::uint8_t> kinds;
    texts.reserve(items.size());
    kinds.reserve(items.size());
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
    m_orderKeys.assign(folders.size(), OrderKey{});
    m_orderKeys.insert(m_orderKeys.end(), fileKeys.begin(), fileKeys.end());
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
        m_szItem = model.EntryText(kCandidateList, index);
        std::string volume = m_szItem.substr(2, m_szItem.size() - 4);
        m_szItem = volume + text::kDriveSuffix;
        if (m_szItem[0] >= 'a' && m_szItem[0] <= 'z') {
            m_szItem[0] = static_cast<char>(m_szItem[0] - 'a' + 'A');
        }
        model.Delete(kCandidateList, index);
        model.InsertAt(kCandidateList, index, m_szItem, kDrive);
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
