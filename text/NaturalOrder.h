// The natural order of names, as a person reads them: runs of digits compare by their
// value (a2 < a10 < a100), full-width digits ０-９ count as digits, letters compare without
// case, and full-width letters and half-width katakana as their usual widths. Names that
// compare alike so far (a01 and a1, A and a) are told apart by their bytes, so the order is
// total and the same on every run. A name that is not valid UTF-8 sorts after every valid
// one, by its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// A byte string whose plain byte order (shorter first where one is the other's start) is
// the natural order of the names it was made from. Making keys once and comparing bytes
// is what lets a large folder sort as fast as by bytes.
std::string NaturalSortKey(std::string_view name);

// Negative, zero or positive as a sorts before, with or after b; zero only when the two
// names are the same bytes.
int CompareNatural(std::string_view a, std::string_view b);

// The positions of names in natural order: names[order[0]] comes first.
std::vector<std::size_t> NaturalOrderOf(const std::vector<std::string_view>& names);

// The natural order of many names, made once: a key for each name, then a sort on the keys
// eight bytes at a time, so that a large folder sorts about as fast as by bytes.
class NaturalOrdering {
  public:
    using NameAt = std::function<std::string_view(std::size_t)>;
    // nameAt(i) gives name i, for every i below count; it is asked once for each name's key
    // and again for names whose keys are alike, while the order is made.
    NaturalOrdering(std::size_t count, const NameAt& nameAt);
    ~NaturalOrdering();
    NaturalOrdering(const NaturalOrdering&) = delete;
    NaturalOrdering& operator=(const NaturalOrdering&) = delete;

    // The position of the name that comes k-th.
    std::size_t operator[](std::size_t k) const { return m_items[k].index; }

  private:
    // Sixteen bytes a name, since a large folder's sort is as fast as the memory it touches.
    struct Item {
        std::uint64_t chunk;  // eight bytes of the key from the position being sorted on
        std::uint32_t at;     // where the rest of the key is kept
        std::uint32_t index;  // the name's position
    };
    std::uint32_t LengthOf(const Item& item) const;
    std::string_view KeyFrom(const Item& item, std::size_t from) const;
    void SortOnChunks(Item* begin, Item* end, const NameAt& nameAt, std::size_t from);

    std::vector<Item> m_items;
    std::unique_ptr<char[]> m_rests;
};

// Puts items into the natural order of their names where they stand, without copying the
// names or the items: nameOf(item) gives an item's name.
template <typename T, typename NameOf>
void SortNaturally(std::vector<T>& items, NameOf nameOf) {
    const NaturalOrdering ordering(
        items.size(), [&](std::size_t i) { return std::string_view(nameOf(items[i])); });
    // Each cycle of the order moves round once.
    std::vector<bool> placed(items.size());
    for (std::size_t start = 0; start < items.size(); ++start) {
        if (placed[start]) {
            continue;
        }
        T held = std::move(items[start]);
        std::size_t at = start;
        for (std::size_t from = ordering[at]; from != start; from = ordering[at]) {
            items[at] = std::move(items[from]);
            placed[at] = true;
            at = from;
        }
        items[at] = std::move(held);
        placed[at] = true;
    }
}

}  // namespace morvane
