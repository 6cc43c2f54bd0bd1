#include "CandidateEntries.h"

#include "CRenameDlg.h"
#include "NameOrder.h"

namespace morvane {

namespace {

// Its attributes may not be readable, and an unreadable entry reads as a folder.
bool IsFolderEntry(const FoundEntry& entry, IFolder& folder) {
    if (entry.name == text::kNeverFolder) {
        return false;
    }
    switch (entry.type) {
        case FoundEntry::Type::Directory:
            return true;
        case FoundEntry::Type::Other:
            return false;
        case FoundEntry::Type::Unknown: {
            const Result<std::uint32_t> attributes = folder.GetAttributes(entry.name);
            return !attributes || (*attributes & kAttrDirectory) != 0;
        }
    }
    return true;
}

}  // namespace

CandidateEntries ListCandidates(IFolder& folder, const std::string& mask, ListOrder order) {
    // A folder that cannot be read lists nothing.
    return ArrangeCandidates(folder.Enumerate(mask).ValueOr({}), folder, order);
}

// Sorts once, drops ".", moves the folders to the top in their sorted order and marks
// them: the result of sorted insertion followed by the passes over the list, in linear
// time after the sort. Folders are few: they are gathered first, the files then move in
// after them, each in the order chosen.
CandidateEntries ArrangeCandidates(std::vector<FoundEntry> entries, IFolder& folder,
                                   ListOrder order) {
    std::vector<FoundEntry*> folders;
    std::vector<FoundEntry*> files;
    files.reserve(entries.size());
    const auto place = [&](FoundEntry* entry) {
        (IsFolderEntry(*entry, folder) ? folders : files).push_back(entry);
    };
    if (order.kind == OrderKind::Natural) {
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
    OrderFolders(order, folders);
    std::vector<OrderKey> fileKeys;
    OrderFiles(order, files, folder, fileKeys);

    CandidateEntries listed;
    const std::size_t count = folders.size() + files.size();
    listed.texts.reserve(count);
    listed.kinds.reserve(count);
    listed.isFile.reserve(count);
    for (const FoundEntry* entry : folders) {
        const bool back = entry->name == "..";
        listed.texts.push_back(back ? std::string(text::kBackEntry)
                                    : std::string(text::kFolderMark) + " " + entry->name);
        listed.kinds.push_back(
            static_cast<std::uint8_t>(back ? EntryKind::Back : EntryKind::Folder));
        listed.isFile.push_back(false);
        listed.back = listed.back || back;
    }
    for (FoundEntry* entry : files) {
        listed.texts.push_back(std::move(entry->name));
        listed.kinds.push_back(static_cast<std::uint8_t>(EntryKind::File));
        listed.isFile.push_back(true);
    }
    // The name orders have no keys to show, and a large folder is spared a list of none.
    if (!fileKeys.empty()) {
        listed.keys.assign(folders.size(), OrderKey{});
        listed.keys.insert(listed.keys.end(), fileKeys.begin(), fileKeys.end());
    }
    return listed;
}

}  // namespace morvane
