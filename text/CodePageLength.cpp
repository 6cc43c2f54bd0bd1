#include "CodePageLength.h"

#include "Utf16Text.h"

namespace morvane {
namespace {

constexpr char32_t kFirstHalfWidthKana = 0xFF61;
constexpr char32_t kLastHalfWidthKana = 0xFF9F;

// The bytes a UTF-8 character takes by its lead byte; 0 for a byte that leads none.
std::size_t LengthByLead(unsigned char lead) {
    return lead < 0x80             ? 1
           : (lead & 0xE0) == 0xC0 ? 2
           : (lead & 0xF0) == 0xE0 ? 3
           : (lead & 0xF8) == 0xF0 ? 4
                                   : 0;
}

// The code point of a character of three bytes, which is all a half-width kana takes.
char32_t ThreeByteCode(std::string_view character) {
    return static_cast<char32_t>(static_cast<unsigned char>(character[0]) & 0x0F) << 12 |
           static_cast<char32_t>(static_cast<unsigned char>(character[1]) & 0x3F) << 6 |
           static_cast<char32_t>(static_cast<unsigned char>(character[2]) & 0x3F);
}

}  // namespace

std::size_t CodePageLength(std::string_view text) {
    std::size_t length = 0;
    while (!text.empty()) {
        const std::size_t bytes = LengthByLead(static_cast<unsigned char>(text[0]));
        if (bytes == 1) {
            ++length;
            text.remove_prefix(1);
            continue;
        }
        if (bytes == 0 || bytes > text.size() || !IsStrictUtf8(text.substr(0, bytes))) {
            ++length;  // a byte of another character set
            text.remove_prefix(1);
            continue;
        }
        const bool halfWidthKana = bytes == 3 && ThreeByteCode(text) >= kFirstHalfWidthKana &&
                                   ThreeByteCode(text) <= kLastHalfWidthKana;
        length += halfWidthKana ? 1 : 2;
        text.remove_prefix(bytes);
    }
    return length;
}

}  // namespace morvane
