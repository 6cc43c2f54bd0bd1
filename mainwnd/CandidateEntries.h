// A folder's candidates as the main window's list arranges them, for the list and for a
// program without it: the entries matching the mask but ".", sub-folders first and marked
// ("<<ﾌｫﾙﾀﾞ>> name", ".." as the back entry), then the files in the order chosen. A plan
// made from these is the plan the window makes from its list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "ListOrder.h"

namespace morvane {

struct CandidateEntries {
    std::vector<std::string> texts;   // as the list shows them
    std::vector<std::uint8_t> kinds;  // per entry, its EntryKind
    std::vector<bool> isFile;         // a folder or back entry names no file
    std::vector<OrderKey> keys;       // per entry under an order by a key; empty otherwise
    bool back = false;                // the list holds the back entry
};

// Arranges what the folder's listing found.
CandidateEntries ArrangeCandidates(std::vector<FoundEntry> entries, IFolder& folder,
                                   ListOrder order);
CandidateEntries ListCandidates(IFolder& folder, const std::string& mask, ListOrder order);

}  // namespace morvane
