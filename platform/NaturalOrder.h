// The natural order of names, as a person reads them: runs of digits compare by their
// value (a2 < a10 < a100), full-width digits ０-９ count as digits, letters compare without
// case, and full-width letters and half-width katakana as their usual widths. Names that
// compare alike so far (a01 and a1, A and a) are told apart by their bytes, so the order is
// total and the same on every run. A name that is not valid UTF-8 sorts after every valid
// one, by its bytes.
#pragma once

#include <cstddef>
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

}  // namespace morvane
