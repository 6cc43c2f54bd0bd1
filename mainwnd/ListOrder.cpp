/*
 * Sorts a folder's entries by the chosen order, and turns that choice into a short INI text and
 * back. OrderFiles reads one key per file through KeyOf, sorts positions by KeyLess, then
 * rearranges files and keys together, so that an index means the same file in both. OrderKeyText
 * turns such a key into the text shown. Modified-time keys stay in UTC until shown, while the
 * order by date taken puts its keys on the wall clock before comparing them.
 */
#include "ListOrder.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

#include "CivilTime.h"
#include "DateTaken.h"
#include "NaturalOrder.h"

namespace morvane {
namespace {

struct OrderName {
    OrderKind kind;
    std::string_view name;
};
// Each kind needs its row: FormatListOrder writes no Order line for a kind missing here, and
// ParseListOrder would read such a file as the default.
constexpr OrderName kOrderNames[] = {
    {OrderKind::Name, "Name"},   {OrderKind::Natural, "Natural"}, {OrderKind::Modified, "Modified"},
    {OrderKind::Taken, "Taken"}, {OrderKind::Size, "Size"},
};
constexpr std::string_view kSection = "[List]";
constexpr std::string_view kOrderKey = "Order=";
constexpr std::string_view kReversedKey = "Reversed=";

std::string_view Trimmed(std::string_view line) {
    // Only the end is trimmed, which lets CR LF files through; a line with leading spaces matches
    // no key.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
        line.remove_suffix(1);
    }
    return line;
}

// In place, without copies of the names: a folder's natural order costs about what its
// name order does.
void SortEntriesNaturally(std::vector<FoundEntry*>& entries) {
    SortNaturally(entries,
                  [](const FoundEntry* entry) -> const std::string& { return entry->name; });
}

OrderKey ModifiedKey(const FileStamp& stamp) {
    // Left in UTC, since wall time repeats an hour when clocks are set back and would mix up files
    // from that hour; the flag has OrderKeyText convert it.
    return OrderKey{OrderKey::Source::Modified, true, stamp.modifiedSeconds,
                    stamp.modifiedNanoseconds};
}

// The date taken from the file's own metadata, else its modified time, both on the wall
// clock: a camera records its own clock's time, so that is the scale they share.
OrderKey TakenKey(IFolder& folder, const std::string& name) {
    const Result<std::unique_ptr<IReadableFile>> file = folder.OpenForReading(name);
    if (!file) {
        const Result<FileStamp> stamp = folder.Stamp(name);
        if (!stamp) {
            return OrderKey{};
        }
        // Already on the wall clock, so utc is false; true would make OrderKeyText shift it a
        // second time.
        return OrderKey{OrderKey::Source::Modified, false, LocalWallSeconds(stamp->modifiedSeconds),
                        stamp->modifiedNanoseconds};
    }
    // The size is held at 0 or above before the cast, because a negative one would become a huge
    // unsigned length.
    HeaderBytes bytes(
        [&file](std::uint64_t offset, char* into, std::size_t size) {
            // A read error ends the header where it happens, as the end of the file would.
            return file->ReadAt(offset, into, size).ValueOr(0);
        },
        static_cast<std::uint64_t>(std::max<std::int64_t>(file->Stamp().size, 0)));
    if (const std::optional<TakenDate> taken = ReadDateTaken(bytes)) {
        const std::int64_t wall = taken->clock == TakenDate::Clock::Utc
                                      ? LocalWallSeconds(taken->seconds)
                                      : taken->seconds;
        return OrderKey{OrderKey::Source::Taken, false, wall, taken->nanoseconds};
    }
    return OrderKey{OrderKey::Source::Modified, false,
                    LocalWallSeconds(file->Stamp().modifiedSeconds),
                    file->Stamp().modifiedNanoseconds};
}

OrderKey KeyOf(OrderKind kind, IFolder& folder, const std::string& name) {
    switch (kind) {
        case OrderKind::Taken:
            return TakenKey(folder, name);
        case OrderKind::Modified:
        case OrderKind::Size: {
            const Result<FileStamp> stamp = folder.Stamp(name);
            if (!stamp) {
                return OrderKey{};
            }
            return kind == OrderKind::Size ? OrderKey{OrderKey::Source::Size, false, stamp->size, 0}
                                           : ModifiedKey(*stamp);
        }
        case OrderKind::Name:
        case OrderKind::Natural:
            return OrderKey{};
    }
    return OrderKey{};
}

// Files whose key cannot be read come first.
bool KeyLess(const OrderKey& a, const OrderKey& b) {
    // An unreadable key ranks at the lowest value, not at its stored 0, which would put it after
    // dates before 1970, whose seconds are negative. Otherwise the source is ignored, so dates
    // taken and modified times share one scale.
    const auto rank = [](const OrderKey& key) {
        return key.source == OrderKey::Source::None ? std::numeric_limits<std::int64_t>::min()
                                                    : key.value;
    };
    if (rank(a) != rank(b)) {
        return rank(a) < rank(b);
    }
    return a.nanoseconds < b.nanoseconds;
}

// "1,234,567"
std::string WithThousands(std::int64_t value) {
    std::string digits = std::to_string(value);
    // Commas go in from the right, so the places still to come do not shift: 1234567 becomes
    // 1234,567 with at = 7, then 1,234,567 with at = 4. Counting from first keeps a comma from
    // following a minus sign.
    const std::size_t first = digits[0] == '-' ? 1 : 0;
    for (std::size_t at = digits.size(); at > first + 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    return digits;
}

}  // namespace

std::string FormatListOrder(ListOrder order) {
    std::string content(kSection);
    for (const OrderName& name : kOrderNames) {
        if (name.kind == order.kind) {
            content += "\n" + std::string(kOrderKey) + std::string(name.name);
        }
    }
    content += "\n" + std::string(kReversedKey) + (order.reversed ? "1" : "0") + "\n";
    return content;
}

ListOrder ParseListOrder(std::string_view content) {
    ListOrder order;
    bool known = false;
    bool inSection = false;
    while (!content.empty()) {
        const std::size_t end = std::min(content.find('\n'), content.size());
        const std::string_view line = Trimmed(content.substr(0, end));
        // The last line may lack its line end; end + 1 would then lie past the content, which
        // remove_prefix does not allow.
        content.remove_prefix(std::min(end + 1, content.size()));
        if (line.starts_with("[")) {
            inSection = line == kSection;
        } else if (inSection && line.starts_with(kOrderKey)) {
            const std::string_view value = line.substr(kOrderKey.size());
            const auto* found = std::find_if(std::begin(kOrderNames), std::end(kOrderNames),
                                             [&](const OrderName& n) { return n.name == value; });
            if (found == std::end(kOrderNames)) {
                // A bad value discards the whole choice, the reversal included, while unknown keys
                // and other sections are passed over.
                return ListOrder{};
            }
            order.kind = found->kind;
            known = true;
        } else if (inSection && line.starts_with(kReversedKey)) {
            const std::string_view value = line.substr(kReversedKey.size());
            if (value != "0" && value != "1") {
                return ListOrder{};
            }
            order.reversed = value == "1";
        }
    }
    // Reversed=1 without an Order line does not count.
    return known ? order : ListOrder{};
}

std::string OrderKeyText(const OrderKey& key) {
    switch (key.source) {
        case OrderKey::Source::None:
            return {};
        case OrderKey::Source::Size:
            return WithThousands(key.value) + " バイト";
        case OrderKey::Source::Taken:
        case OrderKey::Source::Modified:
            break;
    }
    const BrokenDownTime time = WallTimeOf(key.utc ? LocalWallSeconds(key.value) : key.value);
    char text[64];
    int length = std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", time.year,
                               time.month, time.day, time.hour, time.minute, time.second);
    std::string shown(text, static_cast<std::size_t>(std::max(length, 0)));
    if (key.nanoseconds != 0) {
        // Leading zeros keep the scale: 5000000 gives .005000000, cut down to .005.
        std::snprintf(text, sizeof text, ".%09d", static_cast<int>(key.nanoseconds));
        std::string fraction(text);
        while (fraction.size() > 2 && fraction.back() == '0') {
            fraction.pop_back();
        }
        shown += fraction;
    }
    return shown + (key.source == OrderKey::Source::Taken ? " (撮影日時)" : " (更新日時)");
}

