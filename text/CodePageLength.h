// How long a text is as the legacy code page counts it. The fields' limits come from a
// program whose text was Shift-JIS: one for an ASCII character and for a half-width
// katakana (U+FF61 to U+FF9F), two for any other character. So the new-name field holds
// 25 letters or 12 kana, on every system, whatever bytes UTF-8 spends on them.
#pragma once

#include <cstddef>
#include <string_view>

namespace morvane {

// text is UTF-8. A byte that starts no valid character counts one: a folder named in
// another character set (Shift-JIS or EUC-JP bytes kept as they are) counts its bytes,
// which is what the legacy code page counts for it.
std::size_t CodePageLength(std::string_view text);

}  // namespace morvane
