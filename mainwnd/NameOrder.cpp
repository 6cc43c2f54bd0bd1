#include "NameOrder.h"

#include <algorithm>
#include <string_view>

#include "DialogModel.h"

namespace morvane {
namespace {

using Items = std::vector<NameSortItem>::iterator;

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

// The list order (ASCII letters folded, ties by the raw bytes) as a sort on integer keys
// eight bytes at a time: names sharing their first eight bytes are sorted again on the
// next eight, so long shared starts ("Photo_0000…") cost no byte-by-byte comparisons.
void SortInListOrder(Items begin, Items end, std::size_t from) {
    bool oneKey = true;  // names of one folder often share their first bytes ("Photo_00…")
    for (auto item = begin; item != end; ++item) {
        item->key = NameChunk(item->entry->name, from);
        oneKey = oneKey && item->key == begin->key;
    }
    if (!oneKey) {
        std::sort(begin, end,
                  [](const NameSortItem& a, const NameSortItem& b) { return a.key < b.key; });
    }
    for (auto run = begin; run != end;) {
        auto runEnd = run + 1;
        while (runEnd != end && runEnd->key == run->key) {
            ++runEnd;
        }
        if (runEnd - run > 1) {
            if (run->entry->name.size() <= from + 8) {
                // Equal keys with the name ended: equal but for letter case.
                std::sort(run, runEnd, [](const NameSortItem& a, const NameSortItem& b) {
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

// ".." goes to its place in the order afterwards, as sorted insertion puts it.
std::vector<NameSortItem> InNameOrder(std::vector<FoundEntry>& entries) {
    std::vector<NameSortItem> items;
    items.reserve(entries.size());
    FoundEntry* parent = nullptr;
    for (FoundEntry& entry : entries) {
        if (entry.name == "..") {
            parent = &entry;
        } else if (entry.name != ".") {
            items.push_back(NameSortItem{0, &entry});
        }
    }
    SortInListOrder(items.begin(), items.end(), 0);
    if (parent != nullptr) {
        const auto place = std::upper_bound(items.begin(), items.end(), parent->name,
                                            [](const std::string& name, const NameSortItem& item) {
                                                return ListOrderLess(name, item.entry->name);
                                            });
        items.insert(place, NameSortItem{0, parent});
    }
    return items;
}

}  // namespace morvane