void OrderFiles(ListOrder order, std::vector<FoundEntry*>& files, IFolder& folder,
                std::vector<OrderKey>& keys) {
    keys.clear();
    switch (order.kind) {
        case OrderKind::Name:
            break;
        case OrderKind::Natural:
            SortEntriesNaturally(files);
            break;
        case OrderKind::Modified:
        case OrderKind::Taken:
        case OrderKind::Size: {
            keys.resize(files.size());
            // Positions are sorted instead of the files, so one permutation serves both lists:
            // sizes 30, 10, 20 give 1, 2, 0. With the keys read beforehand, no comparison touches
            // the disk, and a file changed meanwhile cannot upset the sort.
            std::vector<std::size_t> positions(files.size());
            for (std::size_t i = 0; i < files.size(); ++i) {
                keys[i] = KeyOf(order.kind, folder, files[i]->name);
                positions[i] = i;
            }
            // Must be stable, or files with equal keys would lose the name order they came in.
            std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
                return KeyLess(keys[a], keys[b]);
            });
            std::vector<FoundEntry*> sortedFiles;
            std::vector<OrderKey> sortedKeys;
            sortedFiles.reserve(files.size());
            sortedKeys.reserve(files.size());
            for (const std::size_t i : positions) {
                sortedFiles.push_back(files[i]);
                sortedKeys.push_back(keys[i]);
            }
            files = std::move(sortedFiles);
            keys = std::move(sortedKeys);
            break;
        }
    }
    // Both lists turn together, and files without a readable key, first until now, end up last.
    // For the name orders keys is empty and stays so.
    if (order.reversed) {
        std::reverse(files.begin(), files.end());
        std::reverse(keys.begin(), keys.end());
    }
}

void OrderFolders(ListOrder order, std::vector<FoundEntry*>& folders) {
    // Only the kind counts here: order.reversed leaves the folders as they are.
    if (order.kind == OrderKind::Natural) {
        SortEntriesNaturally(folders);
    }
}

}  // namespace morvane
