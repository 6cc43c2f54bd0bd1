// The system's NFC, which works on UTF-16: the text crosses as UTF-16 and back.
#include "UnicodeComposition.h"

#include <windows.h>

#include "Utf16Text.h"

namespace morvane {

bool ComposeCanonically(std::string_view text, std::string& composed) {
    composed.assign(text);
    if (text.empty()) {
        return true;
    }
    const std::u16string wide = Utf16FromUtf8(text);
    const auto* source = reinterpret_cast<LPCWSTR>(wide.data());
    const int length = static_cast<int>(wide.size());
    // Most names are composed already; checking costs less than rewriting.
    if (IsNormalizedString(NormalizationC, source, length)) {
        return true;
    }
    // The first call estimates the length; a longer result asks for another try.
    int capacity = NormalizeString(NormalizationC, source, length, nullptr, 0);
    std::u16string result;
    for (int attempt = 0; attempt < 4 && capacity > 0; ++attempt) {
        result.resize(static_cast<std::size_t>(capacity));
        const int written = NormalizeString(NormalizationC, source, length,
                                            reinterpret_cast<LPWSTR>(result.data()), capacity);
        if (written > 0) {
            result.resize(static_cast<std::size_t>(written));
            composed = Utf8FromUtf16(result);
            return true;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
            return false;
        }
        capacity = -written;
    }
    return false;
}

}  // namespace morvane
