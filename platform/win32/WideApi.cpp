/*
 * Converts text between UTF-8 and wide strings, passing through UTF-16 one unit at a time.
 */
#include "platform/win32/WideApi.h"

namespace morvane::win32 {

std::wstring Wide(std::string_view text) {
    const std::u16string utf16 = Utf16FromUtf8(text);
    return std::wstring(utf16.begin(), utf16.end());
}

std::string Narrow(std::wstring_view text) {
    return Utf8FromUtf16(std::u16string(text.begin(), text.end()));
}

std::wstring WidePath(std::string_view path) {
    std::wstring wide = Wide(path);
    // Windows takes a bare "C:" as the drive's current folder; "C:\" is its root.
    if (wide.size() == 2 && wide[1] == L':') {
        wide += L'\\';
    }
    return wide;
}

}  // namespace morvane::win32
