// The order the candidate list shows its files in, chosen from the list's context menu:
// by name (the list's own order, the default), natural, by modified time, by date taken,
// by size, each of them reversed on request. Folders stay on top. The choice is kept for
// the next start in a small file of its own beside the settings file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FileSystem.h"

namespace morvane {

enum class OrderKind : std::uint8_t { Name, Natural, Modified, Taken, Size };

struct ListOrder {
    OrderKind kind = OrderKind::Name;
    bool reversed = false;
    bool operator==(const ListOrder&) const = default;
};

// The order file's content, and back: a short INI text; anything unreadable or unknown
// reads as the default.
std::string FormatListOrder(ListOrder order);
ListOrder ParseListOrder(std::string_view content);

// What a file was ordered by.
struct OrderKey {
    enum class Source : std::uint8_t { None, Taken, Modified, Size };
    Source source = Source::None;
    bool utc = false;        // the seconds are a moment in UTC, shown on the user's clock
    std::int64_t value = 0;  // bytes, or seconds from 1970-01-01 00:00 (CivilTime.h)
    std::int32_t nanoseconds = 0;
};

// The key as the user reads it, with where it came from: "2024/05/01 12:34:56.120
// (撮影日時)", "2024/05/01 12:34:56 (更新日時)", "1,234 バイト"; empty for none.
std::string OrderKeyText(const OrderKey& key);

// Puts the files, given in name order (in any order for the natural order, which is
// total), into the order chosen; keys gets each file's key in the new order, and stays
// empty for the name orders, which have no other key. Ties keep name order, and reversing
// reverses the whole, so the order is the same on every run.
void OrderFiles(ListOrder order, std::vector<FoundEntry*>& files, IFolder& folder,
                std::vector<OrderKey>& keys);
// Folders stay in name order, except that the natural order orders them too.
void OrderFolders(ListOrder order, std::vector<FoundEntry*>& folders);

}  // namespace morvane
