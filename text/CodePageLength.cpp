/*
 * Decodes the text from its front, one character at a time, adding each one's width until no bytes
 * are left.
 */
#include "CodePageLength.h"

#include "Utf16Text.h"

namespace morvane {
namespace {

constexpr char32_t kFirstHalfWidthKana = 0xFF61;
constexpr char32_t kLastHalfWidthKana = 0xFF9F;

}  // namespace

std::size_t CodePageLength(std::string_view text) {
    std::size_t length = 0;
    while (!text.empty()) {
        char32_t code = 0;
        const std::size_t bytes = DecodeUtf8(text, code);
        if (bytes == 0) {
            ++length;  // a byte of another character set
            // Zero bytes were decoded, so dropping one is what keeps the loop from running
            // forever.
            text.remove_prefix(1);
            continue;
        }
        const bool halfWidthKana = code >= kFirstHalfWidthKana && code <= kLastHalfWidthKana;
        // "Aｱあ" adds 1 + 1 + 2 = 4, though it takes 7 bytes.
        length += bytes == 1 || halfWidthKana ? 1 : 2;
        text.remove_prefix(bytes);
    }
    return length;
}

}  // namespace morvane
