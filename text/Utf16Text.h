// Text crosses the Windows API as UTF-16 and lives in the program as UTF-8. A Windows
// name may hold a lone surrogate, which no UTF-8 can spell; it is kept as the three bytes
// its code point would take (the WTF-8 form), so every name comes back as it went out.
#pragma once

#include <string>
#include <string_view>

namespace morvane {

std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);
// True when text is UTF-8 as a strict decoder reads it (no surrogates, no long forms).
bool IsStrictUtf8(std::string_view text);

}  // namespace morvane
