// Upper- and lower-case conversion of file names as bytes: ASCII letters change, and no
// byte of a multi-byte character ever does.
#pragma once

#include <string>
#include <string_view>

namespace morvane {

enum class CodePage {
    // UTF-8 and every other code page that is not Shift-JIS: every byte of 128 or more is
    // kept, so a multi-byte sequence is never altered, whatever follows it.
    Utf8,
    // Shift-JIS (CP932): a lead byte carries its trail byte unchanged, even when the
    // trail byte is an ASCII letter.
    ShiftJis,
};

// The code page a locale's character set name stands for: SHIFT_JIS, SJIS and CP932
// (in any letter case) are Shift-JIS, every other name is Utf8.
CodePage CodePageOfCodeset(std::string_view codeset);

// The code page of the user's locale (LC_ALL, LC_CTYPE, LANG), detected on the first
// call and kept. The process's own locale is neither read nor changed.
CodePage SystemCodePage();

// Writes name converted to upper (or lower) case into converted; reuses its storage.
void ConvertCase(std::string_view name, bool upper, CodePage codePage, std::string& converted);
std::string ConvertCase(std::string_view name, bool upper, CodePage codePage);

}  // namespace morvane
