// Text lives in the program as UTF-8, read and written here a character at a time, and
// crosses the Windows API as UTF-16. A Windows name may hold a lone surrogate, which no
// UTF-8 can spell; it is kept as the three bytes its code point would take (the WTF-8
// form), so every name comes back as it went out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);
// True when text is UTF-8 as a strict decoder reads it (no surrogates, no long forms).
bool IsStrictUtf8(std::string_view text);

// The character text starts with, read strictly: its length in bytes, with its code point
// in code; 0 where none starts (a stray continuation byte, a sequence cut short, a long
// form, a surrogate, a code point past U+10FFFF).
std::size_t DecodeUtf8(std::string_view text, char32_t& code);
// Writes code in UTF-8 at out, which has room for four bytes; returns the end.
char* WriteUtf8(char* out, char32_t code);

}  // namespace morvane
