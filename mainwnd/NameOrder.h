// The list's own name order (ASCII letters without case, ties by the raw bytes), the order
// the list box's sorted insertion keeps, made for a whole folder at once.
#pragma once

#include <cstdint>
#include <vector>

#include "FileSystem.h"

namespace morvane {

struct NameSortItem {
    std::uint64_t key;  // the sort's own, eight bytes of the name at a time
    FoundEntry* entry;
};

// The entries but "." in name order, ".." in its place among them.
std::vector<NameSortItem> InNameOrder(std::vector<FoundEntry>& entries);

}  // namespace morvane
