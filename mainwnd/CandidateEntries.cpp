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
        case FoundEntry::Type::Unknown:
            return (folder.GetAttributes(entry.name) & kAttrDirectory) != 0;
    }
    return true;
}

}  // namespace

CandidateEntries ListCandidates(IFolder& folder, const std::string& mask, ListOrder order) {
    std::vector<FoundEntry> entries = folder.Enumerate(mask);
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
    listed.texts.reserve(folders.size() + files.size());
    listed.isFile.reserve(folders.size() + files.size());
    for (const FoundEntry* entry : folders) {
        listed.texts.push_back(entry->name == ".."
                                   ? std::string(text::kBackEntry)
                                   : std::string(text::kFolderMark) + " " + entry->name);
        listed.isFile.push_back(false);
    }
    for (FoundEntry* entry : files) {
        listed.texts.push_back(std::move(entry->name));
        listed.isFile.push_back(true);
    }
    if (!fileKeys.empty()) {
        listed.keys.assign(folders.size(), OrderKey{});
        listed.keys.insert(listed.keys.end(), fileKeys.begin(), fileKeys.end());
    }
    return listed;
}

}  // namespace morvane
